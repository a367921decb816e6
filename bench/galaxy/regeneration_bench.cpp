// A 25k regeneration beside its floor: the same galaxy stored by a plain loop
// of prepared INSERTs that bind numbers computed beforehand. The regeneration
// generates and formats every value and binds the texts; the ratio of the two
// is what that costs (goal: at most 1.5).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "galaxy/engine_setup.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_generator.h"
#include "galaxy/galaxy_schema.h"

namespace {

// A fresh folder for the benchmark's files, beside the build's own.
std::string WorkFolder() {
    std::string folder = "bench-work/regeneration-XXXXXX";
    std::system("mkdir -p bench-work");
    if (!mkdtemp(folder.data())) std::abort();
    return folder;
}

// One stored value, as the floor binds it.
struct Value {
    enum Kind { kText, kInteger, kReal } kind;
    std::string text;
    sqlite3_int64 integer = 0;
    double real = 0;
};
struct Row {
    GalaxyTable table;
    std::vector<Value> values;
};

// The rows of a 25k run with each value in its stored type, computed once.
const std::vector<Row>& GalaxyRows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        GenerateGalaxyRows(
            kGalaxy25k, [](const char*) { return true; },
            [&all](const GalaxyRow& row) {
                Row copy{row.table, {}};
                for (int i = 0; i < row.count; ++i) {
                    Value value;
                    const std::string text = row.values[i];
                    if (row.kinds[i] == GalaxyValue::kName) {
                        value = {Value::kText, text};
                    } else if (row.kinds[i] == GalaxyValue::kInteger) {
                        value = {Value::kInteger, "", std::atoll(text.c_str())};
                    } else {
                        value = {Value::kReal, "", 0, std::strtod(text.c_str(), nullptr)};
                    }
                    copy.values.push_back(value);
                }
                all.push_back(copy);
                return true;
            },
            nullptr);
        return all;
    }();
    return rows;
}

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// The floor: the schema, one transaction of prepared INSERTs, the indexes.
void BuildByPreparedInserts(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    for (const char* statement : kSchemaStatements) Exec(db, statement);
    Exec(db, kBeginStatement);
    sqlite3_stmt* inserts[3] = {};
    for (GalaxyTable table : {GalaxyTable::kStars, GalaxyTable::kPlanets, GalaxyTable::kMoons})
        sqlite3_prepare_v2(db, GalaxyInsertStatement(table).c_str(), -1,
                           &inserts[static_cast<int>(table)], nullptr);
    for (const Row& row : GalaxyRows()) {
        sqlite3_stmt* insert = inserts[static_cast<int>(row.table)];
        int column = 1;
        for (const Value& value : row.values) {
            switch (value.kind) {
                case Value::kText:
                    sqlite3_bind_text(insert, column, value.text.c_str(), -1, SQLITE_STATIC);
                    break;
                case Value::kInteger:
                    sqlite3_bind_int64(insert, column, value.integer);
                    break;
                case Value::kReal:
                    sqlite3_bind_double(insert, column, value.real);
                    break;
            }
            ++column;
        }
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
    }
    for (sqlite3_stmt* insert : inserts) sqlite3_finalize(insert);
    Exec(db, kCommitStatement);
    for (const char* statement : kIndexStatements) Exec(db, statement);
    sqlite3_close(db);
}

void BM_PreparedInsertFloor25k(benchmark::State& state) {
    const std::string folder = WorkFolder();
    const std::string path = folder + "/floor.db";
    GalaxyRows();
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
        BuildByPreparedInserts(path);
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}
BENCHMARK(BM_PreparedInsertFloor25k)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the program and orbitra-gen do: a new file beside the old, renamed over it.
void BM_Regeneration25k(benchmark::State& state) {
    const std::string folder = WorkFolder();
    const std::string path = folder + "/orbitra.db";
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
        const GalaxyReplacement replaced = ReplaceGalaxyFile({}, path, kGalaxy25k, nullptr);
        if (!replaced.outcome.succeeded) state.SkipWithError(replaced.outcome.message.c_str());
    }
    std::remove(path.c_str());
    rmdir(folder.c_str());
}
BENCHMARK(BM_Regeneration25k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Both sides under the engine set-up of the program and orbitra-gen.
int main(int argc, char** argv) {
    SetUpEngine();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

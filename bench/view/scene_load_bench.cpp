// Loading the view's scene from a fresh 25k galaxy: the four statements and
// their readers, as the first paint after an invalidation runs them;
// budget_pct is the share of one 33 ms frame. The learner's hilight in each
// shape it can take, 1,001 stars highlighted, beside the read that the view
// had before, through sqlite3_exec and text, with the galaxy's UNIQUE index.
#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <string>

#include "bench/support/engine_mode.h"
#include "bench/view/bench_galaxy.h"
#include "view/galaxy_scene.h"
#include "view/view_geometry.h"

namespace {

void Load(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    GalaxyScene scene;
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        InvalidateScene(scene);
        LoadScene(scene, db);
        benchmark::DoNotOptimize(scene.m_starVertices.get());
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["stars"] = scene.m_loadedStars;
    state.counters["bodies"] = SystemBodyCount(scene);
    state.counters["incomplete"] = scene.m_lastLoadIncomplete;
    state.counters["budget_pct"] =
        benchmark::Counter(milliseconds / 33.0 * 100.0, benchmark::Counter::kAvgIterations);
    sqlite3_close(db);
}

// The engine's share: the star statement with a reader that does nothing.
// sqlite3_exec turns every REAL into text, which is most of a load.
void StarStatementOnly(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    const auto ignore = [](void*, int, char**, char**) { return 0; };
    for (auto _ : state) {
        sqlite3_exec(db,
                     "select x,y,z,class,intensity,hilight.starid*0+1 as light from stars LEFT "
                     "JOIN (select distinct starid from hilight) as hilight ON "
                     "stars.starid=hilight.starid",
                     ignore, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// The 1,001 highlights of the fixture, in each shape; run on the
// galaxy's connection (a TEMP table lives there).
struct Shape {
    const char* name;
    const char* sql;
};

#define MARKS " FROM stars WHERE starid BETWEEN 10000 AND 11000"
const Shape kShapes[] = {
    {"UniqueIndex", "DELETE FROM hilight; INSERT INTO hilight SELECT starid" MARKS},
    {"NoIndex",
     "DROP TABLE hilight; CREATE TABLE hilight (starid INTEGER); INSERT INTO hilight SELECT "
     "starid" MARKS},
    {"Untyped",
     "DROP TABLE hilight; CREATE TABLE hilight (starid); INSERT INTO hilight SELECT starid" MARKS},
    {"UntypedThreeTimesEach",
     "DROP TABLE hilight; CREATE TABLE hilight (starid); INSERT INTO hilight SELECT starid" MARKS
     "; INSERT INTO hilight SELECT * FROM hilight; INSERT INTO hilight SELECT starid" MARKS},
    {"AsText",
     "DROP TABLE hilight; CREATE TABLE hilight (starid TEXT); INSERT INTO hilight SELECT "
     "CAST(starid AS TEXT)" MARKS},
    {"View", "DROP TABLE hilight; CREATE VIEW hilight AS SELECT starid" MARKS},
    {"TempOverUntyped",
     "DROP TABLE hilight; CREATE TABLE hilight (starid); INSERT INTO hilight SELECT starid" MARKS
     "; CREATE TEMP TABLE hilight (starid); INSERT INTO temp.hilight SELECT starid" MARKS},
};
#undef MARKS

// The galaxy's file copied, with hilight in `shape`.
sqlite3* OpenShape(view_bench::GalaxyFiles& files, const Shape& shape) {
    sqlite3* source = files.Open25k();
    if (!source) return nullptr;
    const std::string file = std::string(sqlite3_db_filename(source, "main")) + "." + shape.name;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        sqlite3_close(source);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
    if (backup) {
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    sqlite3_exec(db, shape.sql, nullptr, nullptr, nullptr);
    return db;
}

// The view's read before: the star statement through sqlite3_exec, every
// value as text, read back as the old reader did.
void TextStarRead(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    struct Read {
        float values[25000 * 7];
        int rows = 0;
    };
    static Read read;
    const auto reader = [](void* context, int columns, char** values, char**) {
        Read& r = *static_cast<Read*>(context);
        if (columns < 6) return 0;  // the count
        if (r.rows >= 25000) return 1;
        for (int i = 0; i < 5; ++i) {
            double value = 0;
            if (values[i]) std::from_chars(values[i], values[i] + std::strlen(values[i]), value);
            r.values[r.rows * 7 + i] = static_cast<float>(value);
        }
        r.values[r.rows * 7 + 5] = values[5] ? 1.0f : 0.0f;
        ++r.rows;
        return 0;
    };
    for (auto _ : state) {
        read.rows = 0;
        sqlite3_exec(db,
                     "select count() from stars;"
                     "select x,y,z,class,intensity,hilight.starid*0+1 as light from stars LEFT "
                     "JOIN (select distinct starid from hilight) as hilight ON "
                     "stars.starid=hilight.starid",
                     reader, &read, nullptr);
        benchmark::DoNotOptimize(read.values[0]);
    }
    state.counters["stars"] = read.rows;
    sqlite3_close(db);
}

// The floor of a star read: a prepared statement of the same five columns,
// each number taken as the engine holds it, no highlight.
void PreparedStarRead(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    static float values[kMaxStars * 5];
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "select x,y,z,class,intensity from stars", -1, &statement, nullptr);
        rows = 0;
        while (rows < kMaxStars && sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i)
                values[rows * 5 + i] = static_cast<float>(sqlite3_column_double(statement, i));
            ++rows;
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(values[0]);
    }
    state.counters["stars"] = rows;
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    bench_engine::SetUp();
    view_bench::GalaxyFiles files;
    benchmark::RegisterBenchmark("BM_LoadScene25k",
                                 [&](benchmark::State& state) { Load(state, files.Open25k()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LoadScene32768",
                                 [&](benchmark::State& state) { Load(state, files.OpenFull()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "BM_StarStatementOnly25k",
        [&](benchmark::State& state) { StarStatementOnly(state, files.Open25k()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const Shape& shape : kShapes) {
        benchmark::RegisterBenchmark(
            (std::string("BM_LoadScene25kHilight/") + shape.name).c_str(),
            [&files, &shape](benchmark::State& state) { Load(state, OpenShape(files, shape)); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The anchor: the view's read before, on the galaxy's own hilight.
    benchmark::RegisterBenchmark(
        "BM_TextStarRead25kUniqueIndex",
        [&](benchmark::State& state) { TextStarRead(state, OpenShape(files, kShapes[0])); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "BM_PreparedStarRead25k",
        [&](benchmark::State& state) { PreparedStarRead(state, files.Open25k()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    view_bench::RunRegistered(argc, argv);
    return 0;
}

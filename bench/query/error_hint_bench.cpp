// The page of a statement that fails for a missing name, hint included, on
// a database of 2,000 tables beside the galaxy's own: what the learner's
// slip costs before the page shows. Built against the query library alone,
// so the same source times the library of another commit beside this one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "query/query_runner.h"
#include "query/result_table.h"

namespace {

constexpr int kTables = 2000;

sqlite3* MakeDatabase() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string schema =
        "BEGIN;"
        "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x REAL, y REAL, z REAL, "
        "class INTEGER, intensity REAL);"
        "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER, orbitdistance "
        "REAL, name TEXT, color INTEGER, radius INTEGER);"
        "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid INTEGER, orbitdistance REAL, "
        "name TEXT, color INTEGER, radius INTEGER);";
    for (int i = 0; i < kTables; ++i) {
        const std::string n = std::to_string(i);
        schema += "CREATE TABLE survey" + n + " (id INTEGER PRIMARY KEY, sector" + n +
                  " TEXT, depth REAL, note TEXT, seen INTEGER, by" + n + " TEXT);";
    }
    schema += "COMMIT;";
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    return db;
}

const char* const kStatements[] = {
    "SELECT nmae FROM stars",                                            // a typo of a column
    "SELECT name FROM stars WHERE planetid = 1",                         // a column of other tables
    "SELECT starid FROM stars ORDER BY planets.radius",                  // a table outside the FROM
    "SELECT s.nmae FROM stars s JOIN planets p ON p.starid = s.starid",  // a typo after an alias
    "SELECT * FROM star",                                                // a typo of a table
    // A word that begins a column's name in every table.
    "SELECT sector FROM stars",
};

void FailedStatementPage(benchmark::State& state) {
    sqlite3* db = MakeDatabase();
    const char* statement = kStatements[state.range(0)];
    ResultTable table;
    // The schema is read once per connection, as in the program.
    RunQuery(db, statement, table);
    for (auto _ : state) {
        const QueryOutcome outcome = RunQuery(db, statement, table);
        benchmark::DoNotOptimize(outcome.page.data());
        if (outcome.succeeded) state.SkipWithError("the statement ran");
    }
    state.SetLabel(statement);
    sqlite3_close(db);
}
BENCHMARK(FailedStatementPage)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// A statement of 1 MB with a typo of a column: each trial of a name
// prepares it whole again.
void FailedMegabyteStatement(benchmark::State& state) {
    sqlite3* db = MakeDatabase();
    std::string statement = "SELECT nmae FROM stars WHERE name NOT IN ('a'";
    while (statement.size() < (1u << 20)) statement += ", 'a'";
    statement += ")";
    ResultTable table;
    for (auto _ : state) {
        const QueryOutcome outcome = RunQuery(db, statement, table);
        benchmark::DoNotOptimize(outcome.page.data());
        if (outcome.succeeded) state.SkipWithError("the statement ran");
    }
    sqlite3_close(db);
}
BENCHMARK(FailedMegabyteStatement)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The learner's run on its own thread: the outcome handed over, and a stop
// from the owner's thread that ends even a statement that would go on for
// hours.
#include "query/background_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <memory>

namespace {

constexpr const char* kEndlessText =
    "WITH RECURSIVE t(n,s) AS (SELECT 1, printf('%.*c', 300000, 'x') UNION ALL "
    "SELECT n+1, s||'y' FROM t) SELECT count(*) FROM t";

struct Database {
    Database() { sqlite3_open(":memory:", &db); }
    ~Database() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

}  // namespace

TEST(BackgroundRun, HandsOverTheOutcomeAndTheRows) {
    Database d;
    ResultTable table;
    BackgroundRun run(d.db, "SELECT 6*7 AS answer", table);
    EXPECT_TRUE(run.WaitFor(5000));
    EXPECT_TRUE(run.Done());
    const QueryOutcome outcome = run.Finish();
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(table.Cell(0, 0), "answer");
    EXPECT_EQ(table.Cell(1, 0), "42");
}

TEST(BackgroundRun, StopEndsARunThatWouldGoOn) {
    Database d;
    ResultTable table;
    BackgroundRun run(d.db, kEndlessText, table);
    EXPECT_FALSE(run.WaitFor(100));
    const auto stopped = std::chrono::steady_clock::now();
    run.Stop();
    EXPECT_TRUE(run.WaitFor(5000));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(1));
    const QueryOutcome outcome = run.Finish();
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_NE(outcome.page.find("interrupted"), std::string::npos) << outcome.page;
    // The connection is free for the next run.
    ResultTable next;
    BackgroundRun again(d.db, "SELECT 1", next);
    EXPECT_TRUE(again.Finish().succeeded);
}

// A window closed during a run: the run is stopped and waited for before the
// connection goes.
TEST(BackgroundRun, DestroyingItStopsTheRun) {
    Database d;
    ResultTable table;
    auto run = std::make_unique<BackgroundRun>(d.db, kEndlessText, table);
    EXPECT_FALSE(run->WaitFor(50));
    run.reset();
    EXPECT_EQ(sqlite3_next_stmt(d.db, nullptr), nullptr);
}

// The learner's run on its own thread: the outcome handed over, and a stop
// from the owner's thread that ends even a statement that would go on for
// hours.
#include "query/background_run.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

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

// A run that fails inside the program rather than in the engine: the page
// says so, with the program's message, never a blank pane.
TEST(BackgroundRun, ARunThatFailedInsideTheProgramSaysSo) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* shown;
    };
    const Case cases[] = {
        {"an exception with a message", [] { throw std::runtime_error("vector too long"); },
         "The program's message: vector too long"},
        {"something else thrown", [] { throw 42; }, "The program gave no message."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database d;
        ResultTable table;
        table.m_rowCount = 1;
        table.Cell(0, 0) = "kept";
        BackgroundRun run(d.db, "SELECT 1", table,
                          [&c](sqlite3*, const std::string&, ResultTable& rows,
                               const std::function<bool()>&) -> QueryOutcome {
                              rows.m_rowCount = 1;
                              rows.Cell(0, 0) = "half-filled";
                              c.fail();
                              return QueryOutcome{};
                          });
        const QueryOutcome outcome = run.Finish();
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.page.find("The run failed inside Orbitra itself"), std::string::npos)
            << outcome.page;
        EXPECT_NE(outcome.page.find(c.shown), std::string::npos) << outcome.page;
        EXPECT_NE(outcome.error.find("failed inside the program"), std::string::npos);
    }
}

// The caller's table holds what it held until the run hands its rows over.
TEST(BackgroundRun, TheRowsReachTheCallersTableWhenTheRunEnds) {
    Database d;
    ResultTable table;
    table.m_rowCount = 2;
    table.Cell(1, 0) = "last run";
    BackgroundRun run(d.db, kEndlessText, table);
    EXPECT_FALSE(run.WaitFor(50));
    EXPECT_EQ(table.Cell(1, 0), "last run");
    run.Stop();
    run.Finish();
    EXPECT_EQ(table.m_rowCount, 0);
}

// The follow-up on the run's thread: the outcome and the rows are handed over
// when the statements end, while the follow-up's work goes on with the
// connection; a stop then ends no statement of the work; a follow-up that
// throws or declines leaves the run's outcome as it was.
TEST(BackgroundRun, AFollowUpGoesOnAfterTheOutcomeIsHandedOver) {
    Database d;
    ResultTable table;
    std::atomic<bool> release{false};
    std::atomic<int> workRc{-1};
    std::atomic<bool> decidedAfterTheStatements{false};
    BackgroundRun::FollowUp followUp;
    followUp.decide = [&](sqlite3* db, const QueryOutcome& outcome) {
        // The statements have ended and left nothing running.
        decidedAfterTheStatements = outcome.succeeded && sqlite3_next_stmt(db, nullptr) == nullptr;
        return true;
    };
    followUp.work = [&](sqlite3* db) {
        while (!release) std::this_thread::yield();
        // About a million steps: long enough for a stop to land inside it.
        sqlite3_stmt* count = nullptr;
        sqlite3_prepare_v2(db,
                           "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c "
                           "WHERE i < 300000) SELECT count(*) FROM c",
                           -1, &count, nullptr);
        workRc = sqlite3_step(count);
        sqlite3_finalize(count);
    };
    BackgroundRun run(d.db, "SELECT 6*7 AS answer", table, BackgroundRun::RunFunction(), followUp);
    ASSERT_TRUE(run.WaitForOutcome(5000));
    const QueryOutcome outcome = run.TakeOutcome();
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_TRUE(decidedAfterTheStatements);
    EXPECT_TRUE(run.FollowingUp());
    EXPECT_EQ(table.Cell(1, 0), "42");
    EXPECT_FALSE(run.WaitFor(50));
    EXPECT_FALSE(run.Done());
    release = true;
    for (int i = 0; i < 20 && !run.Done(); ++i) run.Stop();
    EXPECT_TRUE(run.WaitFor(5000));
    EXPECT_EQ(workRc, SQLITE_ROW);
    // Handed over once.
    EXPECT_FALSE(run.Finish().succeeded);
    EXPECT_EQ(table.Cell(1, 0), "42");

    struct Case {
        const char* what;
        std::function<bool(sqlite3*, const QueryOutcome&)> decide;
        std::function<void(sqlite3*)> work;
        bool following;
    };
    int worked = 0;
    const Case cases[] = {
        {"declined", [](sqlite3*, const QueryOutcome&) { return false; },
         [&worked](sqlite3*) { ++worked; }, false},
        {"deciding throws",
         [](sqlite3*, const QueryOutcome&) -> bool { throw std::runtime_error("no"); },
         [&worked](sqlite3*) { ++worked; }, false},
        {"the work throws", [](sqlite3*, const QueryOutcome&) { return true; },
         [](sqlite3*) { throw 42; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultTable rows;
        BackgroundRun other(d.db, "SELECT 1", rows, BackgroundRun::RunFunction(),
                            BackgroundRun::FollowUp{c.decide, c.work});
        EXPECT_TRUE(other.WaitFor(5000));
        EXPECT_EQ(other.FollowingUp(), c.following);
        EXPECT_TRUE(other.Finish().succeeded);
    }
    EXPECT_EQ(worked, 0);
}

// A spare table of the caller's is what the run fills; handed back after the
// run, it holds the rows the caller's table held before.
TEST(BackgroundRun, ASpareTableIsFilledAndHandedBackWithTheRowsBefore) {
    Database d;
    ResultTable table;
    table.m_rowCount = 2;
    table.m_columnCount = 1;
    table.Cell(1, 0) = "last run";
    auto spare = std::make_unique<ResultTable>();
    spare->m_rowCount = 1;
    spare->Cell(0, 0) = "the run before";
    const ResultTable* given = spare.get();
    BackgroundRun run(d.db, "SELECT 6*7 AS answer", table, BackgroundRun::RunFunction(),
                      BackgroundRun::FollowUp(), std::move(spare));
    EXPECT_TRUE(run.Finish().succeeded);
    EXPECT_EQ(table.Cell(1, 0), "42");
    const std::unique_ptr<ResultTable> back = run.TakeSpare();
    ASSERT_EQ(back.get(), given);
    EXPECT_EQ(back->m_rowCount, 2);
    EXPECT_EQ(back->Cell(1, 0), "last run");
    EXPECT_EQ(run.TakeSpare(), nullptr);
}

// With no thread to be had (a limit on a user's processes), the run ends at
// once with a page saying why, and nothing ran; no exception leaves it.
TEST(BackgroundRun, ARunWithoutAThreadEndsAtOnceAndSaysSo) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root is not held to the limit: the child becomes nobody first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        const rlimit none = {0, 0};
        if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(11);
        Database d;
        ResultTable table;
        try {
            BackgroundRun run(d.db, "CREATE TABLE t(x)", table);
            if (!run.Done() || !run.OutcomeReady()) _exit(12);
            const QueryOutcome outcome = run.Finish();
            if (outcome.succeeded || outcome.mayHaveChanged) _exit(13);
            if (outcome.page.find("The run could not start") == std::string::npos) _exit(14);
        } catch (...) {
            _exit(15);
        }
        sqlite3_stmt* made = nullptr;
        if (sqlite3_prepare_v2(d.db, "SELECT * FROM t", -1, &made, nullptr) == SQLITE_OK) _exit(16);
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

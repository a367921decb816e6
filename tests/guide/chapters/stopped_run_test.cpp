// A run the learner stopped with Esc, in every chapter from chapter 10 on:
// a chapter judged on its result says the run was stopped, with the
// engine's word, and every check leaves the learner's tables and open
// transaction as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "guide/chapter_checks.h"
#include "guide/chapters.h"
#include "query/query_runner.h"
#include "tests/guide/later_galaxy.h"

namespace {

// Runs until it is stopped.
constexpr const char* kEndless =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT COUNT(*) FROM n";

TEST(StoppedRun, IsSaidFirstAndLeavesTheDataAlone) {
    for (const bool inTransaction : {false, true}) {
        for (int chapter = 9; chapter < kPagedChapters; ++chapter) {
            SCOPED_TRACE(std::string(kChapters[chapter].entry) +
                         (inTransaction ? ", in a transaction" : ""));
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, judging::kLaterGalaxy.c_str(), nullptr, nullptr, nullptr),
                      SQLITE_OK);
            if (inTransaction) {
                ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
            }
            ResultTable user;
            const std::string text = std::string("SELECT 1; ") + kEndless;
            const QueryOutcome outcome = RunQuery(db, text, user, [] { return true; });
            ASSERT_TRUE(outcome.stopped);
            const LastRun run = RecordRun(db, text, outcome);
            const std::string before = judging::Dump(db);
            const int autocommit = sqlite3_get_autocommit(db);
            ResultTable check;
            const CheckQuery runCheck = [db](const char* sql, ResultTable& into) {
                RunCheckQuery(db, sql, into);
            };
            const Verdict verdict = JudgeExercise(chapter, user, run, check, runCheck);
            ASSERT_NE(verdict.page, nullptr);
            EXPECT_FALSE(verdict.passed);
            if (kChapters[chapter].judgedOnResult) {
                EXPECT_EQ(std::string(verdict.page), kRunFailed);
                EXPECT_NE(verdict.note.find("interrupted"), std::string::npos) << verdict.note;
            }
            EXPECT_EQ(judging::Dump(db), before);
            EXPECT_EQ(sqlite3_get_autocommit(db), autocommit);
            sqlite3_close(db);
        }
    }
}

}  // namespace

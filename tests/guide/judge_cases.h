// The chapters' judgement as the tests hold it: a case is the learner's SQL
// on an in-memory galaxy, then the verdict that the judgement must give, its
// page and whether it changed the scene.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>

#include "guide/archive_entries.h"
#include "guide/chapter_checks.h"
#include "guide/chapters.h"
#include "query/query_runner.h"
#include "tests/support/test_support.h"

namespace judging {

inline std::string Name(const char* page) { return page ? page : "(none)"; }

// Between two runs of a case's learner SQL: each part is a run of its own,
// one after the other, as the editor makes them since the chapter was chosen.
#define THEN_RUN "\f"

struct JudgeCase {
    const char* name;
    int chapter;
    // The learner's statements, run as the query editor runs them (one run,
    // or several parted by THEN_RUN); the last result they leave and how the
    // last run ended are judged. Empty: nothing run.
    const char* learnerSql;
    bool passed;
    const char* page;  // null: no page
    bool sceneChanged;
    // Text the verdict's note must hold; null: the verdict has no note.
    const char* note = nullptr;
};

inline void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.name; }

class ChapterJudging : public testing::TestWithParam<JudgeCase> {
  protected:
    // The statements that make the case's galaxy.
    virtual const char* Galaxy() const = 0;
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_db, Galaxy(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

    Verdict Judge(const JudgeCase& c) {
        LastRun lastRun;
        if (*c.learnerSql) {
            const std::string runs = c.learnerSql;
            for (size_t from = 0; from <= runs.size();) {
                const size_t end = std::min(runs.find('\f', from), runs.size());
                const std::string text = runs.substr(from, end - from);
                lastRun = RecordRun(m_db, text, RunQuery(m_db, text, m_user), std::move(lastRun));
                from = end + 1;
            }
            // Only a case about a failed run may fail to run.
            EXPECT_EQ(lastRun.failed,
                      Name(c.page) == kRunFailed || Name(c.page) == kStatementFailed)
                << lastRun.error;
        }
        if (m_beforeJudging) m_beforeJudging();
        const CheckQuery run = [this](const char* sql, ResultTable& into) {
            ++m_checkQueries;
            RunCheckQuery(m_db, sql, into);
        };
        Verdict verdict = JudgeExercise(c.chapter, m_user, lastRun, m_check, run);
        m_note = verdict.note;
        return verdict;
    }
    // Judges the case and holds the verdict against it.
    void ExpectVerdict(const JudgeCase& c);

    sqlite3* m_db = nullptr;
    // Called between the learner's runs and the judgement, to look at the
    // database as the learner left it.
    std::function<void()> m_beforeJudging;
    ResultTable m_user;
    ResultTable m_check;
    int m_checkQueries = 0;
    // The note of the last verdict.
    std::string m_note;
};

inline void ChapterJudging::ExpectVerdict(const JudgeCase& c) {
    const Verdict verdict = Judge(c);
    EXPECT_EQ(verdict.passed, c.passed);
    EXPECT_EQ(Name(verdict.page), Name(c.page));
    EXPECT_EQ(verdict.sceneChanged, c.sceneChanged);
    if (c.note) {
        EXPECT_NE(verdict.note.find(c.note), std::string::npos) << verdict.note;
    } else {
        EXPECT_EQ(verdict.note, "");
    }
    if (verdict.page) {
        // A pass always shows an "ok" page, a fail never does; either is one
        // the archive is checked for.
        EXPECT_EQ(support::EndsWith(verdict.page, "ok.htm"), verdict.passed);
        const auto named = [&](const char* entry) { return Name(entry) == verdict.page; };
        EXPECT_NE(std::find_if(std::begin(kArchiveEntries), std::end(kArchiveEntries), named),
                  std::end(kArchiveEntries));
        // The chapter's row lists every page its judge gives; a run that
        // failed, or none, is said on every chapter judged on its result, a
        // run that failed on every chapter judged on the galaxy's state.
        const Chapter& row = kChapters[c.chapter];
        const bool listed =
            std::find_if(row.verdicts.begin(), row.verdicts.end(), named) != row.verdicts.end();
        const bool ofTheRun = Name(verdict.page) == kNothingRun || Name(verdict.page) == kRunFailed;
        const bool ofTheStatements = Name(verdict.page) == kStatementFailed;
        const bool ofATrial =
            Name(verdict.page) == kTrialTimedOut &&
            std::find_if(row.verdicts.begin(), row.verdicts.end(), [](const char* entry) {
                return Name(entry) == kTrialRolledBack;
            }) != row.verdicts.end();
        EXPECT_TRUE(listed || ofATrial || (row.judgedOnResult && ofTheRun) ||
                    (!row.judgedOnResult && row.judge != nullptr && ofTheStatements))
            << verdict.page << " is not among the pages of the row of " << row.entry;
    } else {
        EXPECT_EQ(m_checkQueries, 0);
    }
}

inline int Count(sqlite3* db, const char* sql) {
    ResultTable table;
    RunQuery(db, sql, table);
    return std::atoi(table.Cell(1, 0).c_str());
}

}  // namespace judging

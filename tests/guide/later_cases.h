// The cases of chapter 21 and the chapters after it, on the later chapters'
// galaxy: each case is judged as written, and (unless it is about a
// transaction or a setting itself) again with the learner's runs inside an
// open transaction, where it must get the same verdict; either way the check
// leaves every table, TEMP ones too, and the transaction as the learner left
// them. A chapter whose trial runs the learner's own writes again may, in an
// open transaction, refuse the trial instead (only a stop would bound them,
// and a stopped write ends the learner's transaction), with a note saying so.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/guide/judge_cases.h"
#include "tests/guide/later_galaxy.h"

namespace judging {

class LaterChapterCases : public ChapterJudging {
  protected:
    const char* Galaxy() const override { return kLaterGalaxy.c_str(); }

    void ExpectVerdictLeavingDataAlone(const JudgeCase& c, bool alsoInTransaction = true,
                                       bool writesAgainOnTrial = false) {
        for (const bool inTransaction : {false, true}) {
            if (inTransaction && !alsoInTransaction) break;
            SCOPED_TRACE(inTransaction ? "in an open transaction" : "as written");
            if (inTransaction) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(m_db);
                SetUp();
            }
            const std::string sql =
                inTransaction ? "BEGIN;" + std::string(c.learnerSql) : std::string(c.learnerSql);
            JudgeCase run = c;
            run.learnerSql = sql.c_str();
            if (inTransaction && writesAgainOnTrial && Name(TrialPage(run)) == kTrialRefused) {
                run.passed = false;
                run.page = kTrialRefused;
                run.note = "your own statements again";
            }
            std::string before;
            int autocommit = 0;
            m_beforeJudging = [&] {
                before = Dump(m_db);
                autocommit = sqlite3_get_autocommit(m_db);
            };
            ExpectVerdict(run);
            EXPECT_EQ(Dump(m_db), before);
            EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
            if (inTransaction && Name(c.page) != kTrialRolledBack) {
                EXPECT_EQ(autocommit, 0) << "the learner's transaction did not stay open";
            }
        }
        m_beforeJudging = nullptr;
    }

  private:
    // The page the case gets, judged on a database of its own: whether the
    // trial was refused.
    const char* TrialPage(const JudgeCase& c) {
        m_beforeJudging = nullptr;
        const Verdict verdict = Judge(c);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        return verdict.page;
    }
};

}  // namespace judging

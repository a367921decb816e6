// Rows that a chapter's check tries on the learner's database to see what
// the learner's tables and triggers do with them, and takes back again.
#pragma once

#include <string>

#include "guide/chapter_checks.h"

// TEMP tables, views and triggers on the names the checks read, by type and
// name: the learner's queries meet them first, the checks never.
inline constexpr const char* kShadowingTempObjects =
    "SELECT type, name, tbl_name FROM sqlite_temp_master WHERE (type IN ('table', 'view') AND "
    "lower(name) IN ('stars', 'hilight', 'planets', 'moons', 'bright', 'expedition', "
    "'sightings')) OR (type = 'trigger' AND lower(tbl_name) IN ('stars', 'hilight', "
    "'planets', 'moons', 'expedition', 'sightings')) ORDER BY type, name";

// The first cell of a one-row check query as an integer; -1 when the query
// gave no row (it failed: a table dropped, a column missing).
int CheckCount(const CheckQuery& runCheck, ResultTable& check, const std::string& sql);

// A trial runs in a savepoint, inside the learner's open transaction if there
// is one. A trigger's RAISE(ROLLBACK), and a statement stopped for running
// too long, end the whole transaction, the savepoint and the learner's own
// with it; the trial guards against both.
class CheckTrial {
  public:
    CheckTrial(const CheckQuery& runCheck, ResultTable& check)
        : m_runCheck(runCheck), m_check(check) {}

    // What keeps a trial from running: nothing, a trigger that could roll
    // back the learner's open transaction, or a setting of the connection.
    enum class Bar { None, RollbackTrigger, NoJournal, QueryOnly, ChecksIgnored };

    // Opens the trial's savepoint, or says what bars it, with nothing tried.
    Bar Begin();
    // Runs one statement of the trial; none once the learner's transaction
    // is lost.
    void Try(const std::string& sql);
    // Takes back every row of the trial.
    void End();
    // Whether a statement of the trial ended the learner's open transaction.
    bool LostTheLearnersTransaction() const { return m_lost; }

  private:
    Bar SettingBar();
    bool NoTransactionOpen();
    void Check(const char* sql);

    const CheckQuery& m_runCheck;
    ResultTable& m_check;
    bool m_learnersTransaction = false;
    bool m_lost = false;
};

// Whether the connection keeps no journal: then no ROLLBACK, of a savepoint
// or of the learner's transaction, takes anything back.
bool JournalOff(const CheckQuery& runCheck, ResultTable& check);

// A trial not tried: the page that says which setting barred it and what to
// run, or the refusal over a trigger that could roll back.
Verdict BarredTrial(CheckTrial::Bar bar);

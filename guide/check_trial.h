// Rows that a chapter's check tries on the learner's database to see what
// the learner's tables and triggers do with them, and takes back again.
#pragma once

#include <chrono>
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
// is one, from its construction to its end of scope, where every row of it
// is taken back. The engine ends the whole transaction, the learner's with
// the savepoint, on a trigger's RAISE(ROLLBACK) and whenever a statement
// that writes is stopped (SQLITE_INTERRUPT rolls back everything unless the
// statement only reads). A check bounds its statements by stopping them, so
// inside the learner's transaction a trial runs only what is bounded
// without a stop: no trigger of the learner's, no statement of the
// learner's that writes. The trial's own rows go in OR ABORT, so that a
// table's ON CONFLICT ROLLBACK refuses only them.
class CheckTrial {
  public:
    // What the trial runs again of the learner's besides its own rows.
    enum class Runs { OwnRows, TheLearnersReads, TheLearnersWrites };
    // What keeps a trial from running: nothing, the learner's open
    // transaction (with a trigger that could roll it back, or with work that
    // only a stop would bound), or a setting of the connection.
    enum class Bar {
        None,
        RollbackTrigger,
        TriggerInTransaction,
        WritesInTransaction,
        NoJournal,
        QueryOnly,
        ChecksIgnored
    };

    // Opens the trial's savepoint, or finds what bars it and tries nothing.
    CheckTrial(const CheckQuery& runCheck, ResultTable& check, Runs runs = Runs::OwnRows);
    // Takes back every row of the trial.
    ~CheckTrial();
    CheckTrial(const CheckTrial&) = delete;
    CheckTrial& operator=(const CheckTrial&) = delete;

    Bar Barred() const { return m_bar; }
    // The page that says what barred the trial.
    Verdict Refusal() const;
    // How long a trial may run the learner's statements again, all of them
    // together: each is bounded by the check's own limits, their number only
    // by the kept texts.
    static constexpr int kMilliseconds = 5000;

    // Runs one statement of the trial; none once the learner's transaction
    // is lost or the trial's time is up, nor when the trial is barred.
    void Try(const std::string& sql);
    // Whether the trial may go on: false once its time is up, and from then
    // on.
    bool TimeLeft();
    // Whether the trial could not be finished: a statement of it ended the
    // learner's open transaction, or its time ran out.
    bool Unfinished() const { return !m_lostBy.empty() || m_outOfTime; }
    // The verdict for an unfinished trial: the page, and what cut it short.
    Verdict UnfinishedVerdict() const;

  private:
    Bar FindBar(Runs runs);
    bool NoTransactionOpen();
    void Check(const char* sql);

    const CheckQuery& m_runCheck;
    ResultTable& m_check;
    bool m_learnersTransaction = false;
    Bar m_bar = Bar::None;
    // The schema without a journal, for Bar::NoJournal.
    std::string m_schema;
    std::string m_lostBy;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    bool m_outOfTime = false;
    int m_tried = 0;
};

// The schema whose journal is off: then no ROLLBACK, of a savepoint or of
// the learner's transaction, takes back what was written there; empty when
// every schema keeps one.
std::string SchemaWithoutJournal(const CheckQuery& runCheck, ResultTable& check);

// A trial not tried: the page that says which setting barred it and what to
// run, or why the learner's open transaction did. `schema` names the schema
// without a journal for Bar::NoJournal.
Verdict BarredTrial(CheckTrial::Bar bar, const std::string& schema = "main");

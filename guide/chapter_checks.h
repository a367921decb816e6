// Judging the exercise of a chapter: the learner's last result and run, and
// the Guru's own check queries in, the verdict out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "query/result_table.h"

struct sqlite3;
struct QueryOutcome;

struct Verdict {
    bool passed = true;
    // Archive entry of the verdict page; null keeps what the Guru pane shows.
    const char* page = nullptr;
    // A check rolled back the learner's transaction: the view must reload.
    bool sceneChanged = false;
    // Lines of HTML shown at the top of the page: what only this judgement
    // knows, such as the engine's text or a TEMP table hiding the learner's.
    std::string note;
};

// How the learner's last run of the query editor ended.
struct LastRun {
    // Nothing was run since the chapter was chosen.
    bool ran = false;
    bool failed = false;
    // The engine's text of a failed run.
    std::string error;
    // The text that ran, for a check that tries the learner's way again.
    std::string sql;
    // What took effect of every run since the chapter was chosen, earliest
    // first: a failed run's text up to the statement that failed. A check
    // finds here the statements that did the task, before any look at it.
    std::vector<std::string> texts;
};

// The run of `sql` that `outcome` reports, read right after it from `db`,
// the connection it ran on.
LastRun RecordRun(sqlite3* db, const std::string& sql, const QueryOutcome& outcome);
// The same, after the runs that `before` holds since the chapter was chosen.
LastRun RecordRun(sqlite3* db, const std::string& sql, const QueryOutcome& outcome, LastRun before);

// Runs one check query, collecting its rows into `into` (whose counts the
// judgement has already reset).
using CheckQuery = std::function<void(const char* sql, ResultTable& into)>;

// Judges chapter `index` (0-based, -1 for no selection). `user` is the
// learner's last result and `lastRun` how that run ended; `check` is the
// table the check queries fill. The checks read the tables of orbitra.db
// (the main schema), never a TEMP object of the same name.
Verdict JudgeExercise(int index, const ResultTable& user, const LastRun& lastRun,
                      ResultTable& check, const CheckQuery& runCheck);

// A check query on a connection; the result code is not looked at, and a
// null connection leaves the table without rows.
void RunCheckQuery(sqlite3* db, const char* sql, ResultTable& into);

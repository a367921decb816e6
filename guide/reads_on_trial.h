// The chapters whose task defines a result, its rows and where it asks for
// one their order, judge the learner's reads on hidden data as well: inside
// a trial the galaxy is changed (or stored another way), the reading
// statements of the learner's last text run again, and the last of them
// that gives rows is held against the task's own query there. Everything
// is taken back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "guide/chapter_checks.h"
#include "guide/check_trial.h"

// The data rows of a result in their order, each row's cells joined.
struct ResultRows {
    int columns = 0;
    std::vector<std::string> rows;
    bool operator==(const ResultRows& other) const {
        return columns == other.columns && rows == other.rows;
    }
    bool operator!=(const ResultRows& other) const { return !(*this == other); }
    // The same rows in any order.
    bool SameSetAs(const ResultRows& other) const;
};

ResultRows RowsInOrder(const ResultTable& table);
// The rows of a check query; none when it fails.
ResultRows RowsOfQuery(const CheckQuery& runCheck, ResultTable& check, const std::string& sql);

// What the learner's reads gave on trial.
struct TrialReads {
    // What kept the trial from running; then nothing was tried.
    CheckTrial::Bar bar = CheckTrial::Bar::None;
    // The page that says what barred it.
    Verdict refusal;
    // The trial could not be finished (a statement of it ended the learner's
    // open transaction, or its time ran out), and the page that says so.
    bool lost = false;
    Verdict unfinished;
    // The task's own query on the changed galaxy.
    ResultRows wanted;
    // The last read of the learner's last text that gave rows there.
    ResultRows given;
};

// How a trial went: what barred it, if anything (then nothing was tried,
// and `refusal` is the page), or whether it could not be finished
// (`unfinished` is then the page).
struct TrialEnd {
    CheckTrial::Bar bar = CheckTrial::Bar::None;
    Verdict refusal;
    bool lost = false;
    Verdict unfinished;
};

// Opens a trial that may run again what `runs` says of the learner's, reads
// the tables of orbitra.db in it (ReadTheMainTables), hands it to `work`,
// and takes everything back when it ends.
TrialEnd OnTrial(const CheckQuery& runCheck, ResultTable& check,
                 const std::function<void(CheckTrial& trial)>& work,
                 CheckTrial::Runs runs = CheckTrial::Runs::TheLearnersReads);

// Runs `changes` in a trial, then the task's `answer` and the learner's
// reads of `runs.sql`, and takes it all back.
TrialReads ReadAgainOnTrial(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check,
                            const std::vector<const char*>& changes, const std::string& answer);

// A change that stores the stars the other way round, in a TEMP table that
// the learner's reads meet first, with an index on main.stars that is read
// backwards: stars equal in what an ORDER BY sorts come out in another order
// than today's, unless the ORDER BY itself settles them.
std::vector<const char*> StarsStoredBackwards();

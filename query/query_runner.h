// Runs the learner's SQL text and renders its outcome.
#pragma once

#include <functional>
#include <string>

#include "query/result_table.h"

struct sqlite3;

struct QueryOutcome {
    // True when the text ran to its end or stopped at the row limit.
    bool succeeded = false;
    // The learner stopped it (`shouldStop` returned true).
    bool stopped = false;
    std::string page;
    // Where in `sql` (a byte offset) the error is: the engine's own place
    // (sqlite3_error_offset), else the first mention of a missing table,
    // or the text's end for incomplete input; -1 when there is none.
    int errorOffset = -1;
    // The failing statement's bytes in `sql`, [begin, end); -1 when none.
    int failedBegin = -1;
    int failedEnd = -1;
    // The engine's text of a failed run ("interrupted" for a stop); the
    // connection's own message is gone once the page has read the schema.
    std::string error;
    // The statements that ran, the failing one included.
    int statementsRun = 0;
    // How long the statements took to run.
    double milliseconds = 0;
    // Whether a statement that the run prepared or ran may have changed the
    // database or how a later read of it goes (query/statement_effect.h);
    // false only when every one was a read. True for an outcome that was not
    // made by a run (a failure of the program's own).
    bool mayHaveChanged = true;
};

// Empties `table`, runs the whole UTF-8 `sql` text on `db` statement by
// statement, and returns the page to show:
// 1. each result that has rows as its own table, with a line under it; a
//    line in plain words for every statement ("3 rows inserted"), and the
//    time the run took;
// 2. `table` ends holding the last result that had rows (so a text of one
//    result fills it as a single sqlite3_exec would); the 1000-row limit
//    counts the rows of all results, and stops the text where it is met;
// 3. a failing statement: which one it is, the engine's text, the statement
//    with the error's place marked, a hint in plain words, and what ran
//    before it and did not run after it.
// A null `db` is reported as an error page. `shouldStop` (may be empty) is
// asked every few milliseconds while the engine runs, on the thread that
// runs it; when it returns true the running statement ends with the
// engine's "interrupted" and the rest of the text is not run. A statement
// interrupted otherwise (sqlite3_interrupt from another thread) while
// `shouldStop` returns true counts as stopped too. Running out of memory is
// an error page.
QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table,
                      const std::function<bool()>& shouldStop = nullptr);

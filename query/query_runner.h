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
};

// Empties `table`, runs the whole UTF-8 `sql` text on `db` collecting rows into
// it, and returns the page to show. A null `db` is reported as an error page.
// `shouldStop` (may be empty) is asked every few milliseconds while the
// engine runs; when it returns true the running statement ends with the
// engine's "interrupted" and the rest of the text is not run. Running out of
// memory is an error page too.
QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table,
                      const std::function<bool()>& shouldStop = nullptr);

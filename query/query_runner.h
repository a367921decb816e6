// Runs the learner's SQL text and renders its outcome.
#pragma once

#include <string>

#include "query/result_table.h"

struct sqlite3;

struct QueryOutcome {
    // True when the text ran to its end or stopped at the row limit.
    bool succeeded = false;
    std::string page;
};

// Empties `table`, runs the whole UTF-8 `sql` text on `db` collecting rows into
// it, and returns the page to show. A null `db` is reported as an error page.
QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table);

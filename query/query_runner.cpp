#include "query/query_runner.h"

#include <sqlite3.h>

#include <new>

#include "query/result_page.h"
#include "query/run_watch.h"

namespace {

// Where the first statement of `text` ends as the engine's own parser reads
// it (blanks, comments and empty statements before it included), or null
// when it does not parse.
const char* FirstStatementEnd(sqlite3* db, const char* text) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text, -1, &statement, &tail);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK ? tail : nullptr;
}

// Whether `text` holds anything to run, or to fail on, beyond blanks,
// comments and empty statements.
bool HoldsStatement(sqlite3* db, const char* text) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc != SQLITE_OK || statement != nullptr;
}

struct TextRun {
    int rc = SQLITE_OK;
    char* error = nullptr;
    // The row limit stopped the text with statements left after it.
    bool statementsLeft = false;
};

// sqlite3_exec reports that a callback stopped it, not where. So the text is
// handed to it one statement at a time, each found by the engine's parser
// just before it runs (so that it sees what the statements before it made),
// and what the row limit leaves is known. The engine runs the same
// statements in the same order as with the whole text.
TextRun RunText(sqlite3* db, const std::string& sql, ResultTable& table) {
    TextRun run;
    const char* rest = sql.c_str();
    // Where the statement that ran last ends.
    const char* end = nullptr;
    while (*rest != '\0') {
        end = FirstStatementEnd(db, rest);
        // Text that does not parse runs as it is: the engine reports the
        // same error as for the whole text.
        const std::string statement = end ? std::string(rest, end) : std::string(rest);
        run.rc = sqlite3_exec(db, statement.c_str(), &ResultTable::CollectRow, &table, &run.error);
        if (run.rc != SQLITE_OK || end == nullptr || end == rest) break;
        rest = end;
    }
    if (run.rc == SQLITE_ABORT && table.m_rowCount == ResultTable::kMaxRows)
        run.statementsLeft = end != nullptr && HoldsStatement(db, end);
    return run;
}

}  // namespace

QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table,
                      const std::function<bool()>& shouldStop) {
    table.Clear();
    QueryOutcome outcome;
    if (db == nullptr) {
        // The connection can be gone after a failed regeneration.
        outcome.page = BuildErrorPage("no database is open");
        return outcome;
    }
    TextRun run;
    try {
        RunWatch watch(db, RunLimits{0, 0, shouldStop});
        run = RunText(db, sql, table);
        // The owner may also have interrupted the engine from another thread.
        outcome.stopped =
            run.rc == SQLITE_INTERRUPT && (watch.Stopped() || (shouldStop && shouldStop()));
        // The collector stops the engine before the table is full only when
        // it could not store a value.
        if (run.rc == SQLITE_ABORT && table.m_rowCount < ResultTable::kMaxRows)
            run.rc = SQLITE_NOMEM;
        if (outcome.stopped) {
            outcome.page = BuildStoppedPage(run.error);
        } else if (run.rc == SQLITE_NOMEM) {
            outcome.page = BuildErrorPage(sqlite3_errstr(SQLITE_NOMEM));
        } else if (run.rc != SQLITE_OK && run.rc != SQLITE_ABORT) {
            // SQLITE_ABORT is the stop that the row limit asks for.
            outcome.page = BuildErrorPage(run.error);
        } else {
            outcome.succeeded = true;
            outcome.page =
                table.m_rowCount >= 1 ? BuildTablePage(table, run.statementsLeft) : kNoRowsPage;
        }
    } catch (const std::bad_alloc&) {
        outcome.succeeded = false;
        outcome.page = BuildErrorPage(sqlite3_errstr(SQLITE_NOMEM));
    }
    sqlite3_free(run.error);
    return outcome;
}

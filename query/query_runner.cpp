#include "query/query_runner.h"

#include <sqlite3.h>

#include "query/result_page.h"

QueryOutcome RunQuery(sqlite3* db, const std::string& sql, ResultTable& table) {
    table.Clear();
    QueryOutcome outcome;
    if (db == nullptr) {
        // The connection can be gone after a failed regeneration.
        outcome.page = BuildErrorPage("no database is open");
        return outcome;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), &ResultTable::CollectRow, &table, &error);
    // SQLITE_ABORT is the stop that the row limit asks for.
    if (rc != SQLITE_OK && rc != SQLITE_ABORT) {
        outcome.page = BuildErrorPage(error);
        sqlite3_free(error);
        return outcome;
    }
    sqlite3_free(error);
    outcome.succeeded = true;
    outcome.page = table.m_rowCount >= 1 ? BuildTablePage(table) : kNoRowsPage;
    return outcome;
}

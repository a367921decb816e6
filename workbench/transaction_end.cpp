/*
 * Takes autocommit being off as an open transaction, which it ends with plain SQL.
 */
#include "workbench/transaction_end.h"

#include <sqlite3.h>

bool TransactionOpen(sqlite3* db) { return db && !sqlite3_get_autocommit(db); }

std::string EndTransaction(sqlite3* db, bool commit) {
    char* error = nullptr;
    if (sqlite3_exec(db, commit ? "COMMIT" : "ROLLBACK", nullptr, nullptr, &error) == SQLITE_OK)
        return std::string();
    // Copied into the string before sqlite3_free releases the engine's buffer.
    std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    return message;
}

/*
 * Closes one SQLite handle or passes it on; a null m_db means none is held.
 */
#include "galaxy/database_connection.h"

#include <sqlite3.h>

DatabaseConnection::~DatabaseConnection() { sqlite3_close_v2(m_db); }

DatabaseConnection& DatabaseConnection::operator=(DatabaseConnection&& other) noexcept {
    // Self-move keeps the handle: release() nulls m_db first, so reset() closes null, a no-op, and
    // stores it back.
    reset(other.release());
    return *this;
}

sqlite3* DatabaseConnection::release() {
    sqlite3* db = m_db;
    m_db = nullptr;
    return db;
}

void DatabaseConnection::reset(sqlite3* db) {
    if (db == m_db) return;
    sqlite3_close_v2(m_db);
    m_db = db;
}

bool DatabaseConnection::CloseNow(std::string& error) {
    // Closing null returns SQLITE_OK, so an empty object succeeds.
    if (sqlite3_close(m_db) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    m_db = nullptr;
    return true;
}

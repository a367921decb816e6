#include "view/scene_freshness.h"

#include <sqlite3.h>

namespace {

// The one integer of a PRAGMA of main; false when it cannot be read.
bool PragmaValue(sqlite3* db, const char* sql, long long& value) {
    sqlite3_stmt* statement = nullptr;
    bool read = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW;
    if (read) value = sqlite3_column_int64(statement, 0);
    // Runs on failure too: a failed prepare leaves the statement null, which finalize accepts.
    sqlite3_finalize(statement);
    return read;
}

}  // namespace

bool SameMark(const EngineMark& a, const EngineMark& b) {
    // Two unknown marks differ even with equal fields, so a null connection always counts as
    // stale.
    return a.known && b.known && a.db == b.db && a.totalChanges == b.totalChanges &&
           a.autocommit == b.autocommit && a.dataVersion == b.dataVersion &&
           a.schemaVersion == b.schemaVersion;
}

EngineMark MarkEngine(sqlite3* db) {
    EngineMark mark;
    mark.db = db;
    if (!db) return mark;
    mark.totalChanges = sqlite3_total_changes64(db);
    mark.autocommit = sqlite3_get_autocommit(db) != 0;
    mark.known = PragmaValue(db, "PRAGMA main.data_version", mark.dataVersion) &&
                 PragmaValue(db, "PRAGMA main.schema_version", mark.schemaVersion);
    return mark;
}

bool SceneMayBeStale(const EngineMark& atRead, sqlite3* db, bool runMayHaveChanged) {
    if (runMayHaveChanged) return true;
    return !SameMark(atRead, MarkEngine(db));
}

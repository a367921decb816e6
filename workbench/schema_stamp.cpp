#include "workbench/schema_stamp.h"

#include <sqlite3.h>

namespace {

long long PragmaNumber(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Text(sqlite3_stmt* statement, int column) {
    // SQL NULL arrives as a null pointer, from which a std::string must not be built.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

}  // namespace

SchemaStamp ReadSchemaStamp(sqlite3* db) {
    SchemaStamp stamp;
    stamp.connection = db;
    if (!db) return stamp;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, file FROM pragma_database_list ORDER BY seq", -1,
                           &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            stamp.databases.push_back(SchemaStamp::Database{Text(list, 0), Text(list, 1)});
        }
    }
    sqlite3_finalize(list);
    for (SchemaStamp::Database& database : stamp.databases) {
        const std::string prefix = "PRAGMA " + Quoted(database.name) + ".";
        database.schemaVersion = PragmaNumber(db, prefix + "schema_version");
        database.dataVersion = PragmaNumber(db, prefix + "data_version");
    }
    stamp.totalChanges = sqlite3_total_changes64(db);
    // Autocommit is off between BEGIN and its COMMIT or ROLLBACK, so 0 means an open transaction.
    stamp.inTransaction = sqlite3_get_autocommit(db) == 0;
    return stamp;
}

bool SchemaMayDiffer(const SchemaStamp& shown, const SchemaStamp& now) {
    if (shown.connection != now.connection || shown.databases.size() != now.databases.size())
        return true;
    for (std::size_t i = 0; i < shown.databases.size(); ++i) {
        const SchemaStamp::Database& a = shown.databases[i];
        const SchemaStamp::Database& b = now.databases[i];
        // The cookie is read from the file: another program's change of the
        // schema moves it too.
        if (a.name != b.name || a.file != b.file || a.schemaVersion != b.schemaVersion) return true;
    }
    return false;
}

bool RowsMayDiffer(const SchemaStamp& shown, const SchemaStamp& now) {
    // SchemaMayDiffer goes first because it also settles that both lists are equally long, which
    // the indexing below relies on.
    if (SchemaMayDiffer(shown, now) || shown.totalChanges != now.totalChanges ||
        shown.inTransaction)
        return true;
    for (std::size_t i = 0; i < shown.databases.size(); ++i) {
        if (shown.databases[i].dataVersion != now.databases[i].dataVersion) return true;
    }
    return false;
}

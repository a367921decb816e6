// What tells, cheaply, whether the schema page or the completion names could
// be out of date: a few engine counters, read in tens of microseconds where
// reading the schema itself takes tens of milliseconds at 2000 tables.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

struct SchemaStamp {
    struct Database {
        std::string name;
        std::string file;
        // The schema cookie: moves with every change of the database's
        // schema, and back with a rollback of one.
        long long schemaVersion = -1;
        // Moves when another connection commits a change to the file.
        long long dataVersion = -1;
    };
    // The connection it was read from: a new one (a regeneration, the file
    // follow) is another galaxy.
    const sqlite3* connection = nullptr;
    std::vector<Database> databases;
    // Rows this connection inserted, updated or deleted, triggers included.
    long long totalChanges = 0;
    // A transaction was open: its rollback could undo changes that were
    // counted before the stamp, without counting anything.
    bool inTransaction = false;
};

// Reads the stamp of `db` (null gives the stamp of no connection).
SchemaStamp ReadSchemaStamp(sqlite3* db);

// Whether the tables, views, indexes, triggers and columns read when `shown`
// was read may differ from those of `now`.
bool SchemaMayDiffer(const SchemaStamp& shown, const SchemaStamp& now);
// The same, or a table's row count.
bool RowsMayDiffer(const SchemaStamp& shown, const SchemaStamp& now);

// What the learner's connection holds, read for the schema page: every
// table, view, index and trigger of every open database (main, temp and any
// attached one), with the columns of tables and views and the rows of tables.
//   1. Reading never changes the database, the transaction state or the
//      connection's last insert id and change count: it only runs SELECTs.
//   2. Row counts are bounded: a table is counted up to `rowsPerTable` rows
//      (more shows as "many"), and all counts together stop at the step and
//      time budget (the rest show as not counted), so a huge table cannot
//      hold the window.
//   3. A view whose SELECT no longer works (its table was dropped) is listed
//      with the engine's message instead of its columns.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

enum class SchemaKind { Table, View, Index, Trigger };

struct SchemaColumn {
    std::string name;
    std::string type;
    // "PRIMARY KEY", "NOT NULL", "UNIQUE", "DEFAULT x", "REFERENCES t(c)",
    // "GENERATED", separated by one blank; empty when none.
    std::string constraints;

    bool operator==(const SchemaColumn& other) const;
};

struct RowCount {
    enum class State { Counted, Many, NotCounted };
    State state = State::NotCounted;
    // The rows counted; for Many, the bound that was passed.
    long long rows = 0;

    bool operator==(const RowCount& other) const;
};

struct SchemaObject {
    SchemaKind kind = SchemaKind::Table;
    // The database it lives in: "main", "temp" or an attached one's name.
    std::string database;
    std::string name;
    // The table an index or a trigger belongs to.
    std::string table;
    // Columns of a table or a view; an index's columns by name only.
    std::vector<SchemaColumn> columns;
    // Tables only.
    RowCount rows;
    // Why the columns of a view could not be read.
    std::string problem;

    bool IsTemp() const { return database == "temp"; }
    bool operator==(const SchemaObject& other) const;
};

struct Schema {
    std::vector<SchemaObject> objects;
    // The engine's message when the list itself could not be read.
    std::string error;

    bool operator==(const Schema& other) const;
};

struct SchemaLimits {
    long long rowsPerTable = 1000000;
    long long maxCountSteps = 50000000;
    int maxCountMilliseconds = 400;
};

// Reads the whole schema of `db` (a null connection gives an empty schema
// with an error).
Schema ReadSchema(sqlite3* db, const SchemaLimits& limits = SchemaLimits());

// `name` as the learner can type it into SQL: bare when it is a plain word
// that is no keyword, else in double quotes with inner quotes doubled.
std::string SqlName(const std::string& name);

// The labels the schema page shows.
std::string RowCountText(const RowCount& count);
std::string ObjectLabel(const SchemaObject& object);
std::string ColumnLabel(const SchemaColumn& column);

// The words the query editor completes: the engine's own keywords and the
// tables, views and columns of the live schema, and which of them fit at a
// place in the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct sqlite3;

struct SchemaTable {
    std::string name;
    bool view = false;
    std::vector<std::string> columns;
    // The database it is in and its CREATE statement as the schema table
    // holds it: a table whose statement is unchanged has the same columns.
    std::string database;
    std::string definition;
};

// Every table and view of every database on the connection (main, temp and
// attached ones), with its columns; the schema table itself is one of them.
struct SchemaWords {
    std::vector<SchemaTable> tables;
};

// The engine's keywords in upper case, as the engine lists them.
const std::vector<std::string>& SqlKeywords();

// Reads the schema as it is now. A null connection, or one whose schema cannot
// be read (locked, damaged), gives what could be read, perhaps nothing; a view
// whose columns cannot be worked out (its table was dropped) is listed without
// columns.
SchemaWords ReadSchemaWords(sqlite3* db);
// The same, taking the columns of `before` for every ordinary table whose
// database, name and CREATE statement are those it was read with; views and virtual tables, whose
// columns come from elsewhere, are always read again.
SchemaWords ReadSchemaWords(sqlite3* db, SchemaWords before);

// `name` as it can stand in a statement: in double quotes (with inner ones
// doubled) when it is a keyword or holds anything but letters, digits, `_`
// and `$`.
std::string QuotedName(const std::string& name);

struct Completion {
    // The bytes before the caret that the chosen word replaces.
    std::size_t prefixLength = 0;
    // Those the place most likely takes first, then the others, each part
    // sorted by its upper-case bytes; a word is offered once.
    std::vector<std::string> words;
};

// What fits at byte `caret` of `text` (UTF-8). After `name.` it is the columns
// of that table, view or alias (an alias given in the statement around the
// caret, with or without AS); a name that is none of those gives nothing.
// Elsewhere it is the keywords, tables, views and columns that begin with the
// word being typed, without regard to case: after FROM, JOIN, INTO, UPDATE
// and TABLE the tables and views first; after SELECT, WHERE, ON, SET, BY and
// HAVING the columns of the statement's tables first, then the other columns.
Completion CompleteAt(const SchemaWords& schema, const std::string& text, std::size_t caret);

// What can truly be said of a name the engine could not find ("no such
// column: planets.radius", "no such table: star", "table stars has no
// column named nmae"), read against the live schema and tried on the engine.
//
// 1. `offered`, put in place of every place of the missing name, gives a
//    statement that the engine no longer rejects for that name; a name that
//    does not is never offered.
// 2. Each of `replacements` put there likewise finds a column (perhaps one
//    that more than one table has), so `columns` holds only columns the
//    statement could use at that place.
// 3. A missing name the statement's own text does not hold (it comes from a
//    view or a trigger) gets no offer.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

struct MissingName {
    enum class Kind {
        kNone,           // not an error about a missing name
        kTable,          // no table or view of that name
        kColumn,         // a bare column that no table it reads has
        kColumnOfTable,  // T.C: T is read there, and has no column C
        kTableNotRead,   // T.C: T (a table, view, CTE, or a name given elsewhere in the
                         // statement) is not read there
        kTableRenamed,   // T.C: the statement reads T under another name
        kNotATableName,  // T.C: T is neither a table nor a name the statement gave one
        kWrittenColumn,  // an INSERT's column list or an UPDATE's SET names a column
                         // that the table written lacks
    };
    Kind kind = Kind::kNone;
    std::string missing;    // as the engine wrote it
    std::string qualifier;  // T of T.C, or the table an INSERT or UPDATE writes
    std::string column;     // C
    bool inText = false;    // whether the statement itself writes the name
    // The names that tables have at that place ("s", "planets"), and the
    // tables they stand for ("stars", "planets"; empty for a subquery).
    std::vector<std::string> seenNames;
    std::vector<std::string> seenTables;
    // False when another part of the statement reads a table with the
    // missing column (or, for T.C, reads T), so that what is said holds only
    // of the part where the name stands.
    bool wholeStatement = true;
    bool readsTables = false;  // whether any part of the statement reads a table
    std::string renamedAs;     // kTableRenamed: the name the statement gave T
    // kTableNotRead: what T stands for when it is a name that another part of
    // the statement gives a table ("stars", "a subquery").
    std::string aliasElsewhereFor;
    // Columns that fit there, nearest to the missing one first, each with
    // the text that names it there ("name", or "s.name" after a table).
    std::vector<std::string> columns;
    std::vector<std::string> replacements;
    std::size_t unlisted = 0;  // columns of those tables not tried, for lack of time
    // Tables and views of the database, not read there, that have a column
    // of that name (kColumn): at most 20, and whether there are more.
    std::vector<std::string> elsewhere;
    bool moreElsewhere = false;
    // TEMP tables read there that hide a table of main which has the column.
    std::vector<std::string> hiddenByTemp;
    std::string offered;              // as the statement must write it, or empty
    std::vector<std::string> tables;  // kTable: the database's tables and views
};

MissingName ReadMissingName(sqlite3* db, const std::string& statement, const std::string& error);

// Whether `error` says the engine found no table, view or column of a name
// the statement used, and which name ("planets.radius").
bool IsMissingName(const std::string& error, std::string* name = nullptr);

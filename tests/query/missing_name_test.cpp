// What the hints say of a missing name, checked against the engine rather
// than read as text: each statement below fails for one slip on a small
// galaxy; whatever the hint offers is put in place of the slip and the
// statement prepared again, and each thing it says of a table is read back
// with pragma_table_info.
#include "query/missing_name.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <string>
#include <vector>

#include "query/error_hints.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace {

using Kind = MissingName::Kind;
using support::Exec;

// Schema for every case below, and the expected sentences depend on it. The same column names
// recur on purpose: radius and planetid are in both planets and moons, class is in stars alone,
// and name is in stars, planets, moons and bright. Giving another table a radius would change the
// sentence "moons and planets have a column named radius", and a new column in stars would change
// the lists of its columns. PERIOD is in capitals so that a lookup of period must ignore case.
constexpr const char* kGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, class INTEGER, x REAL);"
    "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER, name TEXT, "
    "radius INTEGER);"
    "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid INTEGER, name TEXT, "
    "radius INTEGER);"
    "CREATE TABLE \"star dust\" (\"grain size\" REAL, starid INTEGER);"
    "CREATE TABLE \"order\" (\"group\" INTEGER, starid INTEGER);"
    "CREATE TABLE étoiles (nom TEXT, éclat REAL);"
    "CREATE TABLE comets (cometid INTEGER PRIMARY KEY, PERIOD REAL);"
    "CREATE VIEW bright AS SELECT starid, name FROM stars WHERE class < 3;"
    // A view whose table lost the column it reads.
    "CREATE TABLE gone (a); CREATE VIEW broken AS SELECT a FROM gone; DROP TABLE gone;"
    "CREATE TABLE gone (b);"
    "INSERT INTO stars VALUES (1, 'Sol', 4, 0.5), (2, 'Vega', 1, 2.0);";

// One statement with one slip, and what must be read from its error. The members are pointers that
// own nothing, so a text built at run time must outlive the check. The last two have defaults, so
// most cases stop at `says`. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Case {
    const char* name;
    const char* statement;
    const char* slip;  // the wrong name as written; "" when the statement holds none
    Kind kind;
    const char* offered;  // as it must be written, "" for none
    const char* says;     // a sentence of the hint
    // SQL run after kGalaxy on the same database, for a case that needs one more table or view,
    // such as the TEMP planets that hides the one in main.
    const char* setup = "";
    const char* standsFor = "";  // the table a qualifier names in another part
};

// Bytes from 0x80 up count as part of a word, so a UTF-8 name such as étoiles is one word and not
// cut at its first letter. The cast comes first because isalnum is undefined for a negative char.
bool IsWordByte(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return std::isalnum(byte) || byte == '_' || byte >= 0x80;
}

// `text` with each `from` that stands as a name of its own (not a part of a
// longer word, nor the column after "t.") replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // `from` must not be empty, since its first byte is read here. A slip that begins with a quote
    // or bracket, such as [grain sise], brings its own limits, so its neighbours are not looked
    // at.
    const bool word = IsWordByte(from.front());
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        // In "SELECT (SELECT misspelt.nmae FROM misspelt), nmae FROM stars" the first nmae follows
        // a dot and stays, and only the second is replaced. A dot after the name does not stop it:
        // in "SELECT plantes.name FROM plantes" both places change, as the statement would
        // otherwise still miss a table.
        const bool alone =
            !word || ((at == 0 || (!IsWordByte(text[at - 1]) && text[at - 1] != '.')) &&
                      (at + from.size() == text.size() || !IsWordByte(text[at + from.size()])));
        if (!alone) {
            // One byte on, not the length of `from`, so that a match overlapping this one is still
            // found.
            ++at;
            continue;
        }
        text.replace(at, from.size(), to);
        // Goes past the text just put in, which may itself contain `from`: remark can become
        // "log0".remark, and that must not be searched again.
        at += to.size();
    }
    return text;
}

// The engine's error for `sql`, "" when it prepares.
std::string Prepared(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    // The message belongs to the connection and a later call may change it, so it is copied into a
    // string before the statement is finalized.
    std::string error = rc == SQLITE_OK ? "" : sqlite3_errmsg(db);
    // After a failed prepare the pointer is null, which sqlite3_finalize accepts. The statement is
    // never stepped, so the UPDATE, INSERT and DELETE cases change no rows, and one database
    // serves all the variants a case prepares.
    sqlite3_finalize(statement);
    return error;
}

// Folds ASCII letters only, which is how SQLite compares names by default. The bytes of a letter
// such as É stay as they are.
std::string Lower(std::string text) {
    for (char& ch : text) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return text;
}

// The first column of each row, as text. That column must not be NULL, because a string cannot be
// built from a null pointer; the queries here select names or the constant 1. An empty `bind`
// leaves ?1 unbound, which SQLite reads as NULL.
std::vector<std::string> Rows(sqlite3* db, const std::string& sql, const std::string& bind = "") {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on how long `bind` lives.
    if (!bind.empty()) sqlite3_bind_text(statement, 1, bind.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return rows;
}

// Column names in lower case, in the table's order. A name that is no table or view gives an empty
// list, and the checks below use that to ask whether a table exists. The name is bound as a value,
// so star dust or order needs no quoting here.
std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::string> columns;
    for (const std::string& c : Rows(db, "SELECT name FROM pragma_table_info(?1)", table))
        columns.push_back(Lower(c));
    return columns;
}

// Ignores ASCII case on both sides, so period is found in a list that holds PERIOD.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (Lower(n) == Lower(name)) return true;
    }
    return false;
}

// Tables and views of main and temp, as an unqualified name finds them.
std::vector<std::string> AllTables(sqlite3* db) {
    // UNION drops duplicates, so a planets in both main and temp counts once, just as the bare
    // name reaches only one of them. The count of tables in CheckHint relies on this.
    return Rows(db,
                "SELECT name FROM sqlite_schema WHERE type IN ('table','view') UNION "
                "SELECT name FROM sqlite_temp_schema WHERE type IN ('table','view')");
}

// Puts `text` in place of the slip; whether the engine still misses a name.
bool StillMissing(sqlite3* db, const Case& c, const std::string& text) {
    // Every place where the slip stands alone is changed at once. With "SELECT nmae FROM stars
    // ORDER BY nmae" a single change would leave the other nmae missing, and a good offer would
    // look wrong.
    return IsMissingName(Prepared(db, Replaced(c.statement, c.slip, text)));
}

// Works in three steps: the fields ReadMissingName fills are compared with the case, then each
// claim among them is put to the engine according to its kind, and last the text from ErrorHint is
// searched for the same offer and sentence. Both functions get the same statement and the same
// error.
void CheckHint(sqlite3* db, const Case& c) {
    // Cut to 200 characters, since a failure would otherwise print the whole of the one-megabyte
    // statement.
    SCOPED_TRACE(std::string(c.statement).substr(0, 200));
    const std::string error = Prepared(db, c.statement);
    // An assertion that leaves the function: if the statement prepares, or fails for another
    // reason, there is no missing name for the rest to examine.
    ASSERT_TRUE(IsMissingName(error)) << error;
    const MissingName m = ReadMissingName(db, c.statement, error);
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(m.offered, c.offered);
    // An empty slip stands for a name the statement never writes, as in "SELECT * FROM broken",
    // where the view reads the lost column a.
    EXPECT_EQ(m.inText, *c.slip != '\0');

    // Item 2: the offered name mends the statement; each column listed as
    // usable there is found there.
    if (!m.offered.empty()) {
        EXPECT_FALSE(StillMissing(db, c, m.offered)) << m.offered;
    }
    // The two lists run in parallel: a column as it is listed, and the text that takes the place
    // of the slip to use it. Each replacement is tried in the statement, not only the one offered.
    ASSERT_EQ(m.columns.size(), m.replacements.size());
    for (const std::string& r : m.replacements) EXPECT_FALSE(StillMissing(db, c, r)) << r;
    // Comparing neighbours is enough to prove the whole list goes from nearest to farthest.
    // Columns at equal distance may stand in either order, and a list of none or one passes.
    for (std::size_t i = 1; i < m.columns.size(); ++i)
        EXPECT_LE(EditDistance(m.column, m.columns[i - 1]), EditDistance(m.column, m.columns[i]));

    // Item 1: what is said of the tables.
    switch (m.kind) {
        case Kind::kTable:
            // No columns means that no table or view has this name, so the engine agrees that the
            // table is what is missing.
            EXPECT_TRUE(ColumnsOf(db, m.missing).empty());
            EXPECT_EQ(m.tables.size(), AllTables(db).size());
            break;
        case Kind::kColumnOfTable:
        case Kind::kWrittenColumn:
            // seenNames and seenTables also run in parallel: the name used in the statement and
            // the table behind it, which is empty when there is none to look up. For p.strid the
            // entry p leads to planets, and planets must have no strid.
            for (std::size_t i = 0; i < m.seenNames.size(); ++i) {
                if (Lower(m.seenNames[i]) == Lower(m.qualifier) && !m.seenTables[i].empty()) {
                    EXPECT_FALSE(Holds(ColumnsOf(db, m.seenTables[i]), m.column));
                }
            }
            // For a written column the qualifier is the table being written, and each listed
            // column must be in it. This keeps out columns of joined tables: "UPDATE stars SET
            // radus = 0 FROM planets" must not list radius, which is near but belongs to planets.
            if (m.kind == Kind::kWrittenColumn) {
                EXPECT_FALSE(Holds(ColumnsOf(db, m.qualifier), m.column));
                for (const std::string& column : m.columns)
                    EXPECT_TRUE(Holds(ColumnsOf(db, m.qualifier), column)) << column;
            }
            break;
        case Kind::kTableNotRead:
        case Kind::kTableRenamed: {
            // It is a table or view, and no column of it can be named there
            // by that name.
            const std::vector<std::string> columns =
                ColumnsOf(db, *c.standsFor ? c.standsFor : m.qualifier);
            // A common table expression is not in the schema, so it has no columns to read back. A
            // statement that starts with WITH may therefore have an empty list, and the checks on
            // columns below then do nothing.
            const bool cte = std::string(c.statement).rfind("WITH ", 0) == 0;
            EXPECT_TRUE(!columns.empty() || cte);
            // Trying every column shows that the table is out of reach, not that one column is
            // misspelt: planets.radius, planets.name and the others must all fail in a statement
            // that reads only stars. The names are joined without quotes, so cases of these kinds
            // need plain names.
            for (const std::string& column : columns)
                EXPECT_TRUE(StillMissing(db, c, m.qualifier + "." + column)) << column;
            if (m.kind == Kind::kTableRenamed && !columns.empty()) {
                // The name given in the FROM must work where the table's own does not: with "FROM
                // stars s", stars.name fails and s.starid prepares. One column is enough to show
                // it.
                EXPECT_FALSE(StillMissing(db, c, m.renamedAs + "." + columns.front()));
            }
            break;
        }
        case Kind::kNotATableName:
            EXPECT_TRUE(ColumnsOf(db, m.qualifier).empty());
            for (std::size_t i = 0; i < m.seenNames.size(); ++i) {
                const std::vector<std::string> columns = ColumnsOf(db, m.seenTables[i]);
                // Skips a source without a name and one whose columns cannot be looked up, such as
                // a subquery. Each of the others must be usable as the hint says: st.name becomes
                // s.starid, which prepares.
                if (!m.seenNames[i].empty() && !columns.empty()) {
                    EXPECT_FALSE(StillMissing(db, c, m.seenNames[i] + "." + columns.front()));
                }
            }
            break;
        case Kind::kColumn:
            // Without a slip in the text there is nothing to replace, so the engine cannot be
            // asked about other tables. This leaves the switch and goes on to the checks of the
            // text.
            if (!m.inText) break;
            // Every table that has the column and is not read there is
            // named, and only those.
            // Past 20 of them, the rest are only said to be there.
            {
                std::size_t owners = 0;
                for (const std::string& table : AllTables(db)) {
                    // An owner has the column and yet cannot be used by its name where the slip
                    // stands. In "SELECT (SELECT radius FROM planets LIMIT 1), radius FROM stars",
                    // planets still counts: the inner part reads it, but the outer radius cannot.
                    // The table is quoted because names such as order are keywords.
                    const bool owner = Holds(ColumnsOf(db, table), m.column) &&
                                       StillMissing(db, c, "\"" + table + "\"." + m.column);
                    owners += owner;
                    // With a complete list, each table must be named exactly when it is an owner.
                    // With a shortened one an owner may be left out, but a table that is not an
                    // owner must still not be named.
                    if (!m.moreElsewhere || !owner) {
                        EXPECT_EQ(Holds(m.elsewhere, table), owner) << table;
                    }
                }
                // Exactly 20 owners are all named and nothing more is said. With the 25 log tables
                // of the test below, the flag is set and the list stops at 20.
                EXPECT_EQ(m.moreElsewhere, owners > 20);
                if (m.moreElsewhere) {
                    EXPECT_EQ(m.elsewhere.size(), 20u);
                }
            }
            for (const std::string& table : m.hiddenByTemp) {
                // Two things must hold for a hidden table: temp has a table of this name, and the
                // one in main has the wanted column. The second argument 'main' is needed there,
                // as the bare name would find the TEMP table.
                EXPECT_FALSE(
                    Rows(db, "SELECT 1 FROM temp.sqlite_schema WHERE name = ?1", table).empty());
                EXPECT_TRUE(Holds(Rows(db, "SELECT name FROM pragma_table_info(?1, 'main')", table),
                                  m.column));
            }
            break;
        case Kind::kNone:
            // IsMissingName has already accepted the error, so this kind means that
            // ReadMissingName could not tell what the same message is about.
            ADD_FAILURE() << "not read as a missing name";
    }

    // The text says the same.
    const std::string hint = ErrorHint(db, c.statement, error.c_str());
    // The hint is HTML, so the expected sentence is escaped in the same way before the search. It
    // is looked for as a part of the hint, which lets a case give only the words it is about.
    EXPECT_NE(hint.find(EscapeHtml(c.says)), std::string::npos) << hint;
    const std::size_t offer = hint.find("Did you mean ");
    if (m.offered.empty()) {
        EXPECT_EQ(offer, std::string::npos) << hint;
    } else {
        // The question mark is part of the search, so a longer offer that merely begins with the
        // expected name does not pass.
        EXPECT_NE(hint.find("Did you mean " + EscapeHtml(m.offered.c_str()) + "?"),
                  std::string::npos)
            << hint;
    }
}

// Holds no state of its own. The parameterized cases run as Slips/MissingNames and the two plain
// tests further down as MissingNames, which matters when a filter picks tests.
class MissingNames : public testing::TestWithParam<Case> {};

TEST_P(MissingNames, SayWhatHoldsAndOfferWhatMends) {
    // A new database for each case, so a table or view from one case's setup cannot appear in the
    // hints of another.
    const support::Db db = support::OpenMemory();
    Exec(db.get(), kGalaxy);
    Exec(db.get(), GetParam().setup);
    CheckHint(db.get(), GetParam());
}

// To add a case, write the slip exactly as it stands in the statement, with its qualifier if it
// has one, because the offer replaces all of it: st.name becomes s.name, and bright.name becomes
// name. `offered` carries the quotes the statement would need, as in "grain size", while `says`
// shows names without them. The function at the end makes the case's name the last part of the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Slips, MissingNames,
    testing::Values(
        // A table named outside the FROM, and a column of another table.
        Case{"table_outside_from", "SELECT starid FROM stars ORDER BY planets.radius",
             "planets.radius", Kind::kTableNotRead, "",
             "planets is not in this statement's FROM: join it, or name a column of stars."},
        Case{"column_of_other_tables", "SELECT name FROM stars WHERE planetid = 1", "planetid",
             Kind::kColumn, "",
             "moons and planets have a column named planetid: JOIN one of them to use it."},
        Case{"column_of_one_other_table", "SELECT class FROM planets", "class", Kind::kColumn, "",
             "stars has a column named class: JOIN it to use that column."},
        Case{"column_in_capitals", "SELECT period FROM stars", "period", Kind::kColumn, "",
             "comets has a column named period: JOIN it to use that column."},
        // A virtual table's columns come from its module, not its SQL.
        Case{"column_of_a_virtual_table", "SELECT pageno FROM stars", "pageno", Kind::kColumn, "",
             "pages has a column named pageno: JOIN it to use that column.",
             "CREATE VIRTUAL TABLE temp.pages USING dbstat"},
        Case{"column_of_a_view_of_all", "SELECT moonid FROM stars", "moonid", Kind::kColumn, "",
             "lunar and moons have a column named moonid: JOIN one of them to use it.",
             "CREATE VIEW lunar AS SELECT * FROM moons"},
        Case{"view_outside_from", "SELECT bright.name FROM planets", "bright.name",
             Kind::kTableNotRead, "name",
             "bright is not in this statement's FROM: join it, or name a column of planets."},
        // Typos of columns, wherever they stand.
        Case{"select_list", "SELECT nmae FROM stars", "nmae", Kind::kColumn, "name",
             "The columns of stars, nearest first: name, class, x and starid."},
        Case{"where", "SELECT name FROM stars WHERE clas = 1", "clas", Kind::kColumn, "class",
             "No table of the statement has a column named clas."},
        Case{"group_by", "SELECT class, count(*) FROM stars GROUP BY clss", "clss", Kind::kColumn,
             "class", "The columns of stars, nearest first: class"},
        Case{"having", "SELECT class FROM stars GROUP BY class HAVING count(nme) > 1", "nme",
             Kind::kColumn, "name", "The columns of stars"},
        Case{"order_by_twice", "SELECT nmae FROM stars ORDER BY nmae", "nmae", Kind::kColumn,
             "name", "No table of the statement has a column named nmae."},
        Case{"join_on", "SELECT s.name FROM stars s JOIN planets p ON p.strid = s.starid",
             "p.strid", Kind::kColumnOfTable, "p.starid",
             "p (for planets) has no column named strid."},
        Case{"qualified_in_join", "SELECT planets.nme FROM stars JOIN planets USING (starid)",
             "planets.nme", Kind::kColumnOfTable, "planets.name",
             "Table planets has no column named nme. Its columns, nearest first: name,"},
        // A name two tables have is offered with its table.
        Case{"bare_in_join", "SELECT nmae FROM stars JOIN planets USING (starid)", "nmae",
             Kind::kColumn, "stars.name",
             "The columns of the tables stars and planets, nearest first: name,"},
        Case{"no_column_near", "SELECT radius FROM stars", "radius", Kind::kColumn, "",
             "moons and planets have a column named radius"},
        Case{"no_from", "SELECT nmae", "nmae", Kind::kColumn, "",
             "The statement names no table of this database"},
        // Aliases.
        Case{"alias_typo", "SELECT st.name FROM stars s", "st.name", Kind::kNotATableName, "s.name",
             "st is not a name the statement gave to a table. Its tables and their names "
             "there: s (for stars)."},
        Case{"alias_typo_in_on",
             "SELECT * FROM stars s LEFT JOIN planets p ON s.starid = "
             "pl.starid",
             "pl.starid", Kind::kNotATableName, "p.starid", "s (for stars) and p (for planets)"},
        Case{"table_behind_alias", "SELECT stars.name FROM stars s", "stars.name",
             Kind::kTableRenamed, "s.name",
             "The statement's FROM calls stars s, and a table given a name there goes by "
             "that name only."},
        Case{"no_table_at_all", "SELECT galaxy.name FROM stars", "galaxy.name",
             Kind::kNotATableName, "", "galaxy is not a name the statement gave to a table."},
        // Subqueries.
        Case{"in_subquery",
             "SELECT name FROM stars WHERE starid IN (SELECT starid FROM planets WHERE radus > "
             "2)",
             "radus", Kind::kColumn, "radius", "The columns of the tables planets and stars"},
        Case{"correlated",
             "SELECT name FROM stars s WHERE EXISTS (SELECT 1 FROM planets p WHERE "
             "p.starid = s.strid)",
             "s.strid", Kind::kColumnOfTable, "s.starid",
             "s (for stars) has no column named strid."},
        Case{"from_subquery", "SELECT nme FROM (SELECT name, class FROM stars)", "nme",
             Kind::kColumn, "name", "The columns of a subquery, nearest first: name and class."},
        Case{"other_part_has_it", "SELECT (SELECT radius FROM planets LIMIT 1), radius FROM stars",
             "radius", Kind::kColumn, "",
             "No table that this part of the statement reads has a column named radius."},
        Case{"from_subquery_sees_nothing_around",
             "SELECT * FROM stars s, (SELECT s.name FROM planets)", "s.name", Kind::kTableNotRead,
             "name",
             "s is the name another part of the statement gives stars, and this part cannot see "
             "it: name a column of planets.",
             "", "stars"},
        Case{"same_name_qualified_elsewhere",
             "SELECT (SELECT misspelt.nmae FROM misspelt), nmae FROM stars", "nmae", Kind::kColumn,
             "name", "The columns of stars, nearest first: name,",
             "CREATE TABLE misspelt (nmae TEXT)"},
        Case{"compound", "SELECT name FROM stars UNION SELECT nmae FROM planets", "nmae",
             Kind::kColumn, "name", "The columns of planets, nearest first: name,"},
        // Statements that write.
        Case{"update_set", "UPDATE stars SET class = 1, nmae = 'Sol' WHERE starid = 1", "nmae",
             Kind::kWrittenColumn, "name", "Table stars has no column named nmae."},
        // Only the table an UPDATE writes has the columns SET can name.
        Case{"update_from_set_target",
             "UPDATE stars SET radus = 0 FROM planets WHERE planets.starid = stars.starid", "radus",
             Kind::kWrittenColumn, "",
             "Table stars has no column named radus. Its columns, nearest first: name, class, "
             "starid and x."},
        Case{"update_set_column_of_a_joined_table",
             "UPDATE stars SET radius = 0 FROM planets WHERE planets.starid = stars.starid",
             "radius", Kind::kWrittenColumn, "",
             "Table stars has no column named radius. Its columns, nearest first:"},
        Case{"update_value", "UPDATE planets SET radius = radus + 1", "radus", Kind::kColumn,
             "radius", "The columns of planets, nearest first: radius,"},
        Case{"insert_columns", "INSERT INTO stars (starid, nmae) VALUES (9, 'Deneb')", "nmae",
             Kind::kWrittenColumn, "name",
             "Table stars has no column named nmae. Its columns, nearest first: name,"},
        Case{"insert_select",
             "INSERT INTO moons (moonid, planetid, name) SELECT starid, starid, nmae FROM stars",
             "nmae", Kind::kColumn, "name", "The columns of stars, nearest first: name,"},
        Case{"delete_where", "DELETE FROM moons WHERE planetd = 3", "planetd", Kind::kColumn,
             "planetid", "The columns of moons"},
        // Views and common table expressions.
        Case{"view", "SELECT nmae FROM bright", "nmae", Kind::kColumn, "name",
             "The columns of bright, nearest first: name and starid."},
        Case{"cte",
             "WITH near AS (SELECT starid, name FROM stars WHERE x < 1) SELECT nmae FROM "
             "near",
             "nmae", Kind::kColumn, "name", "The columns of near, nearest first: name and starid."},
        Case{"cte_outside_from",
             "WITH near AS (SELECT starid FROM stars) SELECT near.starid "
             "FROM planets",
             "near.starid", Kind::kTableNotRead, "starid",
             "near is not in this statement's FROM: join it, or name a column of planets."},
        Case{"cte_typo", "WITH near AS (SELECT starid FROM stars) SELECT * FROM nera", "nera",
             Kind::kTable, "near", "There is no table or view named nera."},
        Case{"cte_out_of_reach",
             "SELECT * FROM (WITH near AS (SELECT 1 AS a) SELECT a FROM near), nera", "nera",
             Kind::kTable, "", "There is no table or view named nera."},
        Case{"broken_view", "SELECT * FROM broken", "", Kind::kColumn, "",
             "The statement does not name a itself: a view or trigger that it uses does"},
        // Tables.
        Case{"table_typo", "SELECT * FROM plantes", "plantes", Kind::kTable, "planets",
             "There is no table or view named plantes."},
        Case{"table_typo_qualifying", "SELECT plantes.name FROM plantes", "plantes", Kind::kTable,
             "planets", "The database has"},
        Case{"table_far_from_any", "SELECT * FROM expedition", "expedition", Kind::kTable, "",
             "There is no table or view named expedition."},
        // Quotes, spaces, keywords and letters beyond ASCII.
        Case{"column_with_space", "SELECT [grain sise] FROM \"star dust\"", "[grain sise]",
             Kind::kColumn, "\"grain size\"",
             "The columns of star dust, nearest first: grain size"},
        Case{"table_with_space", "SELECT \"star dust\".grain_size FROM \"star dust\"",
             "\"star dust\".grain_size", Kind::kColumnOfTable, "\"star dust\".\"grain size\"",
             "Table star dust has no column named grain_size."},
        Case{"keyword_table", "SELECT * FROM ordr", "ordr", Kind::kTable, "\"order\"",
             "There is no table or view named ordr."},
        Case{"keyword_column", "SELECT [grop] FROM \"order\"", "[grop]", Kind::kColumn, "\"group\"",
             "The columns of order"},
        Case{"keyword_qualifier", "SELECT \"order\".grp FROM \"order\"", "\"order\".grp",
             Kind::kColumnOfTable, "\"order\".\"group\"", "Table order has no column named grp."},
        Case{"non_ascii_column", "SELECT eclat FROM étoiles", "eclat", Kind::kColumn, "éclat",
             "The columns of étoiles, nearest first: éclat"},
        Case{"non_ascii_table", "SELECT * FROM etoiles", "etoiles", Kind::kTable, "étoiles",
             "There is no table or view named etoiles."},
        // A TEMP table that hides the database's own.
        Case{"temp_shadow", "SELECT name FROM planets", "name", Kind::kColumn, "",
             "The columns of planets, nearest first: starid, moniker and planetid. bright, "
             "moons and stars have a column named name: JOIN one of them to use it. Here planets "
             "is a TEMP table, which hides the database's own planets; that one has a column "
             "named name: write main.planets to read it.",
             "CREATE TEMP TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER, "
             "moniker TEXT)"},
        Case{"temp_shadow_main_named", "SELECT planets.nmae FROM main.planets", "planets.nmae",
             Kind::kColumnOfTable, "planets.name", "Table planets has no column named nmae.",
             "CREATE TEMP TABLE planets (planetid INTEGER PRIMARY KEY, moniker TEXT)"}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Many tables with the column: twenty are named, and the rest said to be.
TEST(MissingNames, ManyTablesWithTheColumn) {
    const support::Db db = support::OpenMemory();
    Exec(db.get(), kGalaxy);
    // 25 tables are more than the 20 a hint names. The expected text starts after the list of
    // names, so the case does not fix which twenty are chosen.
    for (int i = 0; i < 25; ++i)
        Exec(db.get(), "CREATE TABLE log" + std::to_string(i) + " (remark)");
    CheckHint(db.get(),
              Case{"many", "SELECT remark FROM stars", "remark", Kind::kColumn, "",
                   ", and more, have a column named remark: JOIN one of them to use it."});
}

// A statement of 1 MB: the hint still offers only what mends.
TEST(MissingNames, InAStatementOfOneMegabyte) {
    const support::Db db = support::OpenMemory();
    Exec(db.get(), kGalaxy);
    // The slip stands once, near the start, and the rest is a valid list that only adds length.
    // Each pass adds 5 bytes until the text reaches 1048576, about 209,700 passes, and the bracket
    // added afterwards completes the statement.
    std::string statement = "SELECT nmae FROM stars WHERE name NOT IN ('a'";
    while (statement.size() < (1u << 20)) statement += ", 'a'";
    statement += ")";
    // The case only points into `statement`, which lives until the end of the test and is not
    // changed after this.
    CheckHint(db.get(), Case{"long", statement.c_str(), "nmae", Kind::kColumn, "name",
                             "No table of the statement has a column named nmae."});
}

}  // namespace

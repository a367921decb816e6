// The hints in plain words under the engine's errors: each error kind made
// by a real statement on a small galaxy, its hint read from the page.
#include "query/error_hints.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "query/query_runner.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace {

using support::Exec;

// The cases lean on these rows and rules: Sol holds starid 1 and its name is UNIQUE, class must
// lie between -3 and 10, and planets has three columns. Both tables have name and starid, which is
// what makes a bare name ambiguous in a join. A change here can change the error or the list of
// names a case expects.
constexpr const char* kGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, class INTEGER "
    "CHECK (class BETWEEN -3 AND 10), x REAL);"
    "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER REFERENCES stars, "
    "name TEXT);"
    "INSERT INTO stars VALUES (1, 'Sol', 4, 0.5), (2, 'Vega', 1, 2.0);"
    "INSERT INTO planets VALUES (1, 1, 'Earth');";

// A statement that interrupts the running one from inside it, as Esc does
// from the window's thread.
void Halt(sqlite3_context* context, int, sqlite3_value**) {
    // The interrupt only marks the connection; the engine notices it later, while the statement
    // runs. The function therefore still returns normally and sets a result.
    sqlite3_interrupt(sqlite3_context_db_handle(context));
    sqlite3_result_int(context, 1);
}

// One statement that fails, the error it must give and the hint that must stand on the page with
// it.
struct HintCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores. The names locked and read_only also choose a special setup in the test body, so
    // renaming either of them here alone would drop that setup.
    const char* name;
    // May hold several statements, as in "BEGIN; BEGIN", where the first succeeds and the second
    // gives the error.
    const char* sql;
    const char* error;  // the engine's text, as the page shows it
    // Each piece must be found somewhere on the page. A piece can also show that nothing follows:
    // the one for expedition ends in "stars.<br>", so a "Did you mean" after the list of tables
    // would fail it.
    std::vector<std::string> hint;
};

class ErrorHints : public testing::TestWithParam<HintCase> {};

// Each case builds a fresh galaxy in a file, runs its statement through RunQuery and reads the
// page. A file is needed rather than memory, because two cases open the same database on a second
// connection.
TEST_P(ErrorHints, ExplainTheError) {
    const HintCase& c = GetParam();
    support::TempDir dir;
    const std::string file = dir / "galaxy.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    support::Db db(raw);
    Exec(db.get(), kGalaxy);
    // Below the 5000000 bytes that the too_big case asks for, and the number its hint must quote.
    // The limit belongs to this connection alone.
    sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, 4000000);
    // Registered without SQLITE_DETERMINISTIC, so the engine may not work out halt() once and
    // reuse the value.
    sqlite3_create_function(db.get(), "halt", 0, SQLITE_UTF8, nullptr, &Halt, nullptr, nullptr);
    // Another program that holds the file for writing.
    sqlite3* other = nullptr;
    // The name is a char pointer; the std::string makes this compare the text rather than the
    // addresses.
    if (std::string(c.name) == "locked") {
        sqlite3_open(file.c_str(), &other);
        // The transaction is left open on purpose: its lock must last while the case's statement
        // runs on the first connection.
        Exec(other, "BEGIN EXCLUSIVE");
    }
    // The file opened read-only.
    support::Db readOnly;
    // The galaxy was made through the writable connection above, since a read-only one could not
    // create it.
    if (std::string(c.name) == "read_only") {
        sqlite3* ro = nullptr;
        sqlite3_open_v2(file.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr);
        readOnly.reset(ro);
    }
    ResultTable table;
    // readOnly is empty except in its own case, so the other statements run on the connection that
    // has the limit and halt().
    const QueryOutcome outcome = RunQuery(readOnly ? readOnly.get() : db.get(), c.sql, table);
    // Closing rolls back the open transaction and frees the lock. It comes before the checks and
    // must stay after the run, or the DELETE would find no lock.
    if (other) sqlite3_close(other);
    EXPECT_FALSE(outcome.succeeded);
    // With the tags on both sides the whole error must match, not just a part of it.
    const std::string error = std::string("<font color=red>") + c.error + "</font>";
    EXPECT_NE(outcome.page.find(error), std::string::npos) << outcome.page;
    for (const std::string& part : c.hint)
        EXPECT_NE(outcome.page.find(part), std::string::npos) << part << "\n" << outcome.page;
}

// Some errors depend on details of their statement. In syntax_error, class is read as another name
// for the column, so the comma passes and FROM is the first word refused. The check case sets
// class to 40, above the 10 allowed. The foreign_key case turns enforcement on first, since SQLite
// leaves it off by default, and then names star 77, which is not there. The last argument names
// each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorHints,
    testing::Values(
        HintCase{"no_such_table",
                 "SELECT * FROM star",
                 "no such table: star",
                 {"There is no table or view named star. The database has planets and stars. "
                  "Did you mean stars?"}},
        HintCase{"no_such_table_far_from_any",
                 "SELECT * FROM expedition",
                 "no such table: expedition",
                 // No name near enough to offer.
                 {"There is no table or view named expedition. The database has planets and "
                  "stars.<br>"}},
        HintCase{"no_such_column",
                 "SELECT nmae FROM stars",
                 "no such column: nmae",
                 {"The columns of stars, nearest first: name, class, x and starid. Did you mean "
                  "name?",
                  "a bare word is read as a column"}},
        HintCase{"no_such_column_of_a_join",
                 "SELECT planets.nme FROM stars JOIN planets USING (starid)",
                 "no such column: planets.nme",
                 // Only planets' columns can follow "planets.", and a bare name
                 // would be ambiguous in this join.
                 {"Table planets has no column named nme. Its columns, nearest first: name,",
                  "Did you mean planets.name?"}},
        HintCase{"no_such_column_without_from",
                 "SELECT nmae",
                 "no such column: nmae",
                 {"The statement names no table of this database"}},
        HintCase{"aggregate_in_where",
                 "SELECT class FROM stars WHERE count(*) > 1 GROUP BY class",
                 "misuse of aggregate: count()",
                 {"cannot stand where rows are looked at one by one: in WHERE",
                  "write the condition in HAVING, after GROUP BY"}},
        HintCase{"nested_aggregate",
                 "SELECT sum(count(*)) FROM stars",
                 "misuse of aggregate function count()",
                 {"inside another aggregate"}},
        HintCase{"syntax_error",
                 "SELECT name class, FROM stars",
                 "near \"FROM\": syntax error",
                 {"<u>FROM</u>",
                  "a comma missing between two columns or values, or one too many "
                  "before FROM"}},
        HintCase{"keyword_as_name",
                 "SELECT order FROM stars",
                 "near \"order\": syntax error",
                 {"a keyword such as order or group used as a name"}},
        HintCase{"quote_not_closed",
                 "SELECT * FROM stars WHERE name = 'Sol",
                 "unrecognized token: \"'Sol\"",
                 {"a quote that is not closed", "<u>'Sol</u>"}},
        HintCase{"incomplete",
                 "SELECT * FROM stars WHERE (class = 1",
                 "incomplete input",
                 {"a bracket or a quote is not closed", "the text ends here"}},
        HintCase{"unique",
                 "INSERT INTO stars (starid, name) VALUES (3, 'Sol')",
                 "UNIQUE constraint failed: stars.name",
                 {"Table stars allows each value of name only once"}},
        HintCase{"primary_key",
                 "INSERT INTO stars (starid, name) VALUES (1, 'Deneb')",
                 "UNIQUE constraint failed: stars.starid",
                 {"Table stars allows each value of starid only once"}},
        HintCase{"not_null",
                 "INSERT INTO stars (starid, class) VALUES (9, 2)",
                 "NOT NULL constraint failed: stars.name",
                 {"Column name of table stars must always hold a value"}},
        HintCase{"check",
                 "UPDATE stars SET class = 40",
                 "CHECK constraint failed: class BETWEEN -3 AND 10",
                 {"(its CHECK class BETWEEN -3 AND 10) must hold for every row"}},
        HintCase{"foreign_key",
                 "PRAGMA foreign_keys = ON; INSERT INTO planets VALUES (2, 77, 'Nowhere')",
                 "FOREIGN KEY constraint failed",
                 {"refer to a row of another table that is not there"}},
        HintCase{"commit_without_begin",
                 "COMMIT",
                 "cannot commit - no transaction is active",
                 {"No transaction is open, so there is nothing to commit or roll back"}},
        HintCase{"rollback_without_begin",
                 "ROLLBACK",
                 "cannot rollback - no transaction is active",
                 {"No transaction is open"}},
        HintCase{"begin_twice",
                 "BEGIN; BEGIN",
                 "cannot start a transaction within a transaction",
                 {"A transaction is open already"}},
        HintCase{"locked",
                 "DELETE FROM stars",
                 "database is locked",
                 {"Another program is using the database file just now"}},
        HintCase{"interrupted",
                 "SELECT halt() FROM stars",
                 "interrupted",
                 {"The statement was stopped before its end."}},
        HintCase{"too_big",
                 "SELECT zeroblob(5000000)",
                 "string or blob too big",
                 {"past the largest one this program keeps (4000000 bytes)"}},
        HintCase{"already_exists",
                 "CREATE TABLE stars (a)",
                 "table stars already exists",
                 {"The name is taken"}},
        HintCase{"no_such_function",
                 "SELECT cout(*) FROM stars",
                 "no such function: cout",
                 {"SQLite has no function named cout", "Did you mean count?"}},
        HintCase{"values_for_columns",
                 "INSERT INTO planets VALUES (2, 1)",
                 "table planets has 3 columns but 2 values were supplied",
                 {"give one value for each column"}},
        HintCase{"named_values_for_columns",
                 "INSERT INTO planets (planetid, name) VALUES (2)",
                 "1 values for 2 columns",
                 {"give one value for each column"}},
        HintCase{"ambiguous",
                 "SELECT name FROM stars JOIN planets USING (starid)",
                 "ambiguous column name: name",
                 {"More than one table of the statement has a column name"}},
        HintCase{"datatype_mismatch",
                 "INSERT INTO stars (starid, name) VALUES ('first', 'Deneb')",
                 "datatype mismatch",
                 {"a whole number for an INTEGER PRIMARY KEY column"}},
        HintCase{"sub_select",
                 "SELECT * FROM stars WHERE starid IN (SELECT starid, name FROM planets)",
                 "sub-select returns 2 columns - expected 1",
                 {"must return one column"}},
        HintCase{"union_columns",
                 "SELECT name FROM stars UNION SELECT name, starid FROM planets",
                 "SELECTs to the left and right of UNION do not have the same number of result "
                 "columns",
                 {"must each return the same number of columns"}},
        HintCase{"read_only",
                 "DELETE FROM planets",
                 "attempt to write a readonly database",
                 {"The database file cannot be written"}}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

// The stop function says yes each time it is asked, so the count towards 50000000 ends early and
// the outcome is marked as stopped. The interrupted case above ends from inside the engine
// instead, without a stop function, and does get the hint.
TEST(ErrorHints, TheLearnersOwnStopNeedsNoHint) {
    const support::Db db = support::OpenMemory();
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(),
                                          "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 "
                                          "FROM c WHERE x<50000000) SELECT count(*) FROM c",
                                          table, [] { return true; });
    EXPECT_TRUE(outcome.stopped);
    // These words are part of the hint that the interrupted case expects. If that hint is
    // reworded, change them here too, or this check would pass without testing anything.
    EXPECT_EQ(outcome.page.find("stopped before its end"), std::string::npos) << outcome.page;
}

// An empty answer means that no name is near enough to offer. Case does not count, as STARS shows,
// and highlight still finds hilight at two edits, the g and h left out. A short word such as x
// gets no offer, being far from each name in the list.
TEST(ErrorHints, NearestNames) {
    const std::vector<std::string> names = {"stars", "planets", "moons", "hilight"};
    const struct {
        const char* name;
        const char* nearest;
    } cases[] = {
        {"star", "stars"}, {"STARS", "stars"},       {"plnaets", "planets"},
        {"moon", "moons"}, {"highlight", "hilight"}, {"expedition", ""},
        {"x", ""},         {"galaxy", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NearestName(c.name, names), c.nearest) << c.name;
    // Two neighbouring letters swapped count as one edit; with only replacing, adding and removing
    // letters this would be 2.
    EXPECT_EQ(EditDistance("nmae", "name"), 1);
    // From an empty word, each letter of the other is one addition.
    EXPECT_EQ(EditDistance("", "abc"), 3);
    // k becomes s, e becomes i, and a g is added: three edits.
    EXPECT_EQ(EditDistance("kitten", "sitting"), 3);
}

}  // namespace

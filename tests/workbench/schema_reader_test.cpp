// Reading the schema for the schema page: what each kind of object shows,
// names that need quoting, a big schema, dropped objects, and the bounds on
// counting rows.
#include "workbench/schema_reader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using support::Exec;

namespace {

// Runs ReadSchema over small in-memory SQLite databases and checks the list of objects it returns,
// along with the labels and quoted names made from that list. A test that needs a database fills
// it with one SQL script, reads the schema, then picks objects out by kind, name and database. The
// pointer handed back here points into the schema's own vector, so the Schema must outlive it and
// stay unchanged, and it is null when nothing matches. Several tests depend on that null to show
// that an object is absent. A schema is a snapshot, so a test that alters the database reads it
// again afterwards.
const SchemaObject* Find(const Schema& schema, SchemaKind kind, const std::string& name,
                         const std::string& database = "main") {
    for (const SchemaObject& object : schema.objects) {
        if (object.kind == kind && object.name == name && object.database == database) {
            return &object;
        }
    }
    return nullptr;
}

// Keeps the order of the object's columns, so comparing the result with a list checks column order
// and label text in one go.
std::vector<std::string> ColumnLabels(const SchemaObject& object) {
    std::vector<std::string> labels;
    for (const SchemaColumn& column : object.columns) labels.push_back(ColumnLabel(column));
    return labels;
}

// A value of the first row and column of `sql`, as text; the engine's message
// when it fails.
std::string FirstValue(sqlite3* db, const std::string& sql) {
    // Stays null when the prepare fails, so the early return has nothing to finalize.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return std::string("error: ") + sqlite3_errmsg(db);
    }
    // Remains the answer when the step gives anything but a row, so an empty result can be told
    // from an SQL NULL, which comes back as "NULL".
    std::string value = "no row";
    if (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite owns this text and frees it at finalize, so it is copied into the string first. A
        // null pointer stands for an SQL NULL and must not reach the string's assignment.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        value = text ? text : "NULL";
    }
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

TEST(SchemaReader, ShowsEveryKindOfObjectWithColumnsCountsAndTemp) {
    support::Db db = support::OpenMemory();
    // The rows go in before the trigger exists, so it never fires here. The three stars get the
    // ids 1, 2 and 3, and the one planet refers to star 1.
    Exec(db.get(),
         "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
         "class INTEGER DEFAULT 0, x REAL);"
         "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, "
         "starid INTEGER REFERENCES stars(starid), radius REAL, UNIQUE (planetid, radius));"
         "INSERT INTO stars (name, x) VALUES ('a', 1), ('b', 2), ('c', 3);"
         "INSERT INTO planets (starid, radius) VALUES (1, 50);"
         "CREATE VIEW bright AS SELECT name, x * 2 AS glow FROM stars;"
         "CREATE INDEX planets_radius ON planets (radius, starid);"
         "CREATE TRIGGER log AFTER INSERT ON stars BEGIN SELECT 1; END;"
         "CREATE TEMP TABLE scratch (note TEXT);"
         "INSERT INTO scratch VALUES ('x'), ('y');");
    const Schema schema = ReadSchema(db.get());
    EXPECT_EQ(schema.error, "");

    const SchemaObject* stars = Find(schema, SchemaKind::Table, "stars");
    ASSERT_NE(stars, nullptr);
    // UNIQUE belongs to the label of name because the constraint covers that column alone. The
    // foreign key, the default and the key each have to show up in the text as well.
    EXPECT_EQ(ColumnLabels(*stars),
              (std::vector<std::string>{"starid INTEGER PRIMARY KEY", "name TEXT NOT NULL UNIQUE",
                                        "class INTEGER DEFAULT 0", "x REAL"}));
    EXPECT_EQ(ObjectLabel(*stars), "stars - 3 rows");

    const SchemaObject* planets = Find(schema, SchemaKind::Table, "planets");
    ASSERT_NE(planets, nullptr);
    // A UNIQUE over two columns makes neither of them unique alone.
    EXPECT_EQ(ColumnLabels(*planets),
              (std::vector<std::string>{"planetid INTEGER PRIMARY KEY",
                                        "starid INTEGER REFERENCES stars(starid)", "radius REAL"}));
    // A single row takes the singular, where three gave "3 rows".
    EXPECT_EQ(ObjectLabel(*planets), "planets - 1 row");

    const SchemaObject* view = Find(schema, SchemaKind::View, "bright");
    ASSERT_NE(view, nullptr);
    // An assertion rather than an expectation, because the next lines index both columns.
    ASSERT_EQ(view->columns.size(), 2u);
    EXPECT_EQ(view->columns[0].name, "name");
    EXPECT_EQ(view->columns[1].name, "glow");
    // A view's label is its bare name, with no row count, although this view would yield three
    // rows.
    EXPECT_EQ(ObjectLabel(*view), "bright");

    const SchemaObject* index = Find(schema, SchemaKind::Index, "planets_radius");
    ASSERT_NE(index, nullptr);
    // The columns stand in the order of the index, radius before starid, which is the reverse of
    // their order in the table.
    EXPECT_EQ(ObjectLabel(*index), "planets_radius on planets(radius, starid)");

    const SchemaObject* trigger = Find(schema, SchemaKind::Trigger, "log");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(ObjectLabel(*trigger), "log on stars");

    // TEMP objects are filed under the database "temp", so the default "main" would miss this one.
    // The last check of the test makes sure it isn't listed in both.
    const SchemaObject* scratch = Find(schema, SchemaKind::Table, "scratch", "temp");
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(scratch->IsTemp());
    EXPECT_EQ(ObjectLabel(*scratch), "scratch (TEMP) - 2 rows");
    EXPECT_EQ(Find(schema, SchemaKind::Table, "scratch", "main"), nullptr);
}

TEST(SchemaReader, NamesWithQuotesSpacesAndLettersBeyondAsciiAreReadAndCounted) {
    support::Db db = support::OpenMemory();
    // The literal is split before "ble" because a hex escape takes in every hex digit that
    // follows. Unsplit, the b would join \xa4 and make an escape too large for a char. The e after
    // \x9f is split off for the same reason.
    const std::string table =
        "it's a \"odd\" t\xc3\xa4"
        "ble";
    // Inside a quoted SQL name a double quote is written twice, so this creates the very name held
    // in `table`. The brackets are SQLite's other way to quote, needed here because select is a
    // keyword.
    Exec(db.get(),
         "CREATE TABLE \"it's a \"\"odd\"\" t\xc3\xa4"
         "ble\" (\"gr\xc3\xb6\xc3\x9f"
         "e\" REAL, "
         "\"two words\" TEXT, [select] INT);"
         "INSERT INTO \"it's a \"\"odd\"\" t\xc3\xa4"
         "ble\" VALUES (1, 'a', 2), (3, 'b', 4);");
    const Schema schema = ReadSchema(db.get());
    const SchemaObject* object = Find(schema, SchemaKind::Table, table);
    ASSERT_NE(object, nullptr) << schema.error;
    EXPECT_EQ(object->rows, (RowCount{RowCount::State::Counted, 2}));
    ASSERT_EQ(object->columns.size(), 3u);
    // The reader gives names bare, without the quotes or brackets of the CREATE statement.
    EXPECT_EQ(object->columns[0].name,
              "gr\xc3\xb6\xc3\x9f"
              "e");
    EXPECT_EQ(object->columns[1].name, "two words");
    EXPECT_EQ(object->columns[2].name, "select");
    // The names as the page puts them into the editor make a query that runs.
    const std::string sql = "SELECT sum(" + SqlName(object->columns[0].name) + ") + count(" +
                            SqlName(object->columns[1].name) + ") + sum(" +
                            SqlName(object->columns[2].name) + ") FROM " + SqlName(object->name);
    // The sum of the first column is 1 + 3 = 4.0, the count of the second is 2 and the sum of the
    // third is 2 + 4 = 6. The first column is REAL, which makes the total 12.0 rather than 12.
    EXPECT_EQ(FirstValue(db.get(), sql), "12.0") << sql;
}

// A name stays as it is when it is made of letters, underscores and letters beyond ASCII, and
// isn't a keyword in either case. Otherwise it is wrapped in double quotes with inner ones
// doubled, so a"b becomes "a""b". The empty name becomes a bare pair of quotes.
TEST(SchemaReader, SqlNameQuotesWhatIsNoPlainWord) {
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"stars", "stars"},
        {"planet_count", "planet_count"},
        {"\xc3\xa9toile", "\xc3\xa9toile"},
        {"select", "\"select\""},
        {"ORDER", "\"ORDER\""},
        {"two words", "\"two words\""},
        {"a\"b", "\"a\"\"b\""},
        {"1st", "\"1st\""},
        {"a-b", "\"a-b\""},
        {"", "\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(SqlName(c.name), c.typed) << c.name;
}

TEST(SchemaReader, FiveHundredTablesOfFiftyColumnsAreAllThere) {
    support::Db db = support::OpenMemory();
    // One transaction around the whole script saves a commit for each of the 500 tables.
    std::string sql = "BEGIN;";
    for (int t = 0; t < 500; ++t) {
        sql += "CREATE TABLE t" + std::to_string(t) + " (";
        for (int c = 0; c < 50; ++c) {
            // Even columns are INTEGER NOT NULL and odd ones TEXT, which is why c48 and c49 have
            // different labels at the end. The first column goes without a leading comma.
            sql += (c ? ", c" : "c") + std::to_string(c) + (c % 2 ? " TEXT" : " INTEGER NOT NULL");
        }
        sql += ");";
    }
    // The insert has to name all 25 even columns, since they are NOT NULL without a default. The
    // odd ones are left out and become NULL.
    sql +=
        "INSERT INTO t499 (c0, c2, c4, c6, c8, c10, c12, c14, c16, c18, c20, c22, c24, c26, "
        "c28, c30, c32, c34, c36, c38, c40, c42, c44, c46, c48) VALUES "
        "(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0);COMMIT;";
    Exec(db.get(), sql);
    const Schema schema = ReadSchema(db.get());
    // Exactly 500, so the engine's own schema table must not be listed as an object.
    ASSERT_EQ(schema.objects.size(), 500u);
    for (const SchemaObject& object : schema.objects) {
        ASSERT_EQ(object.columns.size(), 50u) << object.name;
        // The other 499 tables are empty, and an empty table must still come out as counted, with
        // the limits used when none are passed.
        EXPECT_EQ(object.rows.state, RowCount::State::Counted) << object.name;
    }
    const SchemaObject* last = Find(schema, SchemaKind::Table, "t499");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->rows.rows, 1);
    EXPECT_EQ(ColumnLabel(last->columns[48]), "c48 INTEGER NOT NULL");
    EXPECT_EQ(ColumnLabel(last->columns[49]), "c49 TEXT");
}

TEST(SchemaReader, ADroppedTableLeavesTheListAndBreaksTheViewOnIt) {
    support::Db db = support::OpenMemory();
    Exec(db.get(),
         "CREATE TABLE expedition (starid INTEGER, note TEXT);"
         "CREATE VIEW notes AS SELECT note FROM expedition;"
         "CREATE TEMP VIEW kept AS SELECT starid FROM main.expedition;"
         "CREATE INDEX by_star ON expedition (starid);");
    // Read once while it works: the engine keeps the TEMP view's columns.
    const Schema before = ReadSchema(db.get());
    ASSERT_NE(Find(before, SchemaKind::Table, "expedition"), nullptr);
    // The baseline for the check after the drop: the TEMP view has its one column, starid, while
    // the table exists.
    ASSERT_EQ(Find(before, SchemaKind::View, "kept", "temp")->columns.size(), 1u);
    Exec(db.get(), "DROP TABLE expedition");
    const Schema schema = ReadSchema(db.get());
    EXPECT_EQ(Find(schema, SchemaKind::Table, "expedition"), nullptr);
    // The index went with its table.
    EXPECT_EQ(Find(schema, SchemaKind::Index, "by_star"), nullptr);
    // SQLite drops a table's indexes with it but leaves the views that read from it, so the view
    // must stay in the list and carry the reason it no longer works.
    const SchemaObject* view = Find(schema, SchemaKind::View, "notes");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->columns.empty());
    EXPECT_NE(view->problem.find("expedition"), std::string::npos) << view->problem;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the engine's wording after it open.
    EXPECT_EQ(ObjectLabel(*view).rfind("notes - broken: ", 0), 0u) << ObjectLabel(*view);
    const SchemaObject* kept = Find(schema, SchemaKind::View, "kept", "temp");
    ASSERT_NE(kept, nullptr);
    // The engine may still remember starid from the first read. A reader content with that would
    // show a working view here.
    EXPECT_TRUE(kept->columns.empty());
    // The message has the database in it because the view itself names main.expedition.
    EXPECT_EQ(ObjectLabel(*kept), "kept (TEMP) - broken: no such table: main.expedition");
}

TEST(SchemaReader, RowCountsStopAtTheirBoundAndTheBudget) {
    support::Db db = support::OpenMemory();
    // The recursion starts at 1 and adds one while n is below 200000, so big gets exactly 200000
    // rows.
    Exec(db.get(),
         "CREATE TABLE small (n);"
         "INSERT INTO small VALUES (1), (2), (3);"
         "CREATE TABLE big (n);"
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 200000) "
         "INSERT INTO big SELECT n FROM r;");
    // The first limit is the number of rows a table is counted to, the second the steps that all
    // counts share. With 1000 as the first, big is reported as Many with 1000, the bound and not
    // its size. With 20000 steps the count of 200000 rows can't finish and its number is 0, yet
    // small must still get its 3.
    const struct {
        const char* what;
        SchemaLimits limits;
        RowCount big;
        RowCount small;
    } cases[] = {
        {"within every bound",
         SchemaLimits{1000000, 50000000, 10000},
         {RowCount::State::Counted, 200000},
         {RowCount::State::Counted, 3}},
        {"past the rows a table is counted to",
         SchemaLimits{1000, 50000000, 10000},
         {RowCount::State::Many, 1000},
         {RowCount::State::Counted, 3}},
        {"past the steps of all counts",
         SchemaLimits{1000000, 20000, 10000},
         {RowCount::State::NotCounted, 0},
         {RowCount::State::Counted, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Schema schema = ReadSchema(db.get(), c.limits);
        const SchemaObject* big = Find(schema, SchemaKind::Table, "big");
        const SchemaObject* small = Find(schema, SchemaKind::Table, "small");
        ASSERT_NE(big, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(big->rows, c.big) << RowCountText(big->rows);
        EXPECT_EQ(small->rows, c.small) << RowCountText(small->rows);
    }
    EXPECT_EQ(RowCountText({RowCount::State::Many, 1000}), "more than 1000 rows");
    EXPECT_EQ(RowCountText({RowCount::State::NotCounted, 0}), "rows not counted");
}

// The read happens inside an open transaction, as it may when the user has typed BEGIN. The
// closing query of 300000 rows runs long enough for a leftover progress handler to be called.
TEST(SchemaReader, ReadingLeavesTheTransactionAndTheChangeCountsAlone) {
    support::Db db = support::OpenMemory();
    Exec(db.get(), "CREATE TABLE t (n); BEGIN; INSERT INTO t VALUES (1), (2);");
    // The values are taken after the insert and before the read, so any write made by the reader
    // on this connection would show as a difference.
    const int changes = sqlite3_changes(db.get());
    const int total = sqlite3_total_changes(db.get());
    const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db.get());
    const Schema schema = ReadSchema(db.get());
    ASSERT_NE(Find(schema, SchemaKind::Table, "t"), nullptr);
    // The two rows aren't committed yet, but the connection that wrote them sees them, so they
    // count.
    EXPECT_EQ(Find(schema, SchemaKind::Table, "t")->rows.rows, 2);
    // Zero means that a transaction is open. A commit or rollback during the read would have
    // turned autocommit back on.
    EXPECT_EQ(sqlite3_get_autocommit(db.get()), 0);
    EXPECT_EQ(sqlite3_changes(db.get()), changes);
    EXPECT_EQ(sqlite3_total_changes(db.get()), total);
    EXPECT_EQ(sqlite3_last_insert_rowid(db.get()), rowid);
    // The progress handler that bounded the counts is gone again.
    Exec(db.get(),
         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
         "WHERE n < 300000) SELECT count(*) FROM r");
}

TEST(SchemaReader, NoConnectionIsAnEmptySchemaWithAWord) {
    const Schema schema = ReadSchema(nullptr);
    EXPECT_TRUE(schema.objects.empty());
    // Only the presence of a message is fixed here, not its wording.
    EXPECT_FALSE(schema.error.empty());
}

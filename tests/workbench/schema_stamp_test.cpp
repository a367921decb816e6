// When the schema page and the completion names are read again: after every
// run that could have changed what they show, and never after one that could
// not. Each case compares the stamp's answer with what a fresh read shows.
#include "workbench/schema_stamp.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/test_support.h"
#include "workbench/schema_reader.h"
#include "workbench/sql_words.h"

namespace {

bool SameWords(const SchemaWords& a, const SchemaWords& b) {
    if (a.tables.size() != b.tables.size()) return false;
    for (std::size_t i = 0; i < a.tables.size(); ++i) {
        if (a.tables[i].name != b.tables[i].name || a.tables[i].columns != b.tables[i].columns)
            return false;
    }
    return true;
}

}  // namespace

TEST(SchemaStamp, MovesWithEveryRunThatChangesWhatThePageShows) {
    struct Case {
        const char* what;
        const char* before;  // a run before the page is read
        const char* run;     // the run after it
        bool other;          // `run` is another program's, on the file
        bool rowsMove;       // a page that must be read again
        bool namesMove;      // names that must be read again
    };
    const Case cases[] = {
        {"a SELECT", "", "SELECT count(*) FROM stars", false, false, false},
        {"EXPLAIN of an UPDATE", "", "EXPLAIN UPDATE stars SET x = 0", false, false, false},
        {"a failing SELECT", "", "SELECT nothing FROM stars", false, false, false},
        {"BEGIN alone", "", "BEGIN", false, false, false},
        {"an UPDATE matching nothing", "", "UPDATE stars SET x = 0 WHERE 0", false, false, false},
        {"an INSERT", "", "INSERT INTO stars VALUES (9, 9)", false, true, false},
        {"a DELETE", "", "DELETE FROM stars", false, true, false},
        {"a trigger that writes stars",
         "CREATE TABLE notes(t); CREATE TRIGGER n AFTER INSERT ON notes BEGIN "
         "INSERT INTO stars VALUES (new.rowid + 100, 0); END",
         "INSERT INTO notes VALUES ('x')", false, true, false},
        {"a failing statement after an INSERT", "",
         "INSERT INTO stars VALUES (7, 7); INSERT INTO stars VALUES (7, 7)", false, true, false},
        {"ROLLBACK of an earlier run's INSERT", "BEGIN; INSERT INTO stars VALUES (8, 8)",
         "ROLLBACK", false, true, false},
        {"ROLLBACK TO a savepoint of an earlier run",
         "BEGIN; SAVEPOINT s; INSERT INTO stars VALUES (8, 8)", "ROLLBACK TO s", false, true,
         false},
        {"CREATE TABLE", "", "CREATE TABLE mine(a, b)", false, true, true},
        {"a TEMP table", "", "CREATE TEMP TABLE mine(a)", false, true, true},
        {"DROP of hilight and a view in its place", "",
         "DROP TABLE hilight; CREATE VIEW hilight AS SELECT starid FROM stars", false, true, true},
        {"ROLLBACK of an earlier run's CREATE", "BEGIN; CREATE TABLE mine(a)", "ROLLBACK", false,
         true, true},
        {"ATTACH", "", "ATTACH ':memory:' AS side", false, true, true},
        {"another program's INSERT", "", "INSERT INTO stars VALUES (5, 5)", true, true, false},
        {"another program's CREATE", "", "CREATE TABLE theirs(a)", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir dir("orbitra-stamp");
        const std::string path = dir / "orbitra.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        support::Exec(
            db,
            "PRAGMA synchronous = OFF; CREATE TABLE stars(starid INTEGER PRIMARY KEY, x); "
            "CREATE TABLE "
            "hilight(starid); INSERT INTO stars VALUES (1, 1), (2, 2)");
        support::Exec(db, c.before);
        const SchemaStamp shown = ReadSchemaStamp(db);
        const Schema page = ReadSchema(db);
        const SchemaWords names = ReadSchemaWords(db);
        if (c.other) {
            sqlite3* other = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            support::Exec(other, c.run);
            sqlite3_close(other);
        } else {
            // A failing statement is the learner's; what ran before it stays.
            sqlite3_exec(db, c.run, nullptr, nullptr, nullptr);
        }
        const SchemaStamp now = ReadSchemaStamp(db);
        EXPECT_EQ(RowsMayDiffer(shown, now), c.rowsMove);
        EXPECT_EQ(SchemaMayDiffer(shown, now), c.namesMove);
        // Never a stale page: whatever a fresh read shows differently, the
        // stamp has moved for.
        if (!(ReadSchema(db) == page)) {
            EXPECT_TRUE(RowsMayDiffer(shown, now));
        }
        if (!SameWords(ReadSchemaWords(db), names)) {
            EXPECT_TRUE(SchemaMayDiffer(shown, now));
        }
        sqlite3_close(db);
    }
}

TEST(SchemaStamp, AnotherConnectionIsAnotherGalaxy) {
    const support::Db a = support::OpenMemory();
    const support::Db b = support::OpenMemory();
    EXPECT_TRUE(SchemaMayDiffer(ReadSchemaStamp(a.get()), ReadSchemaStamp(b.get())));
    EXPECT_TRUE(SchemaMayDiffer(ReadSchemaStamp(a.get()), ReadSchemaStamp(nullptr)));
    EXPECT_FALSE(RowsMayDiffer(ReadSchemaStamp(a.get()), ReadSchemaStamp(a.get())));
}

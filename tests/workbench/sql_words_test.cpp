// The words the query editor completes, read from a real schema.
#include "workbench/sql_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Checks how table and column names are read from SQLite and turned into completions for a query
// being typed. This script feeds the tests of the basic read and of completion: ReadSchemaWords
// collects the names, and CompleteAt picks and orders those that fit at a caret. It holds the
// awkward cases on purpose, such as names that need quotes, a view whose table is gone, a TEMP
// table and an attached database. The expected lists and totals further down follow from it, so
// adding an object here changes them.
constexpr const char* kSchema =
    "CREATE TABLE stars(starid INTEGER PRIMARY KEY, name TEXT);"
    "CREATE TABLE \"my table\"(\"the col\" INT, \"größe\" TEXT);"
    "CREATE VIEW bright AS SELECT name FROM stars;"
    "CREATE TABLE gone(x); CREATE VIEW orphan AS SELECT x FROM gone; DROP TABLE gone;"
    "CREATE TEMP TABLE scratch(a, b);"
    "ATTACH ':memory:' AS other; CREATE TABLE other.far(z);";

// Gives the first match in list order, or null. TEMP tables are listed first, so a TEMP table
// would hide one of the same name in another database.
const SchemaTable* Find(const SchemaWords& words, const std::string& name) {
    for (const SchemaTable& table : words.tables)
        if (table.name == name) return &table;
    return nullptr;
}

using Names = std::vector<std::string>;

// Within main the names are sorted rather than kept in order of creation: stars is created first
// and still comes after bright, my table and orphan. The dropped table gone doesn't appear.
TEST(SchemaWords, ReadsTablesViewsAndColumnsOfEveryDatabase) {
    support::Db db = support::OpenMemory();
    support::Exec(db.get(), kSchema);
    const SchemaWords words = ReadSchemaWords(db.get());
    Names names;
    for (const SchemaTable& table : words.tables) names.push_back(table.name);
    // TEMP first, as the engine looks there first; the schema table last.
    EXPECT_EQ(names,
              (Names{"scratch", "bright", "my table", "orphan", "stars", "far", "sqlite_master"}));
    ASSERT_NE(Find(words, "stars"), nullptr);
    EXPECT_EQ(Find(words, "stars")->columns, (Names{"starid", "name"}));
    EXPECT_FALSE(Find(words, "stars")->view);
    // Names are stored bare. The quotes are added only when a word is offered, as the completion
    // cases show for "the col".
    EXPECT_EQ(Find(words, "my table")->columns, (Names{"the col", "größe"}));
    EXPECT_EQ(Find(words, "bright")->columns, (Names{"name"}));
    EXPECT_TRUE(Find(words, "bright")->view);
    EXPECT_EQ(Find(words, "scratch")->columns, (Names{"a", "b"}));
    EXPECT_EQ(Find(words, "far")->columns, (Names{"z"}));
    // A view over a dropped table has no columns to offer, and stops nothing.
    EXPECT_EQ(Find(words, "orphan")->columns, Names{});
    EXPECT_EQ(Find(words, "sqlite_master")->columns,
              (Names{"type", "name", "tbl_name", "rootpage", "sql"}));
    EXPECT_TRUE(ReadSchemaWords(nullptr).tables.empty());
}

TEST(SchemaWords, ReadsFiveHundredTablesOfFiftyColumns) {
    support::Db db = support::OpenMemory();
    std::string sql = "BEGIN;";
    for (int t = 0; t < 500; ++t) {
        // The first column is written with the opening bracket, so the loop starts at 1 and can
        // put a comma before each further one.
        sql += "CREATE TABLE t" + std::to_string(t) + "(c0";
        for (int c = 1; c < 50; ++c) sql += ", c" + std::to_string(c);
        sql += ");";
    }
    support::Exec(db.get(), sql + "COMMIT;");
    const SchemaWords words = ReadSchemaWords(db.get());
    // The 500 tables and the engine's own sqlite_master.
    ASSERT_EQ(words.tables.size(), 501u);
    // Stops short of the last entry, which is sqlite_master with its five columns and would fail
    // the check for 50.
    for (std::size_t i = 0; i < 500; ++i) {
        ASSERT_EQ(words.tables[i].columns.size(), 50u) << words.tables[i].name;
        EXPECT_EQ(words.tables[i].columns[49], "c49");
    }
}

// A read that keeps the columns of unchanged tables gives what a whole read
// gives, whatever the change between the two reads.
TEST(SchemaWords, AReadKeepingUnchangedTablesEqualsAWholeRead) {
    const struct {
        const char* what;
        // SQL run between the two reads. It may hold several statements, so that a table can be
        // dropped and made again under its old name.
        const char* change;
    } cases[] = {
        {"a column added", "ALTER TABLE stars ADD COLUMN colour TEXT"},
        {"a column renamed", "ALTER TABLE stars RENAME COLUMN name TO title"},
        {"a column dropped", "ALTER TABLE \"my table\" DROP COLUMN \"größe\""},
        {"a table made again with other columns",
         "DROP TABLE stars; CREATE TABLE stars(starid INTEGER PRIMARY KEY, x, y)"},
        {"a table renamed", "ALTER TABLE stars RENAME TO suns"},
        // The view's own statement is unchanged; its columns are not.
        {"a view over a changed table", "ALTER TABLE wide ADD COLUMN b"},
        {"a view's table made again", "DROP TABLE wide; CREATE TABLE wide(c, d)"},
        {"a view made again", "DROP VIEW bright; CREATE VIEW bright AS SELECT starid FROM stars"},
        {"a TEMP table like a main one", "CREATE TEMP TABLE stars(other)"},
        {"an attached database replaced",
         "DETACH other; ATTACH ':memory:' AS other; CREATE TABLE other.far(y, z)"},
    };
    // Every case starts from a new database, so no change carries over into the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        support::Db db = support::OpenMemory();
        // The view everything selects * from wide, so its columns follow that table: after b is
        // added to wide they are a and b, while the view's own SQL is the same as before.
        support::Exec(db.get(),
                      "CREATE TABLE stars(starid INTEGER PRIMARY KEY, name TEXT);"
                      "CREATE TABLE \"my table\"(\"the col\" INT, \"größe\" TEXT);"
                      "CREATE VIEW bright AS SELECT name FROM stars;"
                      "CREATE TABLE wide(a); CREATE VIEW everything AS SELECT * FROM wide;"
                      "ATTACH ':memory:' AS other; CREATE TABLE other.far(z);");
        // Not const, because the second read takes it over by move. It must not be used after
        // that.
        SchemaWords before = ReadSchemaWords(db.get());
        support::Exec(db.get(), c.change);
        const SchemaWords kept = ReadSchemaWords(db.get(), std::move(before));
        // Made after the change and without earlier words to lean on, so it is the yardstick for
        // the kept read.
        const SchemaWords whole = ReadSchemaWords(db.get());
        // Both lists are walked with one index below, so a difference in length has to end the
        // test first.
        ASSERT_EQ(kept.tables.size(), whole.tables.size());
        for (std::size_t i = 0; i < whole.tables.size(); ++i) {
            // Comparing position by position checks the order too, which tells the two tables
            // named stars apart in the TEMP case.
            EXPECT_EQ(kept.tables[i].name, whole.tables[i].name);
            EXPECT_EQ(kept.tables[i].view, whole.tables[i].view);
            EXPECT_EQ(kept.tables[i].columns, whole.tables[i].columns) << whole.tables[i].name;
        }
    }
}

// Digits and $ are fine after the first character, so star_id$2 stays plain while 1st is quoted.
// Keywords are recognised in any case, as Order shows, and the spelling is kept inside the quotes.
TEST(SchemaWords, NamesAreQuotedWhereAStatementNeedsIt) {
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"stars", "stars"},           {"star_id$2", "star_id$2"}, {"größe", "größe"},
        {"my table", "\"my table\""}, {"select", "\"select\""},   {"Order", "\"Order\""},
        {"a\"b", "\"a\"\"b\""},       {"1st", "\"1st\""},         {"", "\"\""},
        {"x-y", "\"x-y\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotedName(c.name), c.quoted) << c.name;
}

TEST(SchemaWords, KeywordsAreTheEnginesInUpperCase) {
    const Names& keywords = SqlKeywords();
    for (const char* word : {"SELECT", "FROM", "WHERE", "HAVING", "RECURSIVE", "WINDOW"})
        EXPECT_NE(std::find(keywords.begin(), keywords.end(), word), keywords.end()) << word;
    // Looks for any small ASCII letter, so one keyword in mixed case is enough to fail.
    for (const std::string& word : keywords)
        EXPECT_EQ(word.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << word;
}

// `text` holds the caret as "|".
struct CompletionCase {
    const char* text;
    // The expected words in their exact order, since the comparison is between whole lists.
    Names words;
    // Length of the unfinished word before the caret. An opening quote counts, so "my gives 3, but
    // a table name and its dot do not, so STARS.St gives 2.
    std::size_t prefixLength;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside
// CompletionCase. A failing case is then shown by its text, caret included, instead of as raw
// bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.text; }

// Has no state of its own and is there only to give the test GetParam.
class Completing : public testing::TestWithParam<CompletionCase> {};

TEST_P(Completing, OffersWhatFitsAtTheCaret) {
    support::Db db = support::OpenMemory();
    support::Exec(db.get(), kSchema);
    const SchemaWords words = ReadSchemaWords(db.get());
    std::string text = GetParam().text;
    // Erasing the mark leaves this offset as the caret's place in the clean text: for "SELECT
    // stars.|" it is 13, the end of the text. Each case needs exactly one mark; without it the
    // erase would throw, and a || operator before the caret would be taken for it.
    const std::size_t caret = text.find('|');
    text.erase(caret, 1);
    const Completion completion = CompleteAt(words, text, caret);
    EXPECT_EQ(completion.words, GetParam().words);
    EXPECT_EQ(completion.prefixLength, GetParam().prefixLength);
}

// After a dot only the columns of that table or alias are offered, sorted by name, and none if it
// is unknown. Elsewhere the likeliest kind comes first: tables after FROM, JOIN, INTO or UPDATE,
// otherwise columns, with those of the statement's own tables ahead. What is left is sorted
// without regard to case, tables among keywords, which puts bright between BETWEEN and BY. Typed
// letters match in either case, so sel finds SELECT.
const CompletionCase kCompletions[] = {
    {"SELECT stars.|", {"name", "starid"}, 0},
    {"SELECT STARS.St|", {"starid"}, 2},
    {"SELECT bright.|", {"name"}, 0},
    {"SELECT \"my table\".|", {"\"the col\"", "größe"}, 0},
    {"SELECT \"my table\".gr|", {"größe"}, 2},
    // Aliases of the statement around the caret, with AS or without.
    {"SELECT s.| FROM stars s", {"name", "starid"}, 0},
    {"SELECT p.na| FROM stars AS p WHERE 1", {"name"}, 2},
    {"SELECT * FROM stars JOIN \"my table\" t ON t.|", {"\"the col\"", "größe"}, 0},
    {"SELECT 1 FROM stars s;\nSELECT s.|", {}, 0},
    {"SELECT x.| FROM scratch AS x; SELECT 1 FROM stars x", {"a", "b"}, 0},
    {"SELECT x.| FROM stars; SELECT 1 FROM scratch x", {}, 0},
    // A keyword after a table's name is no alias of it.
    {"SELECT where.| FROM stars where", {}, 0},
    {"SELECT nosuch.|", {}, 0},
    {"SELECT orphan.|", {}, 0},
    // Elsewhere, every kind of word that begins so, what the place takes first.
    {"sel|", {"SELECT"}, 3},
    {"SELECT sta|", {"starid", "stars"}, 3},
    {"SELECT * FROM sc|", {"scratch"}, 2},
    {"SELECT \"my|", {"\"my table\""}, 3},
    {"SELECT ti|", {"TIES"}, 2},
    {"SELECT gr|", {"größe", "GROUP", "GROUPS"}, 2},
    // Tables first where a table is named.
    {"SELECT * FROM st|", {"stars", "starid"}, 2},
    {"SELECT * FROM scratch JOIN st|", {"stars", "starid"}, 2},
    {"INSERT INTO st|", {"stars", "starid"}, 2},
    {"UPDATE st|", {"stars", "starid"}, 2},
    {"DELETE FROM \"my|", {"\"my table\""}, 3},
    // Columns of the statement's own tables first, then other columns.
    {"SELECT n| FROM stars",
     {"name", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL", "NULL", "NULLS"},
     1},
    {"SELECT a| FROM scratch",
     {"a", "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYZE", "AND", "AS",
      "ASC", "ATTACH", "AUTOINCREMENT"},
     1},
    {"SELECT * FROM stars WHERE t|",
     {"tbl_name", "type", "TABLE", "TEMP", "TEMPORARY", "THEN", "TIES", "TO", "TRANSACTION",
      "TRIGGER"},
     1},
    {"SELECT * FROM \"my table\" WHERE st|", {"starid", "stars"}, 2},
    {"SELECT * FROM \"my table\" WHERE gr|", {"größe", "GROUP", "GROUPS"}, 2},
    {"UPDATE stars SET st|", {"starid", "stars"}, 2},
    {"SELECT 1 FROM stars JOIN scratch ON b|",
     {"b", "BEFORE", "BEGIN", "BETWEEN", "bright", "BY"},
     1},
    // The clause of this statement, not of the one before it.
    {"SELECT * FROM stars; SELECT st|", {"starid", "stars"}, 2},
};

// Each element becomes a test of its own, numbered from 0 in array order, so a case added in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, Completing, testing::ValuesIn(kCompletions));

TEST(SchemaWords, AnEmptyWordOffersEverything) {
    support::Db db = support::OpenMemory();
    support::Exec(db.get(), kSchema);
    // The caret 7 is the end of the text, just after the space, so there is no begun word to
    // narrow the list. The total below holds as long as no name in the script is also a keyword
    // and no table shares its name with a column, since each word is offered once.
    const Completion completion = CompleteAt(ReadSchemaWords(db.get()), "SELECT ", 7);
    // Every keyword, the seven tables and views, and the eleven column names
    // (name is in three of them), once each.
    EXPECT_EQ(completion.words.size(), SqlKeywords().size() + 7 + 11);
    EXPECT_EQ(completion.prefixLength, 0u);
}

}  // namespace

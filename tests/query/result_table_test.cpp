// Collecting rows into the fixed grid, and the pages made from it.
#include "query/result_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "query/query_runner.h"
#include "query/result_page.h"

namespace {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

Db OpenMemory() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    return Db(db);
}

void Exec(sqlite3* db, const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// A table `t` of `rows` rows of one column n = 1..rows.
void MakeCountingTable(sqlite3* db, int rows) {
    Exec(db, "CREATE TABLE t(n INTEGER)");
    Exec(db, "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<" +
                 std::to_string(rows) + ") INSERT INTO t SELECT n FROM c");
}

std::string Columns(int count) {
    std::string sql = "SELECT ";
    for (int c = 0; c < count; ++c) sql += (c ? ",'v" : "'v") + std::to_string(c) + "'";
    return sql;
}

}  // namespace

struct ShapeCase {
    const char* name;
    std::string sql;
    int rowCount;
    int columnCount;
    const char* notice;
    bool succeeded;
};

class ResultShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ResultShape, CountsAndNotice) {
    const ShapeCase& c = GetParam();
    Db db = OpenMemory();
    MakeCountingTable(db.get(), 5000);
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
    EXPECT_EQ(outcome.succeeded, c.succeeded);
    EXPECT_EQ(table.m_rowCount, c.rowCount);
    EXPECT_EQ(table.m_columnCount, c.columnCount);
    EXPECT_EQ(table.m_notice, c.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultShape,
    testing::Values(
        ShapeCase{"update", "UPDATE t SET n=n WHERE n<0", 0, 0, "", true},
        ShapeCase{"create", "CREATE TABLE u(a)", 0, 0, "", true},
        ShapeCase{"empty_select", "SELECT n FROM t WHERE n<0", 0, 0, "", true},
        ShapeCase{"empty_text", "", 0, 0, "", true},
        ShapeCase{"only_comments", "-- nothing\n;;/* here */;", 0, 0, "", true},
        ShapeCase{"wide", Columns(33), 2, 32, "Dataset too wide. Columns truncated. ", true},
        ShapeCase{"exactly_1000", "SELECT n FROM t WHERE n<=1000", 1001, 1,
                  "Dataset too large. Results truncated.", true},
        ShapeCase{"5000_rows", "SELECT n FROM t", 1001, 1, "Dataset too large. Results truncated.",
                  true},
        ShapeCase{"wide_and_long", "SELECT t.n, x.* FROM t, (" + Columns(40) + ") AS x", 1001, 32,
                  "Dataset too wide. Columns truncated. Dataset too large. Results truncated.",
                  true},
        ShapeCase{"two_selects", "SELECT n, n*2 FROM t LIMIT 3; SELECT n, 0 FROM t LIMIT 2", 6, 2,
                  "", true},
        ShapeCase{"syntax_error", "SELEKT 1", 0, 0, "", false},
        ShapeCase{"missing_table", "SELECT * FROM nowhere", 0, 0, "", false},
        ShapeCase{"failed_rollback", "ROLLBACK", 0, 0, "", false},
        ShapeCase{"constraint", "CREATE TABLE u(a UNIQUE); INSERT INTO u VALUES (1), (1)", 0, 0, "",
                  false},
        ShapeCase{"error_after_rows", "SELECT 1; SELECT * FROM missing", 2, 1, "", false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ResultTable, RowsOfALaterStatementFollowTheFirstHeader) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(), "SELECT 1 AS a, 2 AS b; SELECT 3, 4, 5, 6", table);
    EXPECT_EQ(table.m_columnCount, 2);
    EXPECT_EQ(table.Cell(0, 0), "a");
    // Up to 32 values of a later statement are stored whatever the header says.
    EXPECT_EQ(table.Cell(2, 3), "6");
}

TEST(ResultTable, RowLimitStopsTheRestOfTheText) {
    Db db = OpenMemory();
    MakeCountingTable(db.get(), 1200);
    ResultTable table;
    EXPECT_TRUE(RunQuery(db.get(), "SELECT * FROM t; DELETE FROM t", table).succeeded);
    ResultTable count;
    RunQuery(db.get(), "SELECT count(*) FROM t", count);
    EXPECT_EQ(count.Cell(1, 0), "1200");
}

TEST(ResultTable, CellTexts) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(),
             "SELECT NULL, 'two' || char(10) || 'words', 'cr' || char(13) || 'x', 'a<b & c>d', "
             "1.5 AS \"line\nname\", 'Ångström ★', x'41004243'",
             table);
    EXPECT_EQ(table.Cell(1, 0), "<font color=red>NULL</font>");
    EXPECT_EQ(table.Cell(1, 1), "two<br>words");
    EXPECT_EQ(table.Cell(1, 2), "cr\rx");
    EXPECT_EQ(table.Cell(1, 3), "a&lt;b &amp; c&gt;d");
    EXPECT_EQ(table.Cell(0, 4), "line\nname");
    EXPECT_EQ(table.Cell(1, 5), "Ångström ★");
    // A blob with a NUL inside is shown up to the NUL, as the engine renders it.
    EXPECT_EQ(table.Cell(1, 6), "A");
}

TEST(ResultTable, ClearAndResetCounts) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(), "SELECT 'kept'", table);
    table.m_notice = "n";
    table.ResetCounts();
    EXPECT_EQ(table.m_rowCount, 0);
    EXPECT_EQ(table.m_columnCount, 0);
    EXPECT_EQ(table.Cell(1, 0), "kept");
    EXPECT_EQ(table.m_notice, "n");
    table.Clear();
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.m_notice, "");
}

TEST(ResultTable, LargeValueIsStoredWhole) {
    Db db = OpenMemory();
    ResultTable table;
    EXPECT_TRUE(RunQuery(db.get(), "SELECT hex(zeroblob(524288))", table).succeeded);
    EXPECT_EQ(table.Cell(1, 0).size(), 1048576u);
}

TEST(ResultPage, ErrorPage) {
    Db db = OpenMemory();
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), "SELECT <", table);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.page,
              "<html><body bgcolor=#c0c0c0><font color=red>near \"&lt;\": syntax error"
              "</font></body></html>");
    EXPECT_EQ(BuildErrorPage(nullptr),
              "<html><body bgcolor=#c0c0c0><font color=red></font></body></html>");
}

TEST(ResultPage, NoRowsPage) {
    Db db = OpenMemory();
    ResultTable table;
    EXPECT_EQ(RunQuery(db.get(), "CREATE TABLE x(a)", table).page,
              "<html><body bgcolor=#c0c0c0>Query ok - no rows returned</body></html>");
}

TEST(ResultPage, FileThatIsNotADatabase) {
    const std::string path = testing::TempDir() + "not_a_database.db";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("this is plain text, not an SQLite database file at all......", file);
        std::fclose(file);
    }
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    Db db(raw);
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), "SELECT * FROM stars", table);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.page.find("file is not a database"), std::string::npos) << outcome.page;
    std::remove(path.c_str());
}

TEST(ResultPage, NoDatabaseIsAnError) {
    ResultTable table;
    const QueryOutcome outcome = RunQuery(nullptr, "SELECT 1", table);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.page.find("<font color=red>"), std::string::npos);
}

TEST(ResultPage, TablePageLayout) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(),
             "SELECT 42 AS a, -7 AS b, 3.5 AS c, 'text' AS d, NULL AS e "
             "UNION ALL SELECT 1,2,3,4,5 UNION ALL SELECT 1,2,3,4,5 UNION ALL SELECT 1,2,3,4,5",
             table);
    const std::string page = BuildTablePage(table);
    const std::string expectedStart =
        "<html><body bgcolor=#c0c0c0><table border=0 cellpadding=0 cellspacing=2>"
        "<tr bgcolor=#f0f0f0><td align=center><b>a</b></td><td align=center><b>b</b></td>"
        "<td align=center><b>c</b></td><td align=center><b>d</b></td>"
        "<td align=center><b>e</b></td></tr>"
        "<tr bgcolor=#b0b0b0><td align=right>42</td><td align=right>-7</td><td>3.5</td>"
        "<td>text</td><td><font color=red>NULL</font></td></tr>"
        "<tr bgcolor=#b0b0b0>";
    EXPECT_EQ(page.substr(0, expectedStart.size()), expectedStart);
    // Bands of two: rows 3 and 4 light.
    EXPECT_NE(page.find("</tr><tr bgcolor=#d0d0d0><td align=right>1</td>"), std::string::npos);
    const std::string end = "</tr></table><br clear=all></body></html>";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
}

TEST(ResultPage, HeaderIsEscapedAndNoticeFollowsTable) {
    ResultTable table;
    const char* names[] = {"a<b"};
    const char* values[] = {"1"};
    ResultTable::CollectRow(&table, 1, const_cast<char**>(values), const_cast<char**>(names));
    table.m_notice = "Dataset too wide. Columns truncated. ";
    const std::string page = BuildTablePage(table);
    EXPECT_NE(page.find("<b>a&lt;b</b>"), std::string::npos);
    EXPECT_EQ(table.Cell(0, 0), "a<b");
    EXPECT_NE(page.find("<br clear=all>Dataset too wide. Columns truncated. </body></html>"),
              std::string::npos);
}

TEST(ResultPage, NumericCells) {
    struct {
        const char* text;
        bool numeric;
    } cases[] = {{"42", true},   {"-7", true},  {"", true},
                 {"-", true},    {"1-2", true}, {"3.5", false},
                 {"1 2", false}, {"x", false},  {ResultTable::kNullMarkup, false}};
    for (const auto& c : cases) EXPECT_EQ(IsNumericCell(c.text), c.numeric) << c.text;
}

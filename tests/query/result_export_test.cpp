// The stored result as tab-separated text and as CSV, read from the table a
// real run filled.
#include "query/result_export.h"

#include <gtest/gtest.h>

#include <string>

#include "query/query_runner.h"
#include "tests/support/test_support.h"

namespace {

using support::Db;
using support::OpenMemory;

// Fills a ResultTable by running SQL on an in-memory database, then compares what both exports and
// ExportShortfall make of it with exact text or with counts. Filled returns the table after its
// database handle has gone out of scope, so the exports must work from the stored cells alone.
// Small results go through one parameterized test; the tests after it cover a span, values past
// the cell bound, and a table filled to its limits.
ResultTable Filled(const std::string& sql) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(), sql, table);
    return table;
}

// The search resumes one byte past each match; the separators counted here cannot overlap
// themselves, so each is counted once.
size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

struct ExportCase {
    const char* name;
    std::string sql;
    // Lines end in a line feed, and a field is quoted when it holds a tab, a line break or a
    // quote; a comma needs none.
    std::string tabs;
    // Lines end in CR LF, and here a comma calls for quotes while a tab does not.
    std::string csv;
};

class ResultExport : public testing::TestWithParam<ExportCase> {};

TEST_P(ResultExport, WritesTheValuesAsTheEngineGaveThem) {
    const ExportCase& c = GetParam();
    const ResultTable table = Filled(c.sql);
    EXPECT_EQ(TabSeparated(table), c.tabs);
    EXPECT_EQ(CommaSeparated(table), c.csv);
}

// The expected U+FFFD bytes stand in a literal of their own because a following b would be read as
// another digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultExport,
    testing::Values(
        ExportCase{"numbers_and_text",
                   "SELECT 1 AS n, 2.5 AS x, 'Sol' AS name UNION ALL "
                   "SELECT -3, 1e300, 'Vega'",
                   "n\tx\tname\n1\t2.5\tSol\n-3\t1.0e+300\tVega\n",
                   "n,x,name\r\n1,2.5,Sol\r\n-3,1.0e+300,Vega\r\n"},
        ExportCase{"empty_result", "SELECT 1 AS n WHERE 0", "", ""},
        ExportCase{"no_result", "CREATE TABLE t(a)", "", ""},
        ExportCase{"null_and_the_word_null", "SELECT NULL AS a, 'NULL' AS b, '' AS c",
                   "a\tb\tc\n\tNULL\t\n", "a,b,c\r\n,NULL,\r\n"},
        ExportCase{"tab", "SELECT 'a' || char(9) || 'b' AS v", "v\n\"a\tb\"\n", "v\r\na\tb\r\n"},
        ExportCase{"line_breaks", "SELECT 'a' || char(10) || 'b' AS v, 'c' || char(13, 10) AS w",
                   "v\tw\n\"a\nb\"\t\"c\r\n\"\n", "v,w\r\n\"a\nb\",\"c\r\n\"\r\n"},
        ExportCase{"quotes_and_commas", "SELECT 'say \"hi\"' AS v, 'a,b' AS w",
                   "v\tw\n\"say \"\"hi\"\"\"\ta,b\n", "v,w\r\n\"say \"\"hi\"\"\",\"a,b\"\r\n"},
        // The table keeps values escaped for the page; only its own escapes
        // are undone, once.
        ExportCase{"markup", "SELECT '<b>&amp;</b>' AS v, 'x<br>y' AS w, '&lt;' AS z",
                   "v\tw\tz\n<b>&amp;</b>\tx<br>y\t&lt;\n",
                   "v,w,z\r\n<b>&amp;</b>,x<br>y,&lt;\r\n"},
        ExportCase{"invalid_utf8", "SELECT CAST(X'61FF62' AS TEXT) AS v, 'Ä' AS w",
                   "v\tw\na\xEF\xBF\xBD"
                   "b\t\xC3\x84\n",
                   "v,w\r\na\xEF\xBF\xBD"
                   "b,\xC3\x84\r\n"},
        ExportCase{"odd_column_names", "SELECT 1 AS \"a\tb\", 2 AS \"c,\"\"d\"",
                   "\"a\tb\"\t\"c,\"\"d\"\n1\t2\n", "a\tb,\"c,\"\"d\"\r\n1,2\r\n"}),
    [](const testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST(ResultExport, SpanTakesItsRowsAndColumnsWithTheHeader) {
    const ResultTable table = Filled(
        "SELECT 1 AS a, 10 AS b, 100 AS c UNION ALL SELECT 2, 20, 200 UNION ALL "
        "SELECT 3, 30, 300");
    CellSpan span;
    // Row 0 is the header, so rows 2 and 3 hold 20 and 30 in column b; both ends of a span are
    // included.
    span.firstRow = 2;
    span.lastRow = 3;
    span.firstColumn = 1;
    span.lastColumn = 2;
    EXPECT_EQ(TabSeparated(table, span), "b\tc\n20\t200\n30\t300\n");
    // Ends past the table are cut to it: of rows 2 to 99 only 2 and 3 exist, and of columns 2 to 7
    // only column 2.
    span.lastRow = 99;
    span.firstColumn = 2;
    span.lastColumn = 7;
    EXPECT_EQ(TabSeparated(table, span), "c\n200\n300\n");
}

// A value past the table's bound comes out as the table kept it, and the
// export says so.
TEST(ResultExport, LongValuesComeOutAsKeptAndAreSaid) {
    const ResultTable table = Filled("SELECT printf('%.*c', 70000, 'x') AS v, 7 AS n");
    const std::string csv = CommaSeparated(table);
    EXPECT_EQ(csv, "v,n\r\n" + std::string(ResultTable::kMaxStoredCellBytes, 'x') + ",7\r\n");
    EXPECT_EQ(ExportShortfall(table),
              "1 value was kept only in part: a result keeps at most 65536 bytes of a value.");
    EXPECT_EQ(ExportShortfall(Filled("SELECT 1")), "");
}

// 1000 rows of 32 values of 64 KB: the table's whole bound, every row and
// every column written, the rows left out and the values cut said.
TEST(ResultExport, FullTableOfLargeValues) {
    std::string columns;
    for (int c = 0; c < 32; ++c) {
        // 65536 letters and a tab make 65537 bytes, one over the cell bound, so a value that is
        // cut has lost its tab.
        columns += (c ? ", " : "") + std::string("printf('%.*c', 65536, 'q') || char(9) AS c") +
                   std::to_string(c);
    }
    const ResultTable table = Filled(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "SELECT " +
        columns + " FROM n");
    ASSERT_EQ(table.m_rowCount, ResultTable::kMaxRows);
    const std::string tabs = TabSeparated(table);
    EXPECT_EQ(Count(tabs, "\n"), 1001u);
    // Each of the 1001 rows has 31 separators; a data cell adds its own tab unless it was cut.
    EXPECT_EQ(Count(tabs, "\t"), 1001u * 31u + 1000u * 32u - table.m_cutValues);
    const std::string csv = CommaSeparated(table);
    EXPECT_EQ(Count(csv, "\r\n"), 1001u);
    EXPECT_GT(csv.size(), ResultTable::kMaxStoredBytes);
    EXPECT_NE(ExportShortfall(table).find("Dataset too large"), std::string::npos);
    EXPECT_NE(ExportShortfall(table).find("values were kept only in part"), std::string::npos);
}

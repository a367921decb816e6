// Collecting rows into the fixed grid, and the pages made from it.
#include "query/result_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "query/query_runner.h"
#include "query/result_page.h"
#include "tests/support/test_support.h"

namespace {

using support::Db;
using support::EndsWith;
using support::Exec;
using support::MakeCountingTable;
using support::OpenMemory;

// `page` with the run's time, which varies, as "#".
std::string WithoutTime(const std::string& page) {
    // By hand rather than with <regex>, whose code draws false warnings from
    // the sanitizer build with warnings as errors.
    std::string out;
    std::size_t from = 0;
    // "Ran in 5 ms.", "3 statements ran in 5 ms.", "..., the second failed, in 5 ms."
    const auto next = [&](std::size_t at) {
        // Both phrases are six bytes long and end just before the number. A phrase not found gives
        // npos, the largest value, so the minimum is the nearer match, or npos when neither is
        // left.
        return std::min(page.find("an in ", at), page.find("d, in ", at));
    };
    for (std::size_t at; (at = next(from)) != std::string::npos;) {
        const std::size_t number = at + 6;
        std::size_t end = number;
        // The words stand where the digits would, and their seven bytes are skipped as if they
        // were the number.
        if (page.compare(number, 7, "under 1") == 0) {
            end += 7;
        } else {
            while (end < page.size() && page[end] >= '0' && page[end] <= '9') ++end;
        }
        // The letter before the phrase, the number and the unit after it must all fit; otherwise
        // the match is ordinary text, such as words of a statement shown on the page, and stays as
        // it is. In "Ran in 5 ms." the phrase is found at 1, after the R, and the number at 7.
        const bool time = at > 0 && std::string("Rrde").find(page[at - 1]) != std::string::npos &&
                          end > number && page.compare(end, 4, " ms.") == 0;
        // For a time the copy ends before the number and "#" takes its place. For other text the
        // copy goes on through the end of the match, so nothing is lost.
        out.append(page, from, (time ? number : end) - from);
        if (time) out += "#";
        // The end lies at least six bytes past the match, so the loop always moves forward.
        from = end;
    }
    return out + page.substr(from);
}

std::string Columns(int count) {
    std::string sql = "SELECT ";
    // For a count of 2 this builds SELECT 'v0','v1': one row with a different text in each column.
    for (int c = 0; c < count; ++c) sql += (c ? ",'v" : "'v") + std::to_string(c) + "'";
    return sql;
}

}  // namespace

struct ShapeCase {
    const char* name;
    std::string sql;
    // Includes the header row, so a result of one row gives 2. It stays 0 when no statement
    // returned rows.
    int rowCount;
    int columnCount;
    // The texts for width and length are joined in that order; the first ends in a space so that
    // the second can follow it directly.
    const char* notice;
    bool succeeded;
};

class ResultShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ResultShape, CountsAndNotice) {
    const ShapeCase& c = GetParam();
    Db db = OpenMemory();
    // Five times the row limit, so that a SELECT without a LIMIT runs into it.
    MakeCountingTable(db.get(), 5000);
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
    EXPECT_EQ(outcome.succeeded, c.succeeded);
    EXPECT_EQ(table.m_rowCount, c.rowCount);
    EXPECT_EQ(table.m_columnCount, c.columnCount);
    EXPECT_EQ(table.m_notice, c.notice);
}

// Reading stops at the thousandth row without asking for another, so exactly_1000 gets the same
// notice as 5000 rows. In wide the thirty-third column is dropped and 32 stay. In two_selects the
// second result has 2 rows, 3 with its header, and no row of the first is left. A failure does not
// empty the table: error_after_rows still has the row of its first statement.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultShape,
    testing::Values(
        ShapeCase{"update", "UPDATE t SET n=n WHERE n<0", 0, 0, "", true},
        ShapeCase{"create", "CREATE TABLE u(a)", 0, 0, "", true},
        ShapeCase{"empty_select", "SELECT n FROM t WHERE n<0", 0, 0, "", true},
        ShapeCase{"empty_text", "", 0, 0, "", true},
        // The engine then reports an empty result by a row call without values.
        ShapeCase{"empty_result_callbacks",
                  "PRAGMA empty_result_callbacks=1; SELECT n FROM t WHERE 0", 0, 0, "", true},
        ShapeCase{"empty_result_callbacks_no_columns",
                  "PRAGMA empty_result_callbacks=1; UPDATE t SET n=n WHERE 0", 0, 0, "", true},
        ShapeCase{"empty_result_callbacks_after_rows",
                  "PRAGMA empty_result_callbacks=1; SELECT 1, 2; SELECT n FROM t WHERE 0", 2, 2, "",
                  true},
        ShapeCase{"only_comments", "-- nothing\n;;/* here */;", 0, 0, "", true},
        ShapeCase{"wide", Columns(33), 2, 32, "Dataset too wide. Columns truncated. ", true},
        ShapeCase{"exactly_1000", "SELECT n FROM t WHERE n<=1000", 1001, 1,
                  "Dataset too large. Results truncated.", true},
        ShapeCase{"5000_rows", "SELECT n FROM t", 1001, 1, "Dataset too large. Results truncated.",
                  true},
        ShapeCase{"wide_and_long", "SELECT t.n, x.* FROM t, (" + Columns(40) + ") AS x", 1001, 32,
                  "Dataset too wide. Columns truncated. Dataset too large. Results truncated.",
                  true},
        // The table ends holding the last result that had rows.
        ShapeCase{"two_selects", "SELECT n, n*2 FROM t LIMIT 3; SELECT n, 0 FROM t LIMIT 2", 3, 2,
                  "", true},
        ShapeCase{"syntax_error", "SELEKT 1", 0, 0, "", false},
        ShapeCase{"missing_table", "SELECT * FROM nowhere", 0, 0, "", false},
        ShapeCase{"failed_rollback", "ROLLBACK", 0, 0, "", false},
        ShapeCase{"constraint", "CREATE TABLE u(a UNIQUE); INSERT INTO u VALUES (1), (1)", 0, 0, "",
                  false},
        ShapeCase{"error_after_rows", "SELECT 1; SELECT * FROM missing", 2, 1, "", false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Each result has its own header; the table keeps the last one, its cells
// no longer those of the first.
TEST(ResultTable, EachResultHasItsOwnHeader) {
    Db db = OpenMemory();
    ResultTable table;
    // The first result is wider and longer than the second, so cells it left behind would be found
    // beside and below the second.
    const QueryOutcome outcome = RunQuery(
        db.get(), "SELECT 'x' AS a, 2 AS b UNION ALL SELECT 'z', 3; SELECT 'y' AS c", table);
    EXPECT_EQ(table.m_rowCount, 2);
    EXPECT_EQ(table.m_columnCount, 1);
    EXPECT_EQ(table.Cell(0, 0), "c");
    EXPECT_EQ(table.Cell(1, 0), "y");
    // Column 1 and row 2 were filled by the first result and lie outside the second; they must
    // have been emptied, not just left uncounted.
    EXPECT_EQ(table.Cell(0, 1), "");
    EXPECT_EQ(table.Cell(2, 0), "");
    EXPECT_NE(outcome.page.find("<td align=center><b>a</b></td><td align=center><b>b</b></td></tr>"
                                "<tr bgcolor=#b0b0b0><td>x</td><td align=right>2</td></tr>"
                                "<tr bgcolor=#b0b0b0><td>z</td><td align=right>3</td></tr>"
                                "</table><br clear=all>Statement 1 (line 1): 2 rows<br>"
                                "<table border=0 cellpadding=3 cellspacing=1><tr bgcolor=#f0f0f0>"
                                "<td align=center><b>c</b></td></tr><tr bgcolor=#b0b0b0><td>y</td>"
                                "</tr></table><br clear=all>Statement 2 (line 1): 1 row<br>"),
              std::string::npos)
        << outcome.page;
}

TEST(ResultTable, RowLimitStopsTheRestOfTheText) {
    Db db = OpenMemory();
    MakeCountingTable(db.get(), 1200);
    ResultTable table;
    // The SELECT takes up the whole row limit, which ends the text before the DELETE. That still
    // counts as success, not as an error.
    EXPECT_TRUE(RunQuery(db.get(), "SELECT * FROM t; DELETE FROM t", table).succeeded);
    ResultTable count;
    RunQuery(db.get(), "SELECT count(*) FROM t", count);
    EXPECT_EQ(count.Cell(1, 0), "1200");
}

TEST(ResultTable, CellTexts) {
    Db db = OpenMemory();
    ResultTable table;
    // Values are stored ready for the page: markup characters are escaped and a line feed becomes
    // a break, while a carriage return stays as it is. NULL is stored as red markup, which a text
    // value cannot imitate because its own brackets are escaped.
    RunQuery(db.get(),
             "SELECT NULL, 'two' || char(10) || 'words', 'cr' || char(13) || 'x', 'a<b & c>d', "
             "1.5 AS \"line\nname\", 'Ångström ★', x'41004243'",
             table);
    EXPECT_EQ(table.Cell(1, 0), "<font color=red>NULL</font>");
    EXPECT_EQ(table.Cell(1, 1), "two<br>words");
    EXPECT_EQ(table.Cell(1, 2), "cr\rx");
    EXPECT_EQ(table.Cell(1, 3), "a&lt;b &amp; c&gt;d");
    // Column names are stored as the engine gives them, line feed included; they are escaped only
    // when a page is built.
    EXPECT_EQ(table.Cell(0, 4), "line\nname");
    EXPECT_EQ(table.Cell(1, 5), "Ångström ★");
    // A blob with a NUL inside is shown up to the NUL, as the engine renders it.
    EXPECT_EQ(table.Cell(1, 6), "A");
}

TEST(ResultTable, ClearAndResetCounts) {
    Db db = OpenMemory();
    ResultTable table;
    RunQuery(db.get(), "SELECT 'kept'", table);
    // Set by hand, to show which of the two calls below leaves the notice alone.
    table.m_notice = "n";
    // Only the counts go back to zero. The cells keep their old text and can still be read, so
    // code that walks the table must go by the counts.
    table.ResetCounts();
    EXPECT_EQ(table.m_rowCount, 0);
    EXPECT_EQ(table.m_columnCount, 0);
    EXPECT_EQ(table.Cell(1, 0), "kept");
    EXPECT_EQ(table.m_notice, "n");
    table.Clear();
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.m_notice, "");
}

TEST(ResultTable, LargeValueIsStoredInPart) {
    Db db = OpenMemory();
    ResultTable table;
    // Two hex digits for each of 524288 bytes make a value of 1,048,576 bytes, sixteen times what
    // a cell keeps.
    EXPECT_TRUE(RunQuery(db.get(), "SELECT hex(zeroblob(524288))", table).succeeded);
    EXPECT_EQ(table.Cell(1, 0).size(), 65536u);
    EXPECT_EQ(table.m_cutValues, 1);
    // Emptied, the table gives that memory back.
    table.Clear();
    // The capacity is checked, not the size: a string set to empty may still hold its buffer.
    EXPECT_LT(table.Cell(1, 0).capacity(), 65536u);
}

TEST(ResultPage, ErrorPage) {
    Db db = OpenMemory();
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), "SELECT <", table);
    EXPECT_FALSE(outcome.succeeded);
    // The same bracket is escaped twice over, once in the engine's message and once in the marked
    // statement.
    EXPECT_EQ(WithoutTime(outcome.page),
              "<html><body bgcolor=#c0c0c0><font color=red>near \"&lt;\": syntax error"
              "</font><pre>SELECT <font color=red><b><u>&lt;</u></b></font></pre>SQLite could not "
              "read the statement from the marked place on. The commonest causes: a comma missing "
              "between two columns or values, or one too many before FROM or a closing bracket; a "
              "misspelled keyword; a keyword such as order or group used as a name (write it in "
              "double quotes); a quote that is not closed.<br><br>Ran in # ms.</body></html>");
    // A null message is accepted and gives a page with nothing between the font tags.
    EXPECT_EQ(BuildErrorPage(nullptr),
              "<html><body bgcolor=#c0c0c0><font color=red></font></body></html>");
}

TEST(ResultPage, NoRowsPage) {
    Db db = OpenMemory();
    ResultTable table;
    // The text stays first; what each statement did follows it.
    EXPECT_EQ(WithoutTime(RunQuery(db.get(), "CREATE TABLE x(a)", table).page),
              "<html><body bgcolor=#c0c0c0>Query ok - no rows returned<br>table x created<br>"
              "Ran in # ms.</body></html>");
    // A text without statements has neither a statement's line nor a time, so the page can be
    // compared as it is.
    EXPECT_EQ(RunQuery(db.get(), "", table).page,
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
    // SQLite does not read the file's header on opening, so the error comes up only when the first
    // statement runs, which is where the page must report it.
    sqlite3_open(path.c_str(), &raw);
    // From here on the handle belongs to Db, which releases it however the test ends.
    Db db(raw);
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), "SELECT * FROM stars", table);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.page.find("file is not a database"), std::string::npos) << outcome.page;
    std::remove(path.c_str());
}

TEST(ResultPage, NoDatabaseIsAnError) {
    ResultTable table;
    // Without a connection there is no engine to ask for a message, yet the caller must still get
    // a page with an error on it.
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
    // Built straight from the table, so it has neither the statement's line nor the run's time
    // that RunQuery puts on its own page.
    const std::string page = BuildTablePage(table);
    // Whole numbers are aligned right, also negative ones; 3.5 is not, because its point makes the
    // cell text to IsNumericCell.
    const std::string expectedStart =
        "<html><body bgcolor=#c0c0c0><table border=0 cellpadding=3 cellspacing=1>"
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
    // Called directly, in the form of a sqlite3_exec callback: the table as the context pointer,
    // then the number of columns, the values and the names. That form takes char** without const,
    // hence the casts. This first call fills both the header and row 1.
    ResultTable::CollectRow(&table, 1, const_cast<char**>(values), const_cast<char**>(names));
    table.m_notice = "Dataset too wide. Columns truncated. ";
    const std::string page = BuildTablePage(table);
    EXPECT_NE(page.find("<b>a&lt;b</b>"), std::string::npos);
    // Building the page escaped its own copy of the name. Had it changed the stored one, a second
    // page would escape it again.
    EXPECT_EQ(table.Cell(0, 0), "a<b");
    EXPECT_NE(page.find("<br clear=all>Dataset too wide. Columns truncated. </body></html>"),
              std::string::npos);
}

TEST(ResultPage, NumericCells) {
    // The check goes by characters and not by value: 1-2 passes because it has only digits and
    // minus signs, while the point in 3.5 and the blank in "1 2" do not.
    struct {
        const char* text;
        bool numeric;
    } cases[] = {{"42", true},   {"-7", true},  {"", true},
                 {"-", true},    {"1-2", true}, {"3.5", false},
                 {"1 2", false}, {"x", false},  {ResultTable::kNullMarkup, false}};
    for (const auto& c : cases) EXPECT_EQ(IsNumericCell(c.text), c.numeric) << c.text;
}

// The first data cell of a table page, as the page shows it.
std::string FirstDataCell(const std::string& page) {
    // The first data row always has this colour and the header another. Without such a row the
    // searches fail, the + 1 wraps round to 0, and the text returned starts at the top of the
    // page, which matches no case.
    const std::size_t row = page.find("<tr bgcolor=#b0b0b0>");
    // Looking for the bracket after the tag's name steps over attributes such as align=right.
    const std::size_t open = page.find('>', page.find("<td", row)) + 1;
    return page.substr(open, page.find("</td>", open) - open);
}

// Bytes that are not UTF-8 become U+FFFD, one for each maximal part of a
// sequence (the Unicode standard's recommended practice); the rest is kept.
TEST(ResultPage, InvalidUtf8BecomesReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        // In cut_sequence E2 82 is a proper beginning of a three-byte character, so the two bytes
        // together give one replacement. In overlong_three 80 may not follow E0, so each of the
        // three bytes is replaced by itself; the same holds for A0 after ED and for 90 after F4.
        // The case largest is U+10FFFF, the last code point, and passes unchanged.
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"ascii", "plain", "plain"},
        {"valid", "Ångström ★ \xF0\x9F\x98\x80", "Ångström ★ \xF0\x9F\x98\x80"},
        {"stray_byte",
         "a\xFF"
         "b",
         "a" + r + "b"},
        {"latin1", "caf\xE9 cr\xE8me", "caf" + r + " cr" + r + "me"},
        {"cut_sequence", "a\xE2\x82", "a" + r},
        {"cut_before_ascii", "\xE2\x82z", r + "z"},
        {"overlong", "\xC0\xAF", r + r},
        {"overlong_three", "\xE0\x80\xAF", r + r + r},
        {"surrogate", "\xED\xA0\x80", r + r + r},
        {"beyond_10ffff", "\xF4\x90\x80\x80", r + r + r + r},
        {"lone_continuation", "\x80\xBF", r + r},
        {"largest", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // A copy, because the function repairs its argument in place and the case is const.
        std::string text = c.text;
        MakeValidUtf8(text);
        EXPECT_EQ(text, c.shown) << c.name;
    }
}

TEST(ResultPage, CellsThatAreNotUtf8ShowAndStayStored) {
    Db db = OpenMemory();
    ResultTable table;
    const QueryOutcome outcome =
        RunQuery(db.get(), "SELECT 1 AS a, x'ff' AS b, 'ok' AS c, CAST(x'e9' AS TEXT) AS d", table);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_NE(outcome.page.find("<td>\xEF\xBF\xBD</td><td>ok</td><td>\xEF\xBF\xBD</td>"),
              std::string::npos)
        << outcome.page;
    // The chapter checks read the engine's bytes.
    EXPECT_EQ(table.Cell(1, 1), "\xFF");
    EXPECT_EQ(table.Cell(1, 3), "\xE9");

    // Here the bad byte is in the statement itself and comes back in the engine's message, so the
    // error text needs the same repair as the cells.
    const QueryOutcome error = RunQuery(db.get(), "SELECT * FROM \"caf\xE9\"", table);
    const std::string start =
        "<html><body bgcolor=#c0c0c0><font color=red>no such table: caf\xEF\xBF\xBD</font>";
    EXPECT_EQ(error.page.substr(0, start.size()), start);
    EXPECT_TRUE(EndsWith(error.page, "</body></html>"));
    std::string repaired = error.page;
    MakeValidUtf8(repaired);
    EXPECT_EQ(repaired, error.page);
}

// A long value shows its first 4000 bytes, cut before a character, a line
// break or an entity that would not fit, then a note; the cell keeps it all.
TEST(ResultPage, LongValuesAreCutOnThePage) {
    const std::string note = "<font color=red>... [value cut]</font>";
    std::string twoByteRun;
    // With the letter before them, 1999 characters of two bytes make 3999 bytes; one more would
    // end at 4001, past the 4000 shown.
    for (int i = 0; i < 1999; ++i) twoByteRun += "é";
    const struct {
        const char* name;
        std::string sql;
        // In line_break and entity 3998 letters leave room for 2 bytes, too few for the 4 of a
        // break or the 5 of an escape, so the text ends there and the note follows. A value of
        // exactly 4000 bytes is shown whole and gets no note.
        std::string shown;
        // Counted with escapes: in line_break 3998 + 4 + 4 = 4006, and in entity 3998 + 5 + 5 =
        // 4008.
        std::size_t stored;
    } cases[] = {
        {"hex", "SELECT hex(zeroblob(524288))", std::string(4000, '0') + note, 65536},
        {"exactly_4000", "SELECT hex(zeroblob(2000))", std::string(4000, '0'), 4000},
        {"two_byte_characters", "SELECT 'a' || replace(hex(zeroblob(2500)), '00', 'é')",
         "a" + twoByteRun + note, 5001},
        {"line_break", "SELECT replace(hex(zeroblob(1999)), '0', 'x') || char(10) || 'yyyy'",
         std::string(3998, 'x') + note, 4006},
        {"entity", "SELECT replace(hex(zeroblob(1999)), '0', 'x') || '& more'",
         std::string(3998, 'x') + note, 4008},
    };
    Db db = OpenMemory();
    for (const auto& c : cases) {
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_EQ(FirstDataCell(outcome.page), c.shown) << c.name;
        EXPECT_EQ(table.Cell(1, 0).size(), c.stored) << c.name;
    }
}

// A page shows at most a million bytes of cell text, cut cells counted as
// shown; it says how many rows it shows, and the table keeps them all.
TEST(ResultPage, RowsPastTheTextBudgetAreLeftOut) {
    const struct {
        const char* name;
        int rows, columns, width;
        // A row is begun as long as the rows before it hold less than a million bytes, and is then
        // written whole. In wide_rows a row has 32 * 100 = 3200 bytes: 312 rows make 998,400, so
        // the 313th is still shown and the 314th is not. In cut_cells 250 * 4000 reaches the
        // million exactly, as do 800 * 1250 in the two cases after it, so no further row follows.
        int shownRows;
        const char* notice;  // between the table and the end of the page
        const char* line;    // the statement's line
    } cases[] = {
        {"wide_rows", 999, 32, 100, 313,
         "Only the first 313 rows are shown: the others hold too much text for one page.",
         "999 rows"},
        {"cut_cells", 999, 1, 9000, 250,
         "Only the first 250 rows are shown: the others hold too much text for one page.",
         "999 rows"},
        {"exactly_the_budget", 800, 1, 1250, 800, "", "800 rows"},
        {"a_row_past_the_budget", 801, 1, 1250, 800,
         "Only the first 800 rows are shown: the others hold too much text for one page.",
         "801 rows"},
        // The limit's line says that the rows after it were never read, not
        // that the result has 1000 rows.
        {"with_the_row_limit", 1200, 32, 100, 313,
         "Dataset too large. Results truncated.<br>Only the first 313 rows are shown: the "
         "others hold too much text for one page.",
         "Only the first 1000 rows were read; the rest, if any, were not"},
    };
    for (const auto& c : cases) {
        std::string sql = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<" +
                          std::to_string(c.rows) + ") SELECT ";
        for (int i = 0; i < c.columns; ++i)
            sql += (i ? ", printf('%0" : "printf('%0") + std::to_string(c.width) + "d', n)";
        sql += " FROM c";
        Db db = OpenMemory();
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), sql, table);
        // The table has each row that was read, shown or not, and the header.
        EXPECT_EQ(table.m_rowCount, std::min(c.rows, 1000) + 1) << c.name;
        // Data rows; the header repeats among them.
        std::size_t rows = 0;
        // The first 20 bytes of a row tell a header by its colour; all other rows are counted as
        // data.
        for (std::size_t at = outcome.page.find("<tr"); at != std::string::npos;
             at = outcome.page.find("<tr", at + 1))
            rows += outcome.page.compare(at, 20, "<tr bgcolor=#f0f0f0>") != 0;
        EXPECT_EQ(rows, static_cast<std::size_t>(c.shownRows)) << c.name;
        // A notice is followed by a break of its own; without one the statement's line comes
        // directly after the table.
        const std::string tail = std::string("</table><br clear=all>") + c.notice +
                                 (*c.notice ? "<br>" : "") + c.line +
                                 "<br>Ran in # ms.</body></html>";
        EXPECT_TRUE(EndsWith(WithoutTime(outcome.page), tail))
            << c.name << "\n"
            << outcome.page.substr(outcome.page.size() -
                                   std::min<std::size_t>(200, tail.size() + 50));
    }
}

// When the row limit stops the text, the page says so if statements were left.
TEST(ResultPage, StatementsLeftByTheRowLimitAreNamed) {
    const std::string skipped = "The statements after this result were not run.<br>";
    // The limit counts the rows of all results; the table holds the last.
    const struct {
        const char* name;
        const char* sql;
        bool notice;
        // In limit_in_second_statement the first SELECT uses 600 rows and the second gets the 400
        // left, 401 with the header. In limit_at_the_last_row 400 + 600 reach the limit with the
        // very last row, and since no statement follows, nothing is said to be left out.
        int rowCount;
    } cases[] = {
        {"delete_after", "SELECT * FROM t; DELETE FROM t", true, 1001},
        {"nothing_after", "SELECT * FROM t", false, 1001},
        {"blanks_and_comments_after", "SELECT * FROM t;  -- done\n /* really */ ;; ", false, 1001},
        {"broken_text_after", "SELECT * FROM t; SELEC 1", true, 1001},
        {"limit_in_second_statement",
         "SELECT n FROM t LIMIT 600; SELECT n FROM t LIMIT 600; SELECT 1", true, 401},
        {"limit_at_the_last_row", "SELECT n FROM t LIMIT 400; SELECT n FROM t LIMIT 600", false,
         601},
        {"exactly_1000_then_more", "SELECT n FROM t WHERE n<=1000; SELECT 1", true, 1001},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        MakeCountingTable(db.get(), 1200);
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        // The text after the limit is never run, so even the misspelled statement in
        // broken_text_after does not make the run fail.
        EXPECT_TRUE(outcome.succeeded) << c.name;
        EXPECT_EQ(table.m_rowCount, c.rowCount) << c.name;
        const std::size_t limit =
            outcome.page.find("</table><br clear=all>Dataset too large. Results truncated.<br>");
        EXPECT_NE(limit, std::string::npos) << c.name;
        // The search starts at the notice, so the sentence counts only when it comes after it.
        const bool named = outcome.page.find(skipped, limit) != std::string::npos;
        EXPECT_EQ(named, c.notice) << c.name << "\n"
                                   << outcome.page.substr(outcome.page.size() - 200);
        // The notice stays the table's own.
        EXPECT_EQ(table.m_notice, "Dataset too large. Results truncated.") << c.name;
    }
}

TEST(ResultPage, StoppedQueryShowsTheEngineTextAndHowItWasStopped) {
    // Some seconds of work, unless it is stopped.
    const char* runaway =
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<20000000) "
        "SELECT count(*) FROM c";
    Db db = OpenMemory();
    Exec(db.get(), "CREATE TABLE a(x)");
    int asked = 0;
    ResultTable table;
    // The hook lets the run go on twice and stops it the third time, so the stop falls inside the
    // long statement and not at its start.
    const QueryOutcome outcome =
        RunQuery(db.get(),
                 std::string("INSERT INTO a VALUES (1); ") + runaway + "; INSERT INTO a VALUES (2)",
                 table, [&] { return ++asked == 3; });
    // A higher count would mean that the hook was asked again after it had called for the stop.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.succeeded);
    // An interruption has no place in the text, so the statement is shown without a mark. The
    // closing line says that the second was stopped where an error would say that it failed.
    EXPECT_EQ(WithoutTime(outcome.page),
              "<html><body bgcolor=#c0c0c0>Statement 1 (line 1): 1 row inserted<br>Statement 2 "
              "of 3 failed:<br><font color=red>interrupted</font><br>The query was stopped with "
              "Esc.<pre>WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE "
              "x&lt;20000000) SELECT count(*) FROM c;</pre>Statement 3 (line 1) was not "
              "run.<br>1 statement ran, the second was stopped, in # ms.</body></html>");
    // The statement before it ran; the one after it did not.
    ResultTable count;
    // One row: the insert before the stop has stayed, and the insert after it never ran.
    RunQuery(db.get(), "SELECT count(*) FROM a", count);
    EXPECT_EQ(count.Cell(1, 0), "1");

    // A hook that never stops changes nothing; a later run without one runs
    // long statements to their end.
    const QueryOutcome done = RunQuery(db.get(), "SELECT 6*7", table, [] { return false; });
    EXPECT_TRUE(done.succeeded);
    EXPECT_FALSE(done.stopped);
    EXPECT_EQ(table.Cell(1, 0), "42");
    // The hook of the run above no longer exists here. If the engine still called it, this long
    // count could be broken off or reach a dead object; it must arrive at 300000.
    EXPECT_TRUE(RunQuery(db.get(),
                         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                         "WHERE x<300000) SELECT count(*) FROM c",
                         table)
                    .succeeded);
    EXPECT_EQ(table.Cell(1, 0), "300000");
}

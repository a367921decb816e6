// What the page says about each statement of a run: what it did, which one
// failed and where, and what the stored table keeps of long values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "query/query_runner.h"
#include "query/result_page.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace {

using support::Db;
using support::Exec;
using support::MakeCountingTable;
using support::OpenMemory;

// Runs SQL texts through RunQuery and checks the page it returns together with the ResultTable it
// fills. A result goes on the page as its table, then the notices about it, then its statement's
// line; the run's time comes last. Each result with rows replaces the one before it in the
// ResultTable, so after a run the page shows them all and the table holds the last. Where a text
// changes data, a second RunQuery with a table of its own counts what is left. The row limit and
// the page's text budget are shared by all statements of a text.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(StatementLines, EachStatementSaysWhatItDid) {
    const struct {
        const char* sql;
        // Looked for anywhere in the page, so a case can check one statement's line out of several
        // and ignore what surrounds it.
        const char* line;
    } cases[] = {
        {"SELECT n FROM t WHERE n <= 51", "51 rows<br>"},
        {"SELECT n FROM t WHERE n = 7", "1 row<br>"},
        {"SELECT n FROM t WHERE n < 0", "Query ok - no rows returned<br>0 rows<br>"},
        {"INSERT INTO t VALUES (1), (2), (3)", "3 rows inserted<br>"},
        {"INSERT INTO t SELECT n FROM t WHERE n = 1", "1 row inserted<br>"},
        {"REPLACE INTO t VALUES (5)", "1 row inserted<br>"},
        {"UPDATE t SET n = n + 1", "25000 rows changed<br>"},
        {"UPDATE t SET n = 0 WHERE n < 0", "0 rows changed<br>"},
        {"DELETE FROM t WHERE n > 15001", "9999 rows deleted<br>"},
        {"WITH a AS (SELECT 1) DELETE FROM t WHERE n IN (SELECT * FROM a)", "1 row deleted<br>"},
        {"WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4) "
         "INSERT INTO t SELECT i FROM c",
         "4 rows inserted<br>"},
        {"WITH a(x) AS (SELECT 2) SELECT x FROM a", "1 row<br>"},
        {"INSERT INTO t VALUES (8), (9) RETURNING n", "</table><br clear=all>2 rows inserted<br>"},
        {"CREATE TABLE expedition (id INTEGER PRIMARY KEY, name TEXT)",
         "Query ok - no rows returned<br>table expedition created<br>"},
        {"create temp table \"Far Away\"(a)", "table Far Away created<br>"},
        {"CREATE TABLE IF NOT EXISTS t(a)", "table t created, unless it existed<br>"},
        {"CREATE UNIQUE INDEX tn ON t(n)", "index tn created<br>"},
        {"CREATE VIEW big AS SELECT * FROM t WHERE n > 100", "view big created<br>"},
        {"CREATE TRIGGER keep AFTER DELETE ON t BEGIN SELECT 1; SELECT 2; END",
         "trigger keep created<br>"},
        {"DROP TABLE t", "table t dropped<br>"},
        {"DROP VIEW IF EXISTS none", "view none dropped, if it existed<br>"},
        {"ALTER TABLE t RENAME TO numbers", "table t renamed to numbers<br>"},
        {"ALTER TABLE t ADD COLUMN label TEXT", "column label added to table t<br>"},
        {"ALTER TABLE t RENAME COLUMN n TO m", "column n of table t renamed to m<br>"},
        {"BEGIN", "transaction started<br>"},
        {"BEGIN; COMMIT", "Statement 2 (line 1): transaction committed<br>"},
        {"BEGIN TRANSACTION; END", "Statement 2 (line 1): transaction committed<br>"},
        {"BEGIN;\n  ROLLBACK", "Statement 2 (line 2): transaction rolled back<br>"},
        {"SAVEPOINT s1; ROLLBACK TO s1; RELEASE s1",
         "Statement 1 (line 1): savepoint s1 started<br>Statement 2 (line 1): rolled back to "
         "savepoint s1<br>Statement 3 (line 1): savepoint s1 released<br>"},
        {"PRAGMA foreign_keys = ON", "pragma foreign_keys set<br>"},
        {"PRAGMA table_info(t)", "1 row<br>"},
        {"-- the first line\n/* a note */ SELECT 1;\n\n;; SELECT 2",
         "Statement 1 (line 2): 1 row<br><table border=0 cellpadding=3 cellspacing=1>"},
        {"-- the first line\n/* a note */ SELECT 1;\n\n;; SELECT 2",
         "Statement 2 (line 4): 1 row<br>2 statements ran in "},
        {"VACUUM", "database vacuumed<br>"},
    };
    for (const auto& c : cases) {
        // A fresh database for each case: some drop or rename t, or leave a transaction open,
        // which would spoil the cases after them.
        Db db = OpenMemory();
        // The values run from 1 to 25000, so deleting n > 15001 takes 25000 - 15001 = 9999 rows.
        // Changes are not held to the 1000 rows that a result may have.
        MakeCountingTable(db.get(), 25000);
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_TRUE(outcome.succeeded) << c.sql << "\n" << outcome.page;
        EXPECT_NE(outcome.page.find(c.line), std::string::npos) << c.sql << "\n"
                                                                << outcome.page.substr(0, 2000);
    }
}

TEST(StatementLines, TheRunsTimeEndsThePage) {
    Db db = OpenMemory();
    ResultTable table;
    const QueryOutcome one = RunQuery(db.get(), "SELECT 1", table);
    // A time that would round to nothing is put in words, and nothing may follow it but the
    // closing tags.
    EXPECT_TRUE(support::EndsWith(one.page, "1 row<br>Ran in under 1 ms.</body></html>"))
        << one.page;
    // Counting to two million makes the run long enough to have its time given as a number.
    const QueryOutcome slow =
        RunQuery(db.get(),
                 "SELECT 1; WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE "
                 "x<2000000) SELECT count(*) FROM c",
                 table);
    EXPECT_GE(slow.milliseconds, 1);
    // Adding 0.5 before the cast rounds to the nearest whole number, as the page does: 12.4 gives
    // 12 and 12.5 gives 13.
    const std::string time = "2 statements ran in " +
                             std::to_string(static_cast<long long>(slow.milliseconds + 0.5)) +
                             " ms.</body></html>";
    EXPECT_TRUE(support::EndsWith(slow.page, time)) << slow.page;
}

// A text of thousands of statements lists a few hundred, counts the rest,
// and still shows every result.
TEST(StatementLines, ALongTextListsTheFirstStatements) {
    std::string sql;
    // One statement to a line, so statement number and line number agree all the way to the final
    // SELECT, which is 3001 in both.
    for (int i = 1; i <= 3000; ++i) sql += "INSERT INTO t VALUES (" + std::to_string(i) + ");\n";
    sql += "SELECT count(*) AS n FROM t;";
    Db db = OpenMemory();
    Exec(db.get(), "CREATE TABLE t(n)");
    ResultTable table;
    const QueryOutcome outcome = RunQuery(db.get(), sql, table);
    EXPECT_TRUE(outcome.succeeded);
    // Of the 3000 inserts 300 are listed, which leaves 2700 to be counted in one line.
    EXPECT_NE(outcome.page.find("Statement 300 (line 300): 1 row inserted<br>and 2700 more "
                                "statements that returned no rows.<br>"),
              std::string::npos);
    // The space after the number keeps the search from matching a longer number that begins with
    // the same digits.
    EXPECT_EQ(outcome.page.find("Statement 301 "), std::string::npos);
    // A statement with a result still gets its own line, however far it stands past the last one
    // listed.
    EXPECT_NE(outcome.page.find("<td align=right>3000</td></tr></table><br clear=all>Statement "
                                "3001 (line 3001): 1 row<br>"),
              std::string::npos);
    EXPECT_LT(outcome.page.size(), 20000u);
}

// Each result its own table; the table the chapters judge holds the last
// result that had rows, and the limit counts the rows of all.
TEST(StatementLines, ResultsKeepTheirOwnTables) {
    const struct {
        const char* name;
        const char* sql;
        int tables;
        // Counts the header too. In limit_over_results the first SELECT uses 700 of the 1000 rows
        // allowed, the second gets the other 300, and the table ends with 301. The DELETE after
        // them never runs, so t keeps its 1200 rows. In delete_between the DELETE does run and
        // leaves 5 rows, which make 6 with the header.
        int rowCount;
        const char* firstCell;
        int left;  // rows of t after the run
    } cases[] = {
        {"select_then_update", "SELECT n FROM t LIMIT 3; UPDATE t SET n = n WHERE n < 0", 1, 4, "1",
         1200},
        {"two_selects", "SELECT 'x' AS a; SELECT n AS b FROM t WHERE n = 9", 2, 2, "9", 1200},
        {"empty_select_last", "SELECT n FROM t LIMIT 2; SELECT n FROM t WHERE n < 0", 1, 3, "1",
         1200},
        {"limit_over_results", "SELECT n FROM t LIMIT 700; SELECT n FROM t; DELETE FROM t", 2, 301,
         "1", 1200},
        {"delete_between", "SELECT n FROM t LIMIT 1; DELETE FROM t WHERE n > 5; SELECT n FROM t", 2,
         6, "1", 5},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        MakeCountingTable(db.get(), 1200);
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_TRUE(outcome.succeeded) << c.name;
        EXPECT_EQ(Occurrences(outcome.page, "<table "), static_cast<std::size_t>(c.tables))
            << c.name;
        EXPECT_EQ(table.m_rowCount, c.rowCount) << c.name;
        EXPECT_EQ(table.Cell(1, 0), c.firstCell) << c.name;
        // A separate table, so that counting does not replace the result under test; the new run
        // also starts with a fresh row limit.
        ResultTable count;
        RunQuery(db.get(), "SELECT count(*) FROM t", count);
        EXPECT_EQ(count.Cell(1, 0), std::to_string(c.left)) << c.name;
    }
}

// The page's budget of cell text holds over all its tables.
TEST(ResultPageLayout, ResultsShareThePagesTextBudget) {
    Db db = OpenMemory();
    MakeCountingTable(db.get(), 1000);
    ResultTable table;
    // The first result takes 200 * 4000 = 800,000 bytes of the page's million. The 200,000 left
    // are used up by 50 rows of the second, so only the second gets the notice.
    const QueryOutcome outcome = RunQuery(db.get(),
                                          "SELECT printf('%09000d', n) FROM t LIMIT 200; "
                                          "SELECT printf('%09000d', n) FROM t LIMIT 200",
                                          table);
    // Each cell shows 4000 bytes: 200 rows, then 50 of the second result.
    EXPECT_NE(outcome.page.find("</table><br clear=all>Statement 1 (line 1): 200 rows<br>"),
              std::string::npos);
    EXPECT_NE(outcome.page.find("</table><br clear=all>Only the first 50 rows are shown: the "
                                "others hold too much text for one page.<br>Statement 2 (line 1): "
                                "200 rows<br>"),
              std::string::npos)
        << outcome.page.substr(outcome.page.size() - 400);
    // The budget limits the page alone: the table still has all 200 rows of the second result and
    // its header.
    EXPECT_EQ(table.m_rowCount, 201);
}

// Each table names its columns once, in its first row: the pane keeps that
// row in sight as the table scrolls, so no row repeats it.
TEST(ResultPageLayout, EachTableHasOneHeaderRow) {
    const struct {
        const char* sql;
        std::size_t headers;
    } cases[] = {
        {"SELECT n AS number FROM t LIMIT 50", 1},
        {"SELECT n AS number FROM t LIMIT 51", 1},
        {"SELECT n AS number FROM t", 1},
        {"SELECT n AS number FROM t LIMIT 600; SELECT n AS number FROM t LIMIT 300", 2},
    };
    // One database serves all cases, because they only read from it.
    Db db = OpenMemory();
    MakeCountingTable(db.get(), 1000);
    for (const auto& c : cases) {
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_EQ(Occurrences(outcome.page, "<tr bgcolor=#f0f0f0><td align=center><b>number"),
                  c.headers)
            << c.sql;
        // The count above asks for the column's name as well; this one takes the start of a header
        // row alone, so a repeated header with other contents would show up too.
        EXPECT_EQ(Occurrences(outcome.page, kHeaderRowStart), c.headers) << c.sql;
        // The first data row comes right after the header.
        EXPECT_NE(outcome.page.find("<b>number</b></td></tr><tr bgcolor=#b0b0b0><td "
                                    "align=right>1</td>"),
                  std::string::npos)
            << c.sql;
    }
}

// Which statement failed, where, and what ran around it.
TEST(FailedStatement, IsNamedMarkedAndPlaced) {
    const std::string trigger =
        "CREATE TABLE a(x); CREATE TABLE b(y NOT NULL);\nCREATE TRIGGER tr AFTER INSERT ON a "
        "BEGIN INSERT INTO b VALUES (NULL); SELECT 1; END;\nINSERT INTO a VALUES (1);\nSELECT 2";
    const struct {
        const char* name;
        std::string sql;
        // Byte positions in the whole text, not in the statement; offset is -1 when the engine
        // names no place. The end lies just past the semicolon. In second_of_three the first
        // statement and its line feed fill bytes 0 to 9, so SELEC begins at 10, and the 8 bytes of
        // its statement end at 18. In at_the_end the error is at 19, the length of the text.
        int offset, begin, end;
        std::string parts[4];
    } cases[] = {
        {"second_of_three",
         "SELECT 1;\nSELEC 2;\nSELECT 3",
         10,
         10,
         18,
         {"Statement 2 of 3 failed:<br><font color=red>near \"SELEC\": syntax error</font>",
          "<pre><font color=red><b><u>SELEC</u></b></font> 2;</pre>",
          // The statement before it ran, with its table, then the failure.
          "</table><br clear=all>Statement 1 (line 1): 1 row<br>Statement 2 of 3 failed:",
          "Statement 3 (line 3) was not run.<br>1 statement ran, the second failed, in "}},
        {"at_offset_0",
         "SELEKT 1",
         0,
         0,
         8,
         {"<body bgcolor=#c0c0c0><font color=red>near \"SELEKT\": syntax error</font><pre><font "
          "color=red><b><u>SELEKT</u></b></font> 1</pre>",
          "", "", ""}},
        {"at_the_end",
         "SELECT 1; SELECT (1",
         19,
         10,
         19,
         {"Statement 2 of 2 failed:<br><font color=red>incomplete input</font>",
          "<pre>SELECT (1<font color=red><b> &lt;- the text ends here</b></font></pre>", "", ""}},
        {"missing_table",
         "CREATE TABLE a(x);\nSELECT * FROM  nowhere;",
         34,
         19,
         42,
         {"<pre>SELECT * FROM  <font color=red><b><u>nowhere</u></b></font>;</pre>",
          "Statement 1 (line 1): table a created<br>", "", ""}},
        {"constraint_has_no_place",
         "CREATE TABLE u(a UNIQUE); INSERT INTO u VALUES (1), (1)",
         -1,
         26,
         55,
         {"Statement 2 of 2 failed:<br><font color=red>UNIQUE constraint failed: u.a</font><pre>"
          "INSERT INTO u VALUES (1), (1)</pre>",
          "", "", ""}},
        {"inside_a_trigger",
         trigger,
         -1,
         static_cast<int>(trigger.find("INSERT INTO a")),
         static_cast<int>(trigger.find("INSERT INTO a")) + 25,
         {"Statement 4 of 5 failed:<br><font color=red>NOT NULL constraint failed: b.y</font>",
          "Statement 3 (line 2): trigger tr created<br>", "Statement 5 (line 4) was not run.<br>",
          ""}},
        {"several_not_run",
         "SELECT 1; DELETE FROM nowhere; SELECT 2;\n\n -- last\n SELECT 3; SELECT 4",
         22,
         10,
         30,
         {"Statement 2 of 5 failed:", "Statements 3 to 5, from line 1 on, were not run.<br>", "",
          ""}},
    };
    for (const auto& c : cases) {
        // The cases create tables of the same names, so each needs an empty database.
        Db db = OpenMemory();
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_FALSE(outcome.succeeded) << c.name;
        EXPECT_EQ(outcome.errorOffset, c.offset) << c.name;
        EXPECT_EQ(outcome.failedBegin, c.begin) << c.name;
        EXPECT_EQ(outcome.failedEnd, c.end) << c.name;
        for (const std::string& part : c.parts)
            EXPECT_NE(outcome.page.find(part), std::string::npos) << c.name << "\n" << outcome.page;
    }
}

// Statements too short for the engine's progress handler are stopped
// between them.
TEST(FailedStatement, ATextOfShortStatementsStopsBetweenThem) {
    std::string sql;
    for (int i = 0; i < 50000; ++i) sql += "INSERT INTO a VALUES (1);\n";
    Db db = OpenMemory();
    Exec(db.get(), "CREATE TABLE a(x)");
    ResultTable table;
    int asked = 0;
    // The hook asks for a stop the first time it is called. The count must then stay at 1: once
    // told to stop, the run does not ask again.
    const QueryOutcome outcome = RunQuery(db.get(), sql, table, [&] { return ++asked > 0; });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(asked, 1);
    // The number of the stopped statement is left out, since it depends on when the hook is first
    // asked.
    EXPECT_NE(outcome.page.find(" of 50000 failed:<br><font color=red>interrupted</font><br>The "
                                "query was stopped with Esc."),
              std::string::npos)
        << outcome.page.substr(0, 300);
    ResultTable count;
    RunQuery(db.get(), "SELECT count(*) FROM a", count);
    EXPECT_LT(std::stoi(count.Cell(1, 0)), 50000);
    // The stopped statement is included in statementsRun but added no row, hence the one less. The
    // inserts before it stay in the table; stopping undoes none of them.
    EXPECT_EQ(count.Cell(1, 0), std::to_string(outcome.statementsRun - 1));
}

// A text that fails after results shows them first, each with its line, as a
// text that ran would; the stored table is the last result with rows, which
// is what the chapter checks judge.
TEST(FailedStatement, ResultsBeforeItStayOnThePage) {
    // How much longer a page may be for its failure than the page of the statements before it.
    constexpr std::size_t kFailurePartBytes = 4000;
    std::string wide = "SELECT n";
    for (int c = 1; c < 32; ++c) wide += ", printf('%040d', n)";
    // 999 rows stay below the row limit, so the failing statement after them is still reached. A
    // row holds 31 * 40 bytes and the digits of n, about 1240 in all, so the page's million bytes
    // run out after some 800 rows and the notice appears.
    wide +=
        " FROM (WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<999) "
        "SELECT n FROM c)";
    const struct {
        const char* name;
        std::string sql;
        std::string before;                // the statements before the failure
        std::vector<std::string> inOrder;  // parts the page holds, in this order
        int tables;                        // tables on the page
        const char* lastCell;              // the stored table's first data cell
    } cases[] = {
        {"two_results_then_a_missing_table",
         "SELECT 1 AS a; SELECT 2 AS b; SELECT * FROM nosuch",
         "SELECT 1 AS a; SELECT 2 AS b",
         {"<b>a</b>", "Statement 1 (line 1): 1 row<br>", "<b>b</b>",
          "Statement 2 (line 1): 1 row<br>", "Statement 3 of 3 failed:", "no such table: nosuch",
          "<u>nosuch</u>", "2 statements ran, the third failed, in "},
         2,
         "2"},
        {"the_first_fails",
         "SELECT * FROM nosuch; SELECT 1 AS a",
         "",
         {"<body bgcolor=#c0c0c0>Statement 1 of 2 failed:", "Statement 2 (line 1) was not run.",
          "Ran in "},
         0,
         ""},
        {"a_change_then_a_result_then_a_failure",
         "CREATE TABLE t(x);\nINSERT INTO t VALUES (7);\nSELECT x FROM t;\nSELEC 1;\nSELECT 9",
         "CREATE TABLE t(x);\nINSERT INTO t VALUES (7);\nSELECT x FROM t;",
         {"Statement 1 (line 1): table t created<br>", "Statement 2 (line 2): 1 row inserted<br>",
          "<b>x</b>", "Statement 3 (line 3): 1 row<br>", "Statement 4 of 5 failed:",
          "Statement 5 (line 5) was not run.", "3 statements ran, the fourth failed, in "},
         1,
         "7"},
        // 999 rows of 32 columns: the page's own bounds hold for the tables
        // before a failure.
        {"a_wide_result_then_a_failure",
         wide + "; SELECT * FROM nosuch",
         wide,
         {"Only the first ", " rows are shown: the others hold too much text for one page.",
          "Statement 1 (line 1): 999 rows<br>",
          "Statement 2 of 2 failed:", "1 statement ran, the second failed, in "},
         1,
         "1"},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_FALSE(outcome.succeeded) << c.name;
        std::size_t at = 0;
        for (const std::string& part : c.inOrder) {
            // Each search starts where the part before it ended, so the parts must come in the
            // order listed.
            const std::size_t found = outcome.page.find(part, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << part << "\n"
                                                << outcome.page.substr(0, 4000);
            // After a miss the position stays where it was, so one missing part does not make the
            // parts after it fail as well.
            if (found != std::string::npos) at = found + part.size();
        }
        EXPECT_EQ(Occurrences(outcome.page, "<table "), static_cast<std::size_t>(c.tables))
            << c.name;
        // What comes before the failure is the page of those statements
        // alone, bounds and all; the failure adds a bounded part.
        Db alone = OpenMemory();
        ResultTable aloneTable;
        EXPECT_LE(outcome.page.size(),
                  RunQuery(alone.get(), c.before, aloneTable).page.size() + kFailurePartBytes)
            << c.name;
        // The header counts as a row, so there is a data cell to read only when the count is above
        // 1.
        EXPECT_EQ(table.m_rowCount > 1 ? table.Cell(1, 0) : "", c.lastCell) << c.name;
    }
}

// Texts that are hard to show: every page is whole, valid UTF-8 and of a
// bounded size.
TEST(FailedStatement, HardTextsGetSoundPages) {
    std::string thousand;
    for (int i = 1; i < 1000; ++i)
        thousand += "INSERT INTO t VALUES (" + std::to_string(i) + ");\n";
    // The thousandth statement fails. Of the 999 inserts before it 300 are listed and 699 counted.
    thousand += "INSERT INTO nowhere VALUES (0);";
    // The failure lies behind a million bytes of the same statement, so the page must show the
    // text around the marked place and not the statement from its start.
    const std::string big = "SELECT '" + std::string(1000000, 'x') + "' FROM nowhere";
    const struct {
        const char* name;
        std::string sql;
        std::string part;
        // Far below the length of the longest text, so a page that repeated its statement in full
        // would not pass.
        std::size_t maxPage;
    } cases[] = {
        // Listed as a text that ran lists them: a few hundred lines, then a count.
        {"thousand_statements", thousand,
         "Statement 300 (line 300): 1 row inserted<br>and 699 more statements that returned no "
         "rows.<br>Statement 1000 of 1000 failed:",
         16000},
        {"one_megabyte_statement", big,
         "xxx' FROM <font color=red><b><u>nowhere</u></b></font></pre>", 10000},
        {"invalid_utf8", "SELECT '\xFF\xFE' FROM \"caf\xE9\"",
         "<pre>SELECT '\xEF\xBF\xBD\xEF\xBF\xBD'", 10000},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        Exec(db.get(), "CREATE TABLE t(n)");
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_FALSE(outcome.succeeded) << c.name;
        EXPECT_NE(outcome.page.find(c.part), std::string::npos) << c.name << "\n"
                                                                << outcome.page.substr(0, 3000);
        EXPECT_LE(outcome.page.size(), c.maxPage) << c.name;
        // MakeValidUtf8 works in place and leaves valid text as it is, so a copy that comes back
        // unchanged shows that the page was valid.
        std::string repaired = outcome.page;
        MakeValidUtf8(repaired);
        EXPECT_EQ(repaired, outcome.page) << c.name;
        EXPECT_TRUE(support::EndsWith(outcome.page, "</body></html>")) << c.name;
    }
}

// The runaway result: a thousand values of megabytes. The table
// keeps a bounded part of each long value, numbers whole.
TEST(StoredValues, AreBoundedInEachCellAndInAll) {
    Db db = OpenMemory();
    ResultTable table;
    // The long column alone asks for 1000 * 300,000 bytes, far more than the table keeps. The two
    // other columns must come through whole even when the total is used up.
    const QueryOutcome outcome =
        RunQuery(db.get(),
                 "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<1000) "
                 "SELECT i, printf('%.*c', 300000, 'x') AS long, printf('%.*c', 1024, 'y') AS "
                 "kb FROM c",
                 table);
    ASSERT_TRUE(outcome.succeeded);
    ASSERT_EQ(table.m_rowCount, 1001);
    std::size_t stored = 0;
    // The sum starts at row 1, because m_storedBytes does not count the header's cells.
    for (int r = 1; r < table.m_rowCount; ++r) {
        EXPECT_EQ(table.Cell(r, 0), std::to_string(r));
        EXPECT_EQ(table.Cell(r, 2), std::string(1024, 'y')) << r;
        // The size differs from row to row: early values get the full cell bound, and those after
        // the total is spent, roughly 250 rows on, are cut much shorter.
        const std::size_t size = table.Cell(r, 1).size();
        EXPECT_LE(size, ResultTable::kMaxStoredCellBytes);
        EXPECT_GE(size, ResultTable::kAlwaysWholeBytes);
        for (int c = 0; c < 3; ++c) stored += table.Cell(r, c).size();
    }
    EXPECT_EQ(table.Cell(1, 1).size(), 65536u);
    EXPECT_EQ(table.m_storedBytes, stored);
    // 16 MB, then the values that are always whole, the long ones cut to that.
    EXPECT_GE(stored, ResultTable::kMaxStoredBytes);
    // Past the total a cell can add no more than kAlwaysWholeBytes, and there are 1000 rows of 3
    // cells, which gives the upper limit.
    EXPECT_LE(stored, ResultTable::kMaxStoredBytes + 1000 * 3 * ResultTable::kAlwaysWholeBytes);
    // One for each row: the 300,000-byte value. Neither the numbers nor the values of 1024 bytes
    // may be among those cut.
    EXPECT_EQ(table.m_cutValues, 1000);
    EXPECT_NE(outcome.page.find("1000 values were kept only in part: a result keeps at most "
                                "65536 bytes of a value."),
              std::string::npos);
}

// A cut value ends before an escape or a character that would not fit.
TEST(StoredValues, AreCutBetweenCharacters) {
    const struct {
        const char* name;
        const char* sql;
        std::string end;
        // The bound is 65536 bytes of stored text, escapes included. In entity, 65530 letters and
        // one 5-byte escape make 65535, and a second escape would not fit. In two_bytes, 1 + 2 *
        // 32767 = 65535, one byte short of another character; in three_bytes, 1 + 3 * 21845 fills
        // the bound exactly. In line_feed the 4 bytes of the break would reach 65538, so the value
        // ends before it at 65534.
        std::size_t size;
    } cases[] = {
        {"ascii", "SELECT printf('%.*c', 70000, 'a')", "aaa", 65536},
        {"entity", "SELECT printf('%.*c', 65530, 'a') || '&&'", "a&amp;", 65535},
        {"two_bytes", "SELECT 'a' || replace(printf('%.*c', 40000, 'x'), 'x', 'é')", "é", 65535},
        {"three_bytes", "SELECT 'a' || replace(printf('%.*c', 40000, 'x'), 'x', '★')", "★", 65536},
        {"line_feed", "SELECT printf('%.*c', 65534, 'a') || char(10) || 'b'", "aa", 65534},
    };
    Db db = OpenMemory();
    for (const auto& c : cases) {
        // A new table for each case, so that m_cutValues counts this case's value alone.
        ResultTable table;
        RunQuery(db.get(), c.sql, table);
        const std::string& cell = table.Cell(1, 0);
        EXPECT_EQ(cell.size(), c.size) << c.name;
        EXPECT_TRUE(support::EndsWith(cell, c.end)) << c.name;
        EXPECT_EQ(table.m_cutValues, 1) << c.name;
    }
}

}  // namespace

// EXPLAIN QUERY PLAN on the page: the tree the sqlite3 shell draws for the
// same plan, above the engine's own rows.
#include "query/query_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "query/query_runner.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace {

using support::Db;
using support::Exec;
using support::OpenMemory;

// The part of `page` from the first `from` to the next `to`, both included. If either is not there
// the result is empty, which then fails the comparison with the expected tree.
std::string Between(const std::string& page, const std::string& from, const std::string& to) {
    const std::size_t begin = page.find(from);
    if (begin == std::string::npos) return "";
    const std::size_t end = page.find(to, begin);
    return end == std::string::npos ? "" : page.substr(begin, end + to.size() - begin);
}

// The trees are those `sqlite3` prints for the same schema and statement.
TEST(QueryPlan, IsDrawnAsTheShellDrawsItAboveItsRows) {
    // Builds a join of 64 tables, t0 to t63, the most SQLite allows in one join. Each table is
    // found by the value of the one before it, as in t1.x = t0.v, so the plan scans t0 and
    // searches the other 63 by rowid.
    std::string join = "EXPLAIN QUERY PLAN SELECT 1 FROM a AS t0";
    std::string joinTree = "<pre>QUERY PLAN\n|--SCAN t0\n";
    for (int i = 1; i < 64; ++i) {
        join += " JOIN a AS t" + std::to_string(i) + " ON t" + std::to_string(i) + ".x = t" +
                std::to_string(i - 1) + ".v";
        // The last line of a level is drawn with a corner and the others with a branch, so only
        // t63 gets the corner.
        joinTree += std::string(i == 63 ? "`--" : "|--") + "SEARCH t" + std::to_string(i) +
                    " USING INTEGER PRIMARY KEY (rowid=?)\n";
    }
    joinTree += "</pre>";
    const struct {
        const char* name;
        std::string sql;
        std::string tree;
    } cases[] = {
        {"subqueries_nest",
         "EXPLAIN QUERY PLAN SELECT * FROM a WHERE x IN (SELECT y FROM b WHERE w=1) AND v > "
         "(SELECT max(w) FROM b) ORDER BY v",
         "<pre>QUERY PLAN\n"
         "|--SEARCH a USING INTEGER PRIMARY KEY (rowid=?)\n"
         "|--LIST SUBQUERY 1\n"
         "|  `--SEARCH b USING INDEX bw (w=?)\n"
         "|--SCALAR SUBQUERY 2\n"
         "|  `--SEARCH b USING COVERING INDEX bw\n"
         "`--USE TEMP B-TREE FOR ORDER BY\n"
         "</pre>"},
        {"one_scan", "explain query plan select * from b", "<pre>QUERY PLAN\n`--SCAN b\n</pre>"},
        {"a_64_way_join", join, joinTree},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        // The expected trees depend on this schema: x as the rowid gives the INTEGER PRIMARY KEY
        // searches, and the index bw gives both searches of b.
        Exec(db.get(),
             "CREATE TABLE a(x INTEGER PRIMARY KEY, v); CREATE TABLE b(y, w); "
             "CREATE INDEX bw ON b(w)");
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        ASSERT_TRUE(outcome.succeeded) << c.name << outcome.page;
        EXPECT_EQ(Between(outcome.page, "<pre>QUERY PLAN", "</pre>"), c.tree) << c.name;
        // The engine's rows are kept under the tree.
        EXPECT_LT(outcome.page.find("QUERY PLAN"), outcome.page.find("<b>detail</b>")) << c.name;
    }
}

TEST(QueryPlan, OtherResultsGetNoTree) {
    Db db = OpenMemory();
    ResultTable table;
    // Each result comes close to a plan without being one: the first has no detail column, the
    // second is plain EXPLAIN, and the third calls its last column details.
    for (const char* sql : {"SELECT 1 AS id, 0 AS parent, 0 AS notused", "EXPLAIN SELECT 1",
                            "SELECT 1 AS id, 0 AS parent, 0 AS notused, 'x' AS details"}) {
        const QueryOutcome outcome = RunQuery(db.get(), sql, table);
        EXPECT_EQ(outcome.page.find("QUERY PLAN"), std::string::npos) << sql;
    }
}

// Rows that no plan of the engine has: each still shown once.
TEST(QueryPlan, RowsOfAnyShapeAreEachShownOnce) {
    // Parent 0 means the top level. B names parent 9, which no row has, so it is drawn at the top.
    // In the loop each row is the other's parent: A comes first and starts the tree, and B hangs
    // under it.
    const struct {
        const char* name;
        const char* sql;
        const char* tree;
    } cases[] = {
        {"missing_parent", "VALUES (2, 0, 0, 'A'), (3, 9, 0, 'B')",
         "<pre>QUERY PLAN\n|--A\n`--B\n</pre>"},
        {"own_parent", "VALUES (2, 2, 0, 'A')", "<pre>QUERY PLAN\n`--A\n</pre>"},
        {"a_loop", "VALUES (2, 3, 0, 'A'), (3, 2, 0, 'B')", "<pre>QUERY PLAN\n`--A\n`--B\n</pre>"},
    };
    for (const auto& c : cases) {
        Db db = OpenMemory();
        ResultTable table;
        // VALUES calls its columns column1 to column4, so they are renamed here to the four column
        // names of a plan.
        RunQuery(db.get(),
                 std::string("SELECT column1 AS id, column2 AS parent, column3 AS notused, "
                             "column4 AS detail FROM (") +
                     c.sql + ")",
                 table);
        // Stops the test if the rows are not taken for a plan, since the tree would then prove
        // nothing.
        ASSERT_TRUE(IsQueryPlan(table)) << c.name;
        EXPECT_EQ(QueryPlanTree(table), c.tree) << c.name;
    }
}

}  // namespace

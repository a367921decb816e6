// Parting a learner's text into statements, as the engine's rule for a
// complete statement has it, in time linear in the text: the kept texts of
// a chapter may hold 4 MB, and a check reads them all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>
#include <string>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/chapter_checks.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> statements;
};

const SplitCase kSplitCases[] = {
    {"Two", "SELECT 1; SELECT 2", {"SELECT 1;", " SELECT 2"}},
    {"SemicolonInString", "SELECT ';'; SELECT 2;", {"SELECT ';';", " SELECT 2;"}},
    {"DoubledQuote", "SELECT 'it''s; here'; SELECT 2", {"SELECT 'it''s; here';", " SELECT 2"}},
    {"QuotedNames",
     "SELECT \"a;b\", [c;d], `e;f` FROM t; SELECT 2",
     {"SELECT \"a;b\", [c;d], `e;f` FROM t;", " SELECT 2"}},
    {"Comments",
     "SELECT 1 /* ; */; -- ; here\nSELECT 2",
     {"SELECT 1 /* ; */;", " -- ; here\nSELECT 2"}},
    {"Trigger",
     "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN INSERT INTO s VALUES (1); "
     "INSERT INTO s VALUES (2); END; SELECT 1",
     {"CREATE TRIGGER t AFTER INSERT ON hilight BEGIN INSERT INTO s VALUES (1); "
      "INSERT INTO s VALUES (2); END;",
      " SELECT 1"}},
    {"TemporaryTrigger",
     "create temporary trigger t after insert on hilight begin select 1; end;select 2;",
     {"create temporary trigger t after insert on hilight begin select 1; end;", "select 2;"}},
    {"ExplainedTrigger",
     "EXPLAIN CREATE TRIGGER t AFTER INSERT ON h BEGIN SELECT 1; END; SELECT 2",
     {"EXPLAIN CREATE TRIGGER t AFTER INSERT ON h BEGIN SELECT 1; END;", " SELECT 2"}},
    // END inside the body, not before a semicolon, does not end the trigger.
    {"TriggerWithCase",
     "CREATE TRIGGER t AFTER INSERT ON h BEGIN SELECT CASE WHEN 1 THEN 2 END; END; SELECT 3",
     {"CREATE TRIGGER t AFTER INSERT ON h BEGIN SELECT CASE WHEN 1 THEN 2 END; END;", " SELECT 3"}},
    // A table named like the words of the rule is only a name.
    {"CreateTableNamedTrigger",
     "CREATE TABLE \"trigger\" (x); CREATE TABLE end_ (x); SELECT 1",
     {"CREATE TABLE \"trigger\" (x);", " CREATE TABLE end_ (x);", " SELECT 1"}},
    {"UnendedString", "SELECT 'abc; SELECT 2; SELECT 3", {"SELECT 'abc; SELECT 2; SELECT 3"}},
    // An unended comment runs to the end of the text: a part of nothing.
    {"UnendedComment", "SELECT 1; /* ; SELECT 2;", {"SELECT 1;"}},
    {"EmptyParts", "SELECT 1;;; ; -- done\n", {"SELECT 1;"}},
    {"Nothing", "", {""}},
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCases, PartsAsTheEngine) {
    const SplitCase& c = GetParam();
    const std::vector<std::string> statements = SplitStatements(c.text);
    EXPECT_EQ(statements, c.statements);
    // Held against the engine's own rule: each part but the last is a
    // complete statement, and none ends sooner at one of its semicolons.
    for (size_t i = 0; i + 1 < statements.size(); ++i) {
        const std::string& part = statements[i];
        EXPECT_TRUE(sqlite3_complete(part.c_str())) << part;
        for (size_t at = part.find(';'); at + 1 < part.size(); at = part.find(';', at + 1)) {
            EXPECT_FALSE(sqlite3_complete(part.substr(0, at + 1).c_str()))
                << part << " ends at " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitCases, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return info.param.name;
                         });

// Chapter 6's right INSERTs, then a SELECT of a string holding 4 MB of
// semicolons, the most the kept texts may hold: parted right and judged
// within the run's time. (Read again at every semicolon, the string alone
// took a minute for 640,000 of them.)
TEST(SplitBigTexts, SemicolonsInAString) {
    const std::string inserts =
        "INSERT INTO hilight VALUES (1);INSERT INTO hilight VALUES (2);"
        "INSERT INTO hilight VALUES (3);INSERT INTO hilight VALUES (4);"
        "INSERT INTO hilight VALUES (5);";
    const std::string select = "SELECT '" + std::string(4 << 20, ';') + "' AS notes;";
    const std::vector<std::string> statements = SplitStatements(inserts + select);
    ASSERT_EQ(statements.size(), 6u);
    EXPECT_EQ(statements[4], "INSERT INTO hilight VALUES (5);");
    EXPECT_EQ(statements[5], select);
    const std::string text = inserts + select;
    EXPECT_STREQ(InsertedWithValues(LastRun{true, false, "", text, {text}}).page, kGuru06Ok);
}

// Many short statements, and a trigger body of many: 4 MB each.
TEST(SplitBigTexts, ManyStatements) {
    std::string many;
    while (many.size() < (4u << 20)) many += "SELECT 1;";
    EXPECT_EQ(SplitStatements(many).size(), many.size() / 9);
    std::string trigger = "CREATE TRIGGER t AFTER INSERT ON h BEGIN ";
    while (trigger.size() < (4u << 20)) trigger += "SELECT 1;";
    trigger += " END;";
    EXPECT_EQ(SplitStatements(trigger + "SELECT 2"),
              (std::vector<std::string>{trigger, "SELECT 2"}));
}

}  // namespace

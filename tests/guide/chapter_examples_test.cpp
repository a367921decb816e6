// Chapter pages whose examples say they leave the galaxy as it was: every
// example box of the page runs in page order, as a learner copies them one
// after the other, on a freshly generated 25k galaxy, and afterwards the
// schema and every row of the galaxy's tables are as the generator made them.
// A learner who tries them all starts the chapter's task on the galaxy that
// the task and its verdict expect.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "galaxy/galaxy_build.h"
#include "query/query_runner.h"
#include "tests/assets/page_markup.h"

namespace {

struct CleanPage {
    const char* entry;
};

// Chapter 9 doubles and changes classes and then shows how to put them back;
// 13, 15 and 19 drop what their examples made.
const CleanPage kCleanPages[] = {{"guru09.htm"}, {"guru13.htm"}, {"guru15.htm"}, {"guru19.htm"}};

void PrintTo(const CleanPage& c, std::ostream* os) { *os << c.entry; }

std::string ReadPage(const char* entry) {
    std::ifstream file(std::string(ORBITRA_SOURCE_DIR) + "/assets/" + entry, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int Count(sqlite3* db, const std::string& sql) {
    ResultTable table;
    RunQuery(db, sql, table);
    return std::atoi(table.Cell(1, 0).c_str());
}

// Rows of `table` in one schema that the other lacks, both ways round.
std::string Differing(const char* table) {
    const std::string here = std::string("main.") + table;
    const std::string made = std::string("made.") + table;
    return "SELECT (SELECT COUNT(*) FROM (SELECT * FROM " + here + " EXCEPT SELECT * FROM " + made +
           ")) + (SELECT COUNT(*) FROM (SELECT * FROM " + made + " EXCEPT SELECT * FROM " + here +
           "))";
}

class CleanPageCases : public testing::TestWithParam<CleanPage> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_open(":memory:", &s_made), SQLITE_OK);
        ASSERT_TRUE(FillGalaxy(s_made, 1, nullptr).succeeded);
    }
    static void TearDownTestSuite() {
        sqlite3_close(s_made);
        s_made = nullptr;
    }
    // The learner's galaxy, with the generated one beside it as "made".
    void SetUp() override {
        ASSERT_NE(s_made, nullptr);
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_db, "ATTACH ':memory:' AS made", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const char* schema : {"main", "made"}) {
            sqlite3_backup* copy = sqlite3_backup_init(m_db, schema, s_made, "main");
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
            EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
        }
    }
    void TearDown() override { sqlite3_close(m_db); }

    sqlite3* m_db = nullptr;
    static sqlite3* s_made;
};

sqlite3* CleanPageCases::s_made = nullptr;

TEST_P(CleanPageCases, ExamplesLeaveTheGalaxyAsMade) {
    const std::vector<std::string> boxes = guide_pages::ExampleBoxes(ReadPage(GetParam().entry));
    ASSERT_FALSE(boxes.empty());
    for (const std::string& box : boxes) {
        ResultTable result;
        EXPECT_TRUE(RunQuery(m_db, box, result).succeeded) << box;
    }
    EXPECT_NE(sqlite3_get_autocommit(m_db), 0) << "a transaction is left open";
    EXPECT_EQ(Count(m_db,
                    "SELECT COUNT(*) FROM (SELECT type, name, sql FROM main.sqlite_master "
                    "EXCEPT SELECT type, name, sql FROM made.sqlite_master)"),
              0)
        << "something the examples made is left";
    for (const char* table : {"stars", "planets", "moons", "hilight"}) {
        EXPECT_EQ(Count(m_db, Differing(table)), 0) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CleanPageCases, testing::ValuesIn(kCleanPages),
                         [](const testing::TestParamInfo<CleanPage>& info) {
                             std::string name = info.param.entry;
                             return name.substr(0, name.find('.'));
                         });

// The end page's tidy-up, after chapters 13 to 20 done with names of the
// learner's own: what the chapters asked for is gone, and highlighting works
// again whatever the trigger on hilight was called.
TEST_F(CleanPageCases, EndPageTidiesUpWhateverTheTriggerIsCalled) {
    constexpr const char* kChapters =
        "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
        "CREATE TABLE expedition (starid INTEGER PRIMARY KEY, note TEXT);"
        "CREATE TABLE sightings (starid INTEGER, seen TEXT);"
        "CREATE TRIGGER seen_it AFTER INSERT ON hilight BEGIN "
        "INSERT INTO sightings (starid) VALUES (NEW.starid); END;"
        "CREATE INDEX planets_radius ON planets (radius);"
        "INSERT INTO hilight VALUES (1), (2)";
    ASSERT_EQ(sqlite3_exec(m_db, kChapters, nullptr, nullptr, nullptr), SQLITE_OK);
    const std::vector<std::string> boxes = guide_pages::ExampleBoxes(ReadPage("guruend.htm"));
    ASSERT_FALSE(boxes.empty());
    for (const std::string& box : boxes) {
        ResultTable result;
        EXPECT_TRUE(RunQuery(m_db, box, result).succeeded) << box;
    }
    EXPECT_EQ(Count(m_db,
                    "SELECT COUNT(*) FROM (SELECT type, name FROM main.sqlite_master "
                    "EXCEPT SELECT type, name FROM made.sqlite_master)"),
              0)
        << "something the chapters made is left";
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM hilight"), 0);
    ResultTable result;
    EXPECT_TRUE(RunQuery(m_db, "INSERT INTO hilight VALUES (3)", result).succeeded);
}

}  // namespace

// The packed archive's pages against the galaxy and against each other: every
// Reference example runs alone on a fresh 25k galaxy and leaves it fit for the
// chapters (the worked solutions of chapters 6 and 7 still pass the real
// judgement afterwards), and every link of a page leads to a page and an
// anchor that exist.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "galaxy/galaxy_build.h"
#include "guide/archive_entries.h"
#include "guide/chapter_checks.h"
#include "guide/chapters.h"
#include "query/query_runner.h"
#include "tests/assets/archive_reader.h"
#include "tests/assets/page_markup.h"

namespace {

// The archive is read on the first call and kept for the rest of the run, so all tests here share
// one reading. An unreadable archive gives an empty map, which is why the tests that loop over
// pages or boxes first assert that there are some.
const std::map<std::string, std::string>& Pages() {
    static const std::map<std::string, std::string> pages =
        guide_pages::ReadArchivePages(std::string(ORBITRA_RUN_DIR) + "/" + kArchiveFile);
    return pages;
}

// An entry the archive lacks gives an empty text, so a search in it finds nothing and the calling
// check fails there.
std::string Page(const std::string& entry) {
    const auto found = Pages().find(entry);
    return found == Pages().end() ? "" : found->second;
}

int StarCount(sqlite3* db) {
    ResultTable table;
    RunQuery(db, "SELECT COUNT(*) FROM stars", table);
    return std::atoi(table.Cell(1, 0).c_str());
}

// A chapter's worked solution, run as the learner runs it, then judged.
struct Solution {
    // Counted from 0, so chapter 6 is index 5.
    int chapter;  // index in the chapter list
    const char* entry;
    const char* anchor;
};
const Solution kChapter6{5, "guru06no4.htm", "solution"};
const Solution kChapter7{6, "guru07no.htm", "solution"};

// The judgement's own queries run on the same `db` after the solution, so they see whatever the
// solution changed. The checks in here are EXPECT because ASSERT cannot be used in a function that
// returns a value; a missing or failing solution is therefore reported and still judged.
Verdict RunAndJudge(sqlite3* db, const Solution& solution) {
    const std::string sql = guide_pages::ExampleAfterAnchor(Page(solution.entry), solution.anchor);
    EXPECT_FALSE(sql.empty()) << solution.entry << "#" << solution.anchor;
    ResultTable user;
    const QueryOutcome outcome = RunQuery(db, sql, user);
    EXPECT_TRUE(outcome.succeeded) << sql;
    ResultTable check;
    return JudgeExercise(
        solution.chapter, user, RecordRun(db, sql, outcome), check,
        [db](const char* query, ResultTable& into) { RunCheckQuery(db, query, into); });
}

// Generates one galaxy for the whole suite and gives out copies of it, so that statements which
// write cannot spoil what a later example or test starts from.
class ReferenceExamples : public testing::Test {
  protected:
    // An ASSERT here leaves only this function, and the handle may be null afterwards.
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_open(":memory:", &s_galaxy), SQLITE_OK);
        ASSERT_TRUE(FillGalaxy(s_galaxy, 1, nullptr).succeeded);
    }
    static void TearDownTestSuite() {
        // Closing a null handle does nothing, so this also holds when opening failed.
        sqlite3_close(s_galaxy);
        s_galaxy = nullptr;
    }
    // A fresh copy of the generated galaxy.
    sqlite3* FreshGalaxy() {
        // The caller owns the returned connection and must close it. The backup copies the
        // database's pages, tables and indexes alike, without generating the stars again.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        sqlite3_backup* copy = sqlite3_backup_init(db, "main", s_galaxy, "main");
        EXPECT_NE(copy, nullptr);
        // A page count of -1 copies everything left in one step, and SQLITE_DONE says that the
        // copy is complete.
        EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
        // Must come before `db` is used or closed, since it releases the backup's hold on both
        // connections.
        sqlite3_backup_finish(copy);
        return db;
    }
    // Serves only as the source of copies; a test that wrote to it would change the galaxy of all
    // that follow.
    static sqlite3* s_galaxy;
};

sqlite3* ReferenceExamples::s_galaxy = nullptr;

}  // namespace

TEST_F(ReferenceExamples, EachRunsAloneAndLeavesTheChaptersWorking) {
    ASSERT_NE(s_galaxy, nullptr);
    const std::vector<std::string> boxes = guide_pages::ExampleBoxes(Page(kIndexPage));
    // Without this an empty page would give no boxes, and the loop would pass having run nothing.
    ASSERT_GT(boxes.size(), 20u) << "Reference page missing or without examples";
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE("Reference example " + std::to_string(i + 1) + ":\n" + boxes[i]);
        // A new copy for each example, so none can lean on a table or row that an earlier one
        // made.
        sqlite3* db = FreshGalaxy();
        ResultTable result;
        const QueryOutcome outcome = RunQuery(db, boxes[i], result);
        EXPECT_TRUE(outcome.succeeded) << outcome.page;
        // Autocommit is 0 while a transaction is open, as after a BEGIN without its COMMIT or
        // ROLLBACK.
        EXPECT_NE(sqlite3_get_autocommit(db), 0) << "leaves a transaction open";
        EXPECT_EQ(StarCount(db), 25000);
        // Both solutions run on the copy the example has just used, chapter 7's on what chapter
        // 6's left behind.
        EXPECT_TRUE(RunAndJudge(db, kChapter6).passed) << "chapter 6 fails afterwards";
        EXPECT_TRUE(RunAndJudge(db, kChapter7).passed) << "chapter 7 fails afterwards";
        sqlite3_close(db);
    }
}

// The numbers that pages give for a fresh galaxy, each with the query that
// counts it on a generated one.
TEST_F(ReferenceExamples, PagesCountWhatAFreshGalaxyHolds) {
    const struct {
        const char* entry;
        // Searched for literally, so a line break inside the phrase must stand where the page
        // breaks its line.
        const char* claim;
        const char* count;
        // One number may carry two counts: 21 moons around 2 planets give 21 * 100 + 2 = 2102. For
        // bounds, BETWEEN 10000 AND 11000 counts both ends, 1001 stars, while > and < leave both
        // out, 999.
        int value;
    } claims[] = {
        {"guru04no1.htm", "on a fresh\ngalaxy they are 51",
         "SELECT COUNT(*) FROM stars WHERE starid <= 100 AND x >= 0", 51},
        {"guru04ok.htm", "On a fresh galaxy they are 51 stars",
         "SELECT COUNT(*) FROM stars WHERE starid <= 100 AND x >= 0", 51},
        {"guru04no1.htm", "star 1 lies at x = 0",
         "SELECT COUNT(*) FROM stars WHERE starid = 1 AND x = 0", 1},
        {"guru07no2.htm", "on a fresh galaxy that is 1001 stars",
         "SELECT COUNT(*) FROM stars WHERE starid BETWEEN 10000 AND 11000", 1001},
        {"guru07ok.htm", "On a fresh galaxy they are 1001 stars",
         "SELECT COUNT(*) FROM stars WHERE starid BETWEEN 10000 AND 11000", 1001},
        {"guru07no2.htm", "says 999",
         "SELECT COUNT(*) FROM stars WHERE starid > 10000 AND starid < 11000", 999},
        {"guru08no4.htm", "should say 10000", "SELECT MIN(starid) FROM stars WHERE starid >= 10000",
         10000},
        {"guru21.htm", "Sixty-six stars are equally bright at the top",
         "SELECT COUNT(*) FROM stars WHERE intensity = (SELECT MAX(intensity) FROM stars)", 66},
        {"guru21ok.htm", "from star 2970 to star",
         "SELECT MIN(starid) FROM (SELECT starid FROM "
         "stars ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10)",
         2970},
        {"guru21ok.htm", "to star\n5231",
         "SELECT MAX(starid) FROM (SELECT starid FROM stars "
         "ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10)",
         5231},
        {"guru22ok.htm", "only twelve of them have planets",
         "SELECT COUNT(DISTINCT starid) FROM planets WHERE starid <= 100", 12},
        {"guru23ok.htm", "5000 each", "SELECT COUNT(*) FROM stars WHERE sqrt(x * x + y * y) < 0.25",
         5000},
        {"guru23ok.htm", "rings 5, 6 and 7 are\nempty",
         "SELECT COUNT(*) FROM stars WHERE sqrt(x * x + y * y) >= 1.25", 0},
        {"guru24ok.htm", "that is 42 stars", "SELECT 3 * COUNT(DISTINCT class) FROM stars", 42},
        {"guru25ok.htm", "the star\nhas twelve planets",
         "SELECT COUNT(*) FROM planets WHERE starid = 112", 12},
        {"guru25ok.htm", "its 21 moons circle two of them",
         "SELECT COUNT(*) * 100 + COUNT(DISTINCT m.planetid) FROM moons m JOIN planets p ON "
         "p.planetid = m.planetid WHERE p.starid = 112",
         2102},
        {"guru26ok.htm", "118 stars are new",
         "SELECT COUNT(*) FROM stars WHERE intensity > 0.19 AND intensity <= 0.195", 118},
    };
    // One copy serves all claims, since their queries only read.
    sqlite3* db = FreshGalaxy();
    for (const auto& c : claims) {
        SCOPED_TRACE(std::string(c.entry) + ": " + c.claim);
        // Ties the number to the page: rewording the phrase there fails here, even while the count
        // still holds.
        EXPECT_NE(Page(c.entry).find(c.claim), std::string::npos);
        ResultTable result;
        RunQuery(db, c.count, result);
        EXPECT_EQ(std::atoi(result.Cell(1, 0).c_str()), c.value);
    }
    sqlite3_close(db);
}

// Every chapter page names its two task boxes alike: the short one under
// the heading "Your task", the one its link leads to "The full task".
TEST(ChapterPages, TaskBoxesHaveOneNameThroughout) {
    for (int index = 0; index < kPagedChapters; ++index) {
        const char* entry = kChapters[index].page;
        SCOPED_TRACE(entry);
        const std::string page = Page(entry);
        // The anchor splits the page in two, and the searches below start from it, so the test
        // cannot go on without it.
        const size_t full = page.find("<a name=\"task\">");
        ASSERT_NE(full, std::string::npos);
        // Searching backwards from the anchor finds the short box only if it stands before the
        // full one.
        EXPECT_NE(page.rfind("<b>Your task</b>:", full), std::string::npos);
        EXPECT_EQ(page.find("<b>Your task</b>", full), std::string::npos);
        EXPECT_NE(page.find("<b>The full task</b>", full), std::string::npos);
    }
}

// Whether `page` holds <a name="anchor">.
bool HasAnchor(const std::string& page, const std::string& anchor) {
    // Names are compared whole, so "solution4" does not answer for "solution".
    const std::vector<std::string> names = guide_pages::TagAttributes(page, "a", "name");
    return std::find(names.begin(), names.end(), anchor) != names.end();
}

TEST(PageLinks, EveryLinkLeadsToAPageAndAnchorThatExist) {
    ASSERT_FALSE(Pages().empty());
    for (const auto& [name, text] : Pages()) {
        for (const std::string& link : guide_pages::TagAttributes(text, "a", "href")) {
            SCOPED_TRACE(name + " links to " + link);
            // "#ch4" stays on the page itself, "guru07.htm#task" names page and anchor, and
            // "guru07.htm" has no hash, so all of it is the page and the anchor is empty.
            const size_t hash = link.find('#');
            const std::string entry = hash == 0 ? name : link.substr(0, hash);
            const std::string anchor = hash == std::string::npos ? "" : link.substr(hash + 1);
            // A link must name an archive entry exactly as written. A missing one ends the test,
            // leaving the remaining links unchecked.
            ASSERT_EQ(Pages().count(entry), 1u) << "no such page";
            if (!anchor.empty()) {
                EXPECT_TRUE(HasAnchor(Page(entry), anchor)) << "no such anchor";
            }
        }
    }
}

// Checks the tag reading that the link test relies on, with a page small enough to see: links and
// anchors are told apart and links come in text order.
TEST(PageLinks, FindsTheLinksAndAnchorsOfAPage) {
    const std::string page =
        "<a href=\"#ch4\">4</a> <a name=\"ch4\"></a><a href=\"guru07.htm#task\">7</a>"
        "<a name=\"solution4\"></a>";
    EXPECT_EQ(guide_pages::TagAttributes(page, "a", "href"),
              (std::vector<std::string>{"#ch4", "guru07.htm#task"}));
    EXPECT_TRUE(HasAnchor(page, "solution4"));
    EXPECT_FALSE(HasAnchor(page, "solution"));
}

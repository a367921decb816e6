// Chapter 10 and every chapter after it in the chapter table, as a learner
// goes through them, in the real window on one fresh 25k galaxy and in a row,
// each chapter building on what the ones before left: a typical wrong answer
// where one is written down below, then the worked solution that the fail
// page folds. After the last of them, chapters 1 to 9 still pass with the
// solutions of their own pages, on the database the later chapters left
// behind.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"
#include "tests/support/test_support.h"

using guru::FreshGalaxy;
using guru::Window;

namespace {

// The first of the later chapters, chapter 10; they run to the table's last
// chapter with a page.
constexpr int kFirstLater = 9;

struct LaterRun {
    int index;
    const char* wrongSql;
    // The fail page of the wrong answer, whose folded solution comes next.
    const char* failPage;
};

// Each wrong answer is one a learner is likely to give at that point; a
// chapter without one here is passed with its worked solution alone.
const LaterRun kLaterRuns[] = {
    {9, "SELECT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > 99.99",
     "guru10no2.htm"},
    {10,
     "INSERT INTO hilight SELECT starid FROM planets GROUP BY starid ORDER BY COUNT(*) DESC "
     "LIMIT 1",
     "guru11no3.htm"},
    // Right today, but the greatest number is typed in, not found.
    {10,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM planets GROUP BY starid "
     "HAVING COUNT(*) = 19",
     "guru11no4.htm"},
    {11,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE starid <= 10;"
     "SELECT s.name, p.name FROM stars s JOIN planets p ON p.starid = s.starid "
     "WHERE s.starid IN (SELECT starid FROM hilight)",
     "guru12no1.htm"},
    {12, "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0",
     "guru13no1.htm"},
    {13, "CREATE TABLE expedition (starid INTEGER, note TEXT)", "guru14no3.htm"},
    {14,
     "DROP TABLE expedition; CREATE TABLE expedition (visit INTEGER PRIMARY KEY, "
     "starid INTEGER NOT NULL, note TEXT CHECK (note <> ''));"
     "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars "
     "WHERE intensity > 0.195",
     "guru15no4.htm"},
    {15, "ALTER TABLE expedition ADD COLUMN planets INTEGER", "guru16no2.htm"},
    {16, "SELECT class, COUNT(*) FROM stars GROUP BY class", "guru17no1.htm"},
    {17, "DELETE FROM hilight; INSERT INTO hilight SELECT DISTINCT starid FROM planets",
     "guru18no1.htm"},
    // The right stars, left out with NOT IN where the task asks for EXCEPT.
    {17,
     "DELETE FROM hilight; INSERT INTO hilight SELECT DISTINCT starid FROM planets WHERE starid "
     "NOT IN (SELECT p.starid FROM planets p JOIN moons m ON m.planetid = p.planetid)",
     "guru18no4.htm"},
    {18, "CREATE TABLE sightings (starid INTEGER, seen TEXT)", "guru19no1.htm"},
    {19, "CREATE INDEX moons_radius ON moons (radius)", "guru20no1.htm"},
    // Sorted by intensity alone: the ties among the 66 brightest stars left open.
    {20, "SELECT starid, intensity FROM stars ORDER BY intensity DESC LIMIT 10 OFFSET 10",
     "guru21no1.htm"},
    // COUNT(*) after a LEFT JOIN: a star without planets counts one.
    {21,
     "SELECT s.starid, CASE WHEN s.intensity > 0.15 THEN 'bright' WHEN s.intensity < 0.05 THEN "
     "'dim' ELSE 'middle' END, COUNT(*) FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
     "WHERE s.starid <= 100 GROUP BY s.starid",
     "guru22no4.htm"},
    // A plain GROUP BY: the empty rings beyond the galaxy's edge are missing.
    {22,
     "SELECT CAST(sqrt(x * x + y * y) / 0.25 AS INTEGER) AS ring, COUNT(*) FROM stars GROUP BY "
     "ring",
     "guru23no1.htm"},
    // GROUP BY with MAX: one star of each class, the others folded away.
    {23, "SELECT class, starid, MAX(intensity) FROM stars GROUP BY class", "guru24no1.htm"},
    // Each planet's own moons, not the running count.
    {24,
     "SELECT p.planetid, p.orbitdistance, COUNT(m.moonid), p.orbitdistance - LAG(p.orbitdistance) "
     "OVER (ORDER BY p.orbitdistance) FROM planets p LEFT JOIN moons m ON m.planetid = p.planetid "
     "WHERE p.starid = 112 GROUP BY p.planetid ORDER BY p.orbitdistance",
     "guru25no1.htm"},
    // INSERT OR REPLACE: the rows already there lose their visit and planets.
    {25,
     "INSERT OR REPLACE INTO expedition (starid, note) SELECT starid, CASE WHEN starid IN (SELECT "
     "starid FROM expedition) THEN 'again' ELSE 'new' END FROM stars WHERE intensity > 0.19",
     "guru26no4.htm"},
};

// The pages of chapters 2 to 9 whose folded solution passes the chapter.
const struct {
    int index;
    const char* entry;
    const char* anchor;
} kEarlierSolutions[] = {
    {1, "guru02no.htm", "solution"},  {2, "guru03no1.htm", "solution"},
    {3, "guru04no2.htm", "solution"}, {4, "guru05no.htm", "solution"},
    {5, "guru06no2.htm", "solution"}, {6, "guru07no.htm", "solution"},
    {7, "guru08no3.htm", "solution"}, {8, "guru09no1.htm", "solution"},
};

using support::EndsWith;

// The chapter's page "ok", as the pass shows it: "guru12.htm" gives "guru12ok.htm".
std::string OkPage(int index) {
    std::string page = kChapters[index].page;
    return page.insert(page.size() - 4, "ok");
}

// Runs `sql` in the chapter and presses the check button: the verdict page,
// the face, the button's label and the selection must agree with `page`.
// Leaves the guide in the reading state again.
void Attempt(int index, const std::string& sql, const std::string& page) {
    Orbitra& frame = Window();
    SCOPED_TRACE(sql);
    guru::BackToReading();
    guru::Choose(index);
    ASSERT_EQ(guru::GuruEntry(), kChapters[index].page);
    guru::RunSql(sql);
    guru::PressCheck();
    const bool passed = EndsWith(page, "ok.htm");
    EXPECT_EQ(guru::GuruEntry(), page);
    EXPECT_TRUE(guru::ShowsFace(passed ? frame.FaceHappy() : frame.FaceSad()));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(),
              passed ? "Ok!" : "I'll try again..");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(),
              passed ? index + 1 : index);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), ChapterPage(passed ? index + 1 : index));
}

// A fail page of one of the later chapters and the chapter whose page it is.
struct FailPage {
    int index;
    const char* entry;
};

void PrintTo(const FailPage& page, std::ostream* os) { *os << page.entry; }

// Whether only the row `index` of the chapter table lists `page`: a page of
// that chapter's own, which folds that chapter's worked solution.
bool OwnPageOf(int index, const char* page) {
    for (int row = 0; row < kChapterCount; ++row) {
        if (row == index) continue;
        for (const char* verdict : kChapters[row].verdicts) {
            if (std::strcmp(verdict, page) == 0) return false;
        }
    }
    return true;
}

// Every fail page of its own that a later chapter's row lists.
std::vector<FailPage> LaterFailPages() {
    std::vector<FailPage> pages;
    for (int index = kFirstLater; index < kPagedChapters; ++index) {
        for (const char* verdict : kChapters[index].verdicts) {
            if (!EndsWith(verdict, "ok.htm") && OwnPageOf(index, verdict)) {
                pages.push_back({index, verdict});
            }
        }
    }
    return pages;
}

// The first fail page of the chapter's own, whose fold passes a chapter that
// has no wrong answer written down; null when it has none.
const char* FirstFailPage(int index) {
    for (const FailPage& page : LaterFailPages()) {
        if (page.index == index) return page.entry;
    }
    return nullptr;
}

class FoldedSolutions : public testing::TestWithParam<FailPage> {};

}  // namespace

// A learner who opens the fold of any fail page and runs what it shows on a
// fresh galaxy passes the chapter.
TEST_P(FoldedSolutions, PassTheirChapterOnAFreshGalaxy) {
    const FailPage& page = GetParam();
    const std::string solution = guru::WorkedSolution(page.entry);
    ASSERT_FALSE(solution.empty()) << "no worked solution folded in the page";
    FreshGalaxy();
    Attempt(page.index, solution, OkPage(page.index));
}

INSTANTIATE_TEST_SUITE_P(LaterChapters, FoldedSolutions, testing::ValuesIn(LaterFailPages()),
                         [](const testing::TestParamInfo<FailPage>& info) {
                             std::string name = info.param.entry;
                             return name.substr(0, name.find('.'));
                         });

// The answer, then a look at it in a run of its own: the check finds the
// answer among the runs since the chapter was chosen. Choosing the chapter
// again forgets them.
TEST(LaterChapters, ALookAfterTheAnswerKeepsThePassUntilTheChapterIsChosenAgain) {
    const std::string answer = guru::WorkedSolution("guru11no4.htm");
    ASSERT_FALSE(answer.empty());
    FreshGalaxy();
    guru::BackToReading();
    guru::Choose(10);
    guru::RunSql(answer);
    guru::RunSql("SELECT * FROM hilight");
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru11ok.htm");
    guru::PressCheck();

    guru::Choose(10);
    guru::RunSql(answer);
    guru::Choose(10);
    guru::RunSql("SELECT * FROM hilight");
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru11no4.htm");
    guru::PressCheck();
}

TEST(LaterChapters, WrongAnswerThenWorkedSolutionInARowThenTheFirstNineStillPass) {
    Orbitra& frame = Window();
    FreshGalaxy();

    // A wrong answer written down for a chapter the loop below never reaches
    // would drop out unseen.
    for (const LaterRun& run : kLaterRuns) {
        ASSERT_GE(run.index, kFirstLater) << run.wrongSql;
        ASSERT_LT(run.index, kPagedChapters) << run.wrongSql;
    }
    for (int index = kFirstLater; index < kPagedChapters; ++index) {
        SCOPED_TRACE(kChapters[index].entry);
        // Each wrong answer, then the solution its fail page folds.
        const auto passWithTheFoldOf = [&](const char* failPage) {
            ASSERT_NE(failPage, nullptr) << "no fail page of its own";
            const std::string solution = guru::WorkedSolution(failPage);
            ASSERT_FALSE(solution.empty()) << failPage << " folds no worked solution";
            Attempt(index, solution, OkPage(index));
        };
        bool wrongAnswers = false;
        for (const LaterRun& run : kLaterRuns) {
            if (run.index != index) continue;
            wrongAnswers = true;
            Attempt(run.index, run.wrongSql, run.failPage);
            passWithTheFoldOf(run.failPage);
        }
        if (!wrongAnswers) passWithTheFoldOf(FirstFailPage(index));
        gui::SaveShot(gui::WindowShot(&frame),
                      std::string("later_chapter_pass_") + std::to_string(index + 1));
    }
    // The last pass leads to the end of the course.
    guru::Choose(kChapterCount - 1);
    EXPECT_EQ(guru::GuruEntry(), "guruend.htm");

    Attempt(0, "SELECT 1", "guru01ok.htm");
    for (const auto& earlier : kEarlierSolutions) {
        SCOPED_TRACE(earlier.entry);
        const std::string solution = guru::WorkedSolution(earlier.entry, earlier.anchor);
        ASSERT_FALSE(solution.empty()) << earlier.entry << " folds no worked solution";
        Attempt(earlier.index, solution, OkPage(earlier.index));
    }
}

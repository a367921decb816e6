// Chapters 10 to 20 as a learner goes through them, in the real window on one
// fresh 25k galaxy and in a row, each chapter building on what the ones
// before left: first a typical wrong answer, then the worked solution that
// the fail page folds. After the last of them, chapters 1 to 9 still pass
// with the solutions of their own pages, on the database the later chapters
// left behind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"
#include "tests/support/test_support.h"

using guru::FreshGalaxy;
using guru::Window;

namespace {

struct LaterRun {
    int index;
    const char* wrongSql;
    // The fail page of the wrong answer, whose folded solution comes next.
    const char* failPage;
};

// Each wrong answer is one a learner is likely to give at that point.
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
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabel(),
              passed ? "Ok!" : "I'll try again..");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(),
              passed ? index + 1 : index);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), ChapterPage(passed ? index + 1 : index));
}

// Every fail page of chapters 10 to 20 and the chapter whose page it is.
struct FailPage {
    int index;
    const char* entry;
};

void PrintTo(const FailPage& page, std::ostream* os) { *os << page.entry; }

const FailPage kFailPages[] = {
    {9, "guru10no1.htm"},  {9, "guru10no2.htm"},  {9, "guru10no3.htm"},  {9, "guru10no4.htm"},
    {10, "guru11no1.htm"}, {10, "guru11no2.htm"}, {10, "guru11no3.htm"}, {10, "guru11no4.htm"},
    {11, "guru12no1.htm"}, {11, "guru12no2.htm"}, {11, "guru12no3.htm"}, {11, "guru12no4.htm"},
    {12, "guru13no1.htm"}, {12, "guru13no2.htm"}, {12, "guru13no3.htm"}, {12, "guru13no4.htm"},
    {13, "guru14no1.htm"}, {13, "guru14no2.htm"}, {13, "guru14no3.htm"}, {13, "guru14no5.htm"},
    {14, "guru15no1.htm"}, {14, "guru15no2.htm"}, {14, "guru15no3.htm"}, {14, "guru15no4.htm"},
    {14, "guru15no5.htm"}, {14, "guru15no6.htm"}, {15, "guru16no1.htm"}, {15, "guru16no2.htm"},
    {15, "guru16no3.htm"}, {15, "guru16no4.htm"}, {15, "guru16no5.htm"}, {16, "guru17no1.htm"},
    {16, "guru17no2.htm"}, {16, "guru17no3.htm"}, {16, "guru17no4.htm"}, {17, "guru18no1.htm"},
    {17, "guru18no2.htm"}, {17, "guru18no3.htm"}, {17, "guru18no4.htm"}, {18, "guru19no1.htm"},
    {18, "guru19no2.htm"}, {19, "guru20no1.htm"},
};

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

INSTANTIATE_TEST_SUITE_P(LaterChapters, FoldedSolutions, testing::ValuesIn(kFailPages),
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

    for (const LaterRun& run : kLaterRuns) {
        SCOPED_TRACE(kChapters[run.index].entry);
        Attempt(run.index, run.wrongSql, run.failPage);
        const std::string solution = guru::WorkedSolution(run.failPage);
        ASSERT_FALSE(solution.empty()) << run.failPage << " folds no worked solution";
        Attempt(run.index, solution, OkPage(run.index));
        gui::SaveShot(gui::WindowShot(&frame),
                      std::string("later_chapter_pass_") + std::to_string(run.index + 1));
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

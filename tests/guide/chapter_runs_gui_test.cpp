// Chapters 2 to 9 as a learner goes through them, in the real window on a
// fresh 25k galaxy: the answer typed into the editor and run, then the check
// button. The likely wrong answers come first, the one the page asks for last.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"

using guru::Window;

namespace {

struct Attempt {
    const char* sql;
    const char* page;  // the verdict page; an "ok" page is a pass
};

struct ChapterRun {
    const char* name;
    int index;
    std::vector<Attempt> attempts;
};

void PrintTo(const ChapterRun& run, std::ostream* os) { *os << run.name; }

// In the 25k galaxy the first six stars of class 7 from starid 5000 on are
// 5007, 5048, 5050, 5068, 5075 and 5092; 5001 is of class 4, 11 of class 7.
const std::vector<ChapterRun>& Runs() {
    static const std::vector<ChapterRun> runs = {
        {"Ch2", 1, {{"SELECT 24*60", "guru02no.htm"}, {"SELECT 24*60*60", "guru02ok.htm"}}},
        {"Ch3",
         2,
         {{"SELECT * FROM stars", "guru03no1.htm"},
          {"SELECT x, y FROM stars", "guru_notright.htm"},
          {"SELECT x, y, z FROM stars", "guru03ok.htm"}}},
        {"Ch4",
         3,
         {{"SELECT * FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y",
           "guru_wrongcolumns.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 ORDER BY y", "guru04no2.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE x >= 0 ORDER BY y", "guru04no3.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y DESC",
           "guru04no4.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y",
           "guru04ok.htm"}}},
        {"Ch5",
         4,
         {{"SELECT SUM(y)/SUM(x) FROM stars", "guru05no.htm"},
          {"SELECT AVG(y/x) FROM stars", "guru05no.htm"},
          {"SELECT SUM(y/x) FROM stars", "guru05ok.htm"}}},
        {"Ch6",
         5,
         {{"DELETE FROM hilight", "guru06no1.htm"},
          {"INSERT INTO hilight VALUES (5001)", "guru06no2.htm"},
          {"INSERT INTO hilight VALUES (11)", "guru06no3.htm"},
          {"INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(5075),(5092)", "guru06no4.htm"},
          {"DELETE FROM hilight; INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(5075)",
           "guru06ok.htm"}}},
        {"Ch7",
         6,
         {{"INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9990 AND starid <= 11000",
           "guru07no.htm"},
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= "
           "10500",
           "guru_toofewstars.htm"},
          {"DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE starid >= "
           "10000 AND starid <= 11000",
           "guru07ok.htm"}}},
        {"Ch8",
         7,
         {{"DELETE FROM stars WHERE starid < 10000", "guru08no3.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid < 5000", "guru08no2.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid > 99", "guru08no1.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid < 10000", "guru08ok.htm"}}},
        {"Ch9",
         8,
         {{"UPDATE stars SET z = z * 0.9 WHERE starid > 10000 AND starid < 15000",
           "guru_notright.htm"},
          {"UPDATE stars SET z = z * 0.5 WHERE starid > 15000", "guru_notright.htm"},
          {"UPDATE stars SET z = z * 0.5 WHERE starid > 10000 AND starid < 15000",
           "guru09ok.htm"}}},
    };
    return runs;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A fresh 25k galaxy, read by the view.
void FreshGalaxy() {
    Orbitra& frame = Window();
    gui::ModalRecorder failures;
    frame.RegenerateDatabase(1);
    ASSERT_TRUE(failures.m_seen.empty()) << failures.m_seen[0].message;
    ASSERT_TRUE(gui::PumpUntil(
        [&] {
            return frame.m_gfxPanel->m_starVertices != nullptr &&
                   frame.m_gfxPanel->GetStarCount() == 25000;
        },
        20000));
}

class ChapterRuns : public testing::TestWithParam<ChapterRun> {};

}  // namespace

TEST_P(ChapterRuns, AnswersGetTheirVerdicts) {
    Orbitra& frame = Window();
    const ChapterRun& run = GetParam();
    for (const Attempt& attempt : run.attempts) {
        SCOPED_TRACE(attempt.sql);
        FreshGalaxy();
        guru::BackToReading();
        guru::Choose(run.index);
        guru::RunSql(attempt.sql);
        guru::PressCheck();

        const bool passed = EndsWith(attempt.page, "ok.htm");
        EXPECT_EQ(guru::GuruEntry(), attempt.page);
        EXPECT_TRUE(guru::ShowsFace(passed ? frame.m_faceHappy : frame.m_faceSad));
        EXPECT_EQ(frame.m_checkButton->GetLabel(), passed ? "Ok!" : "I'll try again..");
        EXPECT_EQ(frame.m_chapterList->GetSelection(), passed ? run.index + 1 : run.index);
        if (passed) {
            gui::Pump(100);
            gui::SaveShot(gui::WindowShot(&frame), std::string("chapter_pass_") + run.name);
        }

        guru::PressCheck();
        EXPECT_TRUE(guru::ShowsFace(frame.m_faceNormal));
        EXPECT_EQ(guru::GuruEntry(), ChapterPage(passed ? run.index + 1 : run.index));
    }
}

INSTANTIATE_TEST_SUITE_P(Guide, ChapterRuns, testing::ValuesIn(Runs()),
                         [](const testing::TestParamInfo<ChapterRun>& info) {
                             return info.param.name;
                         });

// The Guru's ROLLBACK gives the learner's deleted stars back to the view.
TEST(ChapterEight, StarsComeBackIntoTheView) {
    Orbitra& frame = Window();
    FreshGalaxy();
    guru::BackToReading();
    guru::Choose(7);
    guru::RunSql("BEGIN; DELETE FROM stars WHERE starid < 10000");
    ASSERT_TRUE(gui::PumpUntil([&] { return frame.m_gfxPanel->GetStarCount() == 15001; }));
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru08ok.htm");
    EXPECT_TRUE(gui::PumpUntil([&] { return frame.m_gfxPanel->GetStarCount() == 25000; }));
    guru::PressCheck();
}

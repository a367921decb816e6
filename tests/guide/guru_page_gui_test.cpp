// The Guru page in the real window: the start, the chapter list, and the two
// states of the check button with their faces, labels and selection.
#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/uiaction.h>

#include <memory>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"
#include "tests/harness/sql_probe.h"

using guru::Window;

namespace {

constexpr const char* kDone = "Ok, I'm done..";
constexpr const char* kPassed = "Ok!";
constexpr const char* kFailed = "I'll try again..";

// Mean colour of the middle quarter of an image, to tell the faces apart on
// the screen.
wxColour MiddleColour(const wxImage& image) {
    const int w = image.GetWidth(), h = image.GetHeight();
    long sum[3] = {0, 0, 0}, n = 0;
    for (int y = h * 3 / 8; y < h * 5 / 8; ++y) {
        for (int x = w * 3 / 8; x < w * 5 / 8; ++x) {
            sum[0] += image.GetRed(x, y);
            sum[1] += image.GetGreen(x, y);
            sum[2] += image.GetBlue(x, y);
            ++n;
        }
    }
    return n ? wxColour(sum[0] / n, sum[1] / n, sum[2] / n) : wxColour();
}

int ColourDistance(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
           std::abs(a.Blue() - b.Blue());
}

class GuruPage : public testing::Test {
  protected:
    void SetUp() override {
        guru::BackToReading();
        guru::Choose(0);
    }
};

}  // namespace

TEST_F(GuruPage, StartsReadingTheFirstChapter) {
    Orbitra& frame = Window();
    ASSERT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetCount(),
              static_cast<unsigned>(kChapterCount));
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetString(0), "1. Welcome..");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetString(3),
              "4. SELECT .. FROM .. WHERE .. ORDER BY .. DESC");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetString(13),
              "14. CREATE TABLE, DROP TABLE");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetString(kChapterCount - 1),
              "That's all for now");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), 0);
    EXPECT_TRUE(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled());
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kDone);
    EXPECT_EQ(guru::GuruEntry(), "guru01.htm");
    // The Reference page waits for its tab.
    EXPECT_EQ(guru::OpenedEntry(gui::Find<wxHtmlWindow>(frame, ID_REFERENCE_PANE)), "");
    guru::ChooseReferenceTab(frame);
    EXPECT_EQ(guru::OpenedEntry(gui::Find<wxHtmlWindow>(frame, ID_REFERENCE_PANE)), "index.htm");
    guru::ChooseTab(frame, 0);
    // The three faces come from the archive, each its own picture.
    for (const wxImage* face : {&frame.FaceNormal(), &frame.FaceHappy(), &frame.FaceSad()}) {
        ASSERT_TRUE(face->IsOk());
        EXPECT_EQ(face->GetSize(), wxSize(128, 128));
    }
    EXPECT_FALSE(guru::ShowsFace(frame.FaceHappy()));
    EXPECT_FALSE(guru::ShowsFace(frame.FaceSad()));
    EXPECT_TRUE(guru::ShowsFace(frame.FaceNormal()));
}

TEST(GuideArchive, HoldsEveryEntryTheGuideNames) {
    wxFileSystem fileSystem;
    for (const char* entry : kArchiveEntries) {
        const std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(ArchiveLocation(entry)));
        EXPECT_NE(file, nullptr) << entry;
    }
}

TEST_F(GuruPage, ChoosingAnEntryShowsItsPageOnly) {
    const struct {
        int index;
        const char* page;
    } cases[] = {{1, "guru02.htm"},
                 {4, "guru05.htm"},
                 {8, "guru09.htm"},
                 {9, "guru10.htm"},
                 {13, "guru14.htm"},
                 {19, "guru20.htm"},
                 {kChapterCount - 1, "guruend.htm"},
                 {0, "guru01.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        guru::Choose(c.index);
        EXPECT_EQ(guru::GuruEntry(), c.page);
        EXPECT_TRUE(guru::ShowsFace(Window().FaceNormal()));
        EXPECT_EQ(gui::Find<wxButton>(Window(), ID_CHECK_BUTTON)->GetLabelText(), kDone);
        EXPECT_TRUE(gui::Find<wxChoice>(Window(), ID_CHAPTER_LIST)->IsEnabled());
    }
}

// Real clicks on the button: the last entry, which has no check, passes at
// once, keeps its page, and leaves no entry selected.
TEST_F(GuruPage, EntryWithoutCheckPassesAndMovesOn) {
    Orbitra& frame = Window();
    guru::Choose(kChapterCount - 1);
    ASSERT_EQ(guru::GuruEntry(), "guruend.htm");
    gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->Scroll(0, 0);

    wxUIActionSimulator input;
    const auto click = [&] {
        const wxPoint centre =
            gui::Find<wxButton>(frame, ID_CHECK_BUTTON)
                ->ClientToScreen(
                    gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetClientRect().GetPosition() +
                    gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetClientSize() / 2);
        input.MouseMove(centre);
        EXPECT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == centre; }));
        input.MouseClick();
    };

    const wxString before = gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetStringSelection();
    click();
    ASSERT_TRUE(
        gui::PumpUntil([&] { return !gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled(); }));
    EXPECT_EQ(before, "That's all for now");
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kPassed);
    EXPECT_TRUE(guru::ShowsFace(frame.FaceHappy()));
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(guru::GuruEntry(), "guruend.htm");

    // On the screen, the picture is the happy face, not the sad one.
    // Only the screen itself tells when the new face has been drawn.
    wxImage shot;
    const auto showsHappy = [&] {
        shot = gui::WindowShot(gui::FacePicture(frame));
        if (!shot.IsOk()) return false;
        const wxColour seen = MiddleColour(shot);
        return ColourDistance(seen, MiddleColour(frame.FaceHappy())) <
               ColourDistance(seen, MiddleColour(frame.FaceSad()));
    };
    EXPECT_TRUE(gui::PumpUntil(showsHappy));
    gui::SaveShot(shot, "guru_happy_face");
    ASSERT_TRUE(shot.IsOk());
    const wxColour seen = MiddleColour(shot);
    EXPECT_LT(ColourDistance(seen, MiddleColour(frame.FaceHappy())),
              ColourDistance(seen, MiddleColour(frame.FaceSad())));

    click();
    ASSERT_TRUE(
        gui::PumpUntil([&] { return gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled(); }));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kDone);
    EXPECT_TRUE(guru::ShowsFace(frame.FaceNormal()));
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(guru::GuruEntry(), "guruend.htm");
}

TEST_F(GuruPage, ChapterOnePassesWithItsOwnPage) {
    Orbitra& frame = Window();
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru01ok.htm");
    EXPECT_TRUE(guru::ShowsFace(frame.FaceHappy()));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kPassed);
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), 1);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru02.htm");
}

TEST_F(GuruPage, PassOnTheLastEntryLeavesNoSelection) {
    Orbitra& frame = Window();
    guru::Choose(kChapterCount - 1);
    guru::PressCheck();
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kPassed);
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), wxNOT_FOUND);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guruend.htm");
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), wxNOT_FOUND);

    // Judged with nothing selected: a pass, on to the first entry.
    guru::PressCheck();
    EXPECT_TRUE(guru::ShowsFace(frame.FaceHappy()));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kPassed);
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), 0);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru01.htm");
}

TEST_F(GuruPage, FailKeepsTheChapter) {
    Orbitra& frame = Window();
    // Chosen first: a chapter judged on a result judges a run made since.
    guru::Choose(1);
    guru::RunSql("SELECT 24*60");
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru02no.htm");
    EXPECT_TRUE(guru::ShowsFace(frame.FaceSad()));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kFailed);
    EXPECT_FALSE(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled());
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), 1);
    // A shot kept for a person to look at, of the pane as now drawn.
    EXPECT_TRUE(gui::Repainted(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)));
    gui::SaveShot(gui::WindowShot(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetParent()),
                  "guru_failed");

    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru02.htm");
    EXPECT_TRUE(guru::ShowsFace(frame.FaceNormal()));
    EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kDone);
    EXPECT_TRUE(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled());
    EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(), 1);
}

// A chapter judged on the learner's result says first that nothing was run
// since it was chosen, or that the last run failed, with the engine's words
// under the page's heading; the pane still holds the page by its entry.
TEST_F(GuruPage, FailedOrMissingRunIsSaidFirst) {
    Orbitra& frame = Window();
    guru::RunSql("SELECT 24*60*60");
    guru::Choose(1);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru_notrun.htm");
    guru::PressCheck();

    guru::Choose(2);
    guru::RunSql("SELECT x, y, z FROM star");
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru_runfailed.htm");
    const std::string words = guru::PageWords(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE));
    const size_t heading = words.find("Your last run ended in an error");
    const size_t engine = words.find("no such table: star");
    EXPECT_NE(heading, std::string::npos) << words;
    EXPECT_NE(engine, std::string::npos) << words;
    EXPECT_LT(heading, engine);
    EXPECT_LT(engine, words.find("I judge this chapter"));
    // Trying again without a new run judges the same failed run; the page
    // shown in between has no note.
    guru::PressCheck();
    EXPECT_EQ(guru::PageWords(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)).find("no such table"),
              std::string::npos);
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru_runfailed.htm");
    guru::PressCheck();

    guru::RunSql("SELECT 24*60*60");
    guru::Choose(1);
    guru::RunSql("SELECT 24*60*60");
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru02ok.htm");
    EXPECT_EQ(guru::PageWords(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)).find("engine said"),
              std::string::npos);
    guru::PressCheck();
}

// Clicks given while a check runs would be handled after it: the first would
// take the verdict away, the second judge again.
TEST_F(GuruPage, ClicksGivenDuringACheckAreDropped) {
    Orbitra& frame = Window();
    guru::Choose(4);
    guru::RunSql("SELECT 1");
    // The learner's own `stars` of 20000 rows (this window has no galaxy),
    // read by chapter 5's check a row at a time, three times: to count the
    // stars, to sum, and to see which mistake the number shows.
    ASSERT_EQ(sqlite3_exec(wxGetApp().Connection(),
                           "CREATE VIEW stars AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                           "SELECT i+1 FROM c WHERE i<20000) SELECT i AS starid, 1.0 AS x, "
                           "2.0 AS y, 0.0 AS z FROM c WHERE probe()",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(wxGetApp().Connection());
    const int stars = 3 * 20000;
    const wxPoint centre =
        gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetScreenRect().GetPosition() +
        gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetSize() / 2;
    wxUIActionSimulator input;
    input.MouseMove(centre);
    ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == centre; }));
    {
        gui::SqlProbe probe([&](int call) {
            if (call != 1000) return;
            input.MouseClick();
            input.MouseClick();
        });
        input.MouseClick();
        ASSERT_TRUE(gui::PumpUntil([&] { return probe.m_calls >= stars; }));
        // The display hands input over in order: once the pointer's leaving
        // the button after the check has been handled, so have the clicks
        // given during it.
        bool left = false;
        const auto noteLeaving = [&](wxMouseEvent& event) {
            left = true;
            event.Skip();
        };
        gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->Bind(wxEVT_LEAVE_WINDOW, noteLeaving);
        input.MouseMove(centre + wxPoint(0, 80));
        const bool handled = gui::PumpUntil([&] { return left; });
        gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->Unbind(wxEVT_LEAVE_WINDOW, noteLeaving);
        ASSERT_TRUE(handled);
        EXPECT_EQ(probe.m_calls, stars);
    }
    sqlite3_exec(wxGetApp().Connection(), "DROP VIEW stars", nullptr, nullptr, nullptr);
    // The verdict is still on the page.
    EXPECT_FALSE(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled());
    EXPECT_NE(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), kDone);
    EXPECT_NE(guru::GuruEntry(), "guru05.htm");
}

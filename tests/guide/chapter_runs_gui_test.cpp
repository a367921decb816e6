// Chapters 2 to 9 as a learner goes through them, in the real window on a
// fresh 25k galaxy: the answer typed into the editor and run, then the check
// button. The likely wrong answers come first, the one the page asks for last.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"

using guru::FreshGalaxy;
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
          {"SELECT x, y, z FROM stars WHERE starid <= 10", "guru03no2.htm"},
          {"SELECT x, y, z FROM stars", "guru03ok.htm"}}},
        {"Ch4",
         3,
         {{"SELECT * FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y",
           "guru04wrongcolumns.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 ORDER BY y", "guru04no2.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE x >= 0 ORDER BY y", "guru04no3.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y DESC",
           "guru04no4.htm"},
          // Star 1 lies at x = 0: every star of the task, not most of them.
          {"SELECT starid, x, y, z FROM stars WHERE starid < 100 AND x > 0 ORDER BY y",
           "guru04no1.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 10 AND x >= 0 ORDER BY y",
           "guru04no1.htm"},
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
          // The right five, not put in with VALUES as the task asks.
          {"DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 "
           "AND starid >= 5000 LIMIT 5",
           "guru06no5.htm"},
          {"DELETE FROM hilight; INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(5075)",
           "guru06ok.htm"}}},
        {"Ch7",
         6,
         {{"INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9990 AND starid <= 11000",
           "guru07no.htm"},
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= "
           "10500",
           "guru07no2.htm"},
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid > 10000 AND starid < 11000",
           "guru07no2.htm"},
          // The right stars, two of them put in with VALUES.
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid > 10000 AND starid < 11000;"
           "INSERT INTO hilight VALUES (10000), (11000)",
           "guru07no5.htm"},
          {"DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE starid >= "
           "10000 AND starid <= 11000",
           "guru07ok.htm"}}},
        {"Ch8",
         7,
         {{"DELETE FROM stars WHERE starid < 10000", "guru08no3.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid < 5000", "guru08no2.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid > 99", "guru08no1.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid <= 10000", "guru08no4.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid < 10000", "guru08ok.htm"}}},
        {"Ch9",
         8,
         {{"UPDATE stars SET z = z * 0.9 WHERE starid > 10000 AND starid < 15000", "guru09no1.htm"},
          {"UPDATE stars SET z = z * 0.5 WHERE starid > 15000", "guru09no1.htm"},
          {"UPDATE stars SET z = z * 0.5 WHERE starid > 10000 AND starid < 15000",
           "guru09ok.htm"}}},
    };
    return runs;
}

using support::EndsWith;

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
        EXPECT_TRUE(guru::ShowsFace(passed ? frame.FaceHappy() : frame.FaceSad()));
        EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(),
                  passed ? "Ok!" : "I'll try again..");
        EXPECT_EQ(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(),
                  passed ? run.index + 1 : run.index);
        if (passed) {
            // A shot kept for a person to look at, once the pane has drawn
            // the new page.
            EXPECT_TRUE(gui::Repainted(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)));
            gui::SaveShot(gui::WindowShot(&frame), std::string("chapter_pass_") + run.name);
        }

        guru::PressCheck();
        EXPECT_TRUE(guru::ShowsFace(frame.FaceNormal()));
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
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->GetStarCount() == 15001; }));
    guru::PressCheck();
    EXPECT_EQ(guru::GuruEntry(), "guru08ok.htm");
    EXPECT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->GetStarCount() == 25000; }));
    guru::PressCheck();
}

namespace {

// A worked solution folded into a fail page, and the chapter it solves.
struct FoldedSolution {
    const char* name;
    int index;
    const char* entry;
    const char* anchor;
};

void PrintTo(const FoldedSolution& s, std::ostream* os) { *os << s.entry << "#" << s.anchor; }

// Every fail page of chapters 2 to 9, and each chapter section of the shared ones.
const FoldedSolution kFoldedSolutions[] = {
    {"Ch2Seconds", 1, "guru02no.htm", "solution"},
    {"Ch3TooManyColumns", 2, "guru03no1.htm", "solution"},
    {"Ch3NotRight", 2, "guru_notright.htm", "solution3"},
    {"Ch3NotEveryStar", 2, "guru03no2.htm", "solution"},
    {"Ch3NoResults", 2, "guru03noresults.htm", "solution"},
    {"Ch3NoStars", 2, "guru03nostars.htm", "solution"},
    {"Ch4NegativeX", 3, "guru04no2.htm", "solution"},
    {"Ch4StaridAbove100", 3, "guru04no3.htm", "solution"},
    {"Ch4NotSorted", 3, "guru04no4.htm", "solution"},
    {"Ch4StarsMissing", 3, "guru04no1.htm", "solution"},
    {"Ch4NotTheStars", 3, "guru04no5.htm", "solution"},
    {"Ch4WrongColumns", 3, "guru04wrongcolumns.htm", "solution"},
    {"Ch4NoStars", 3, "guru04nostars.htm", "solution"},
    {"Ch5NotMyNumber", 4, "guru05no.htm", "solution"},
    {"Ch5NoStars", 4, "guru05nostars.htm", "solution"},
    {"Ch6NothingHighlighted", 5, "guru06no1.htm", "solution"},
    {"Ch6OtherClass", 5, "guru06no2.htm", "solution"},
    {"Ch6OutsideRange", 5, "guru06no3.htm", "solution"},
    {"Ch6NotFive", 5, "guru06no4.htm", "solution"},
    {"Ch6NotWithValues", 5, "guru06no5.htm", "solution"},
    {"Ch6NoStars", 5, "guru06nostars.htm", "solution"},
    {"Ch7NothingHighlighted", 6, "guru07no4.htm", "solution"},
    {"Ch7OutsideRange", 6, "guru07no.htm", "solution"},
    {"Ch7StarsMissing", 6, "guru07no2.htm", "solution"},
    {"Ch7StarTwice", 6, "guru07no3.htm", "solution"},
    {"Ch7NotOneSelect", 6, "guru07no5.htm", "solution"},
    {"Ch7NoStars", 6, "guru07nostars.htm", "solution"},
    {"Ch8NearlyAllGone", 7, "guru08no1.htm", "solution"},
    {"Ch8StillThere", 7, "guru08no2.htm", "solution"},
    {"Ch8NoTransaction", 7, "guru08no3.htm", "solution"},
    {"Ch8DeletedMore", 7, "guru08no4.htm", "solution"},
    {"Ch9NotFlat", 8, "guru09no1.htm", "solution"},
    {"Ch9TooFewStars", 8, "guru_toofewstars.htm", "solution9"},
};

wxNotebook* Notebook() { return wxDynamicCast(Window().FindWindow(ID_NOTEBOOK), wxNotebook); }

// Puts the pointer and the keyboard focus on `window`.
void PointAndFocus(wxWindow* window) { ASSERT_TRUE(gui::PointAndFocus(window)); }

// Types nothing by hand: the text goes into the editor as pasted, and the
// learner's key F5 runs it. Waits for the result and the view's reload.
void PasteAndPressF5(const std::string& sql) {
    Orbitra& frame = Window();
    Notebook()->SetSelection(1);
    gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->SetPage("");
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->SetValue(wxString::FromUTF8(sql));
    PointAndFocus(gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR));
    wxUIActionSimulator sim;
    sim.Char(WXK_F5);
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return !gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->ToText().empty(); }));
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(frame, ID_GFX_PANEL)->Scene().m_starVertices != nullptr; },
        5000));
    Notebook()->SetSelection(0);
    EXPECT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->IsShownOnScreen(); }));
}

class WorkedSolutions : public testing::TestWithParam<FoldedSolution> {};

}  // namespace

TEST_P(WorkedSolutions, PassTheirChapterInTheWindow) {
    const FoldedSolution& folded = GetParam();
    const std::string sql = guru::WorkedSolution(folded.entry, folded.anchor);
    ASSERT_FALSE(sql.empty()) << "no worked solution folded in the page";
    SCOPED_TRACE(sql);
    FreshGalaxy();
    guru::BackToReading();
    guru::Choose(folded.index);
    PasteAndPressF5(sql);
    guru::PressCheck();
    const std::string verdict = guru::GuruEntry();
    EXPECT_TRUE(EndsWith(verdict, "ok.htm")) << verdict;
    EXPECT_TRUE(guru::ShowsFace(Window().FaceHappy()));
    guru::PressCheck();
}

INSTANTIATE_TEST_SUITE_P(Guide, WorkedSolutions, testing::ValuesIn(kFoldedSolutions),
                         [](const testing::TestParamInfo<FoldedSolution>& info) {
                             return info.param.name;
                         });

namespace {

// What a chapter's short task box says, in numbers, and answers right at
// those numbers and just past them, with the verdicts the check gives them.
struct TaskBox {
    const char* name;
    int index;
    std::vector<std::string> numbers;  // every number in the box, in order
    std::vector<Attempt> atTheNumbers;
};

void PrintTo(const TaskBox& box, std::ostream* os) { *os << box.name; }

const std::vector<TaskBox>& TaskBoxCases() {
    static const std::vector<TaskBox> boxes = {
        {"Ch2", 1, {"24", "60", "60"}, {{"SELECT 24 * 60 * 60", "guru02ok.htm"}}},
        {"Ch3", 2, {}, {{"SELECT x, y, z FROM stars", "guru03ok.htm"}}},
        // Star 102 has an x that is not negative.
        {"Ch4",
         3,
         {"100"},
         {{"SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y",
           "guru04ok.htm"},
          {"SELECT starid, x, y, z FROM stars WHERE starid <= 102 AND x >= 0 ORDER BY y",
           "guru04no3.htm"}}},
        {"Ch5", 4, {}, {{"SELECT SUM(y / x) FROM stars", "guru05ok.htm"}}},
        // In the 25k galaxy 4986 and 15005 are the nearest stars of class 7
        // outside 5000 to 15000, 14973 the last one inside.
        {"Ch6",
         5,
         {"7", "5000", "15000"},
         {{"INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(14973)", "guru06ok.htm"},
          {"INSERT INTO hilight VALUES (4986),(5048),(5050),(5068),(5075)", "guru06no3.htm"},
          {"INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(15005)", "guru06no3.htm"},
          {"INSERT INTO hilight VALUES (5007),(5048),(5050),(5068),(5075),(5092)",
           "guru06no4.htm"}}},
        {"Ch7",
         6,
         {"10000", "11000", "1001"},
         {{"INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000",
           "guru07ok.htm"},
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 9999 AND 11000",
           "guru07no.htm"},
          {"INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11001",
           "guru07no.htm"}}},
        {"Ch8",
         7,
         {"10000"},
         {{"BEGIN; DELETE FROM stars WHERE starid < 10000", "guru08ok.htm"},
          {"BEGIN; DELETE FROM stars WHERE starid < 9999", "guru08no2.htm"}}},
        {"Ch9",
         8,
         {"10000", "15000", "0.5"},
         {{"UPDATE stars SET z = z * 0.5 WHERE starid > 10000 AND starid < 15000", "guru09ok.htm"},
          {"UPDATE stars SET z = z * 0.6 WHERE starid > 10000 AND starid < 15000",
           "guru09no1.htm"}}},
    };
    return boxes;
}

// The text of the first task box of a chapter page, markup dropped.
std::string ShortTaskBox(const char* entry) {
    const std::string page = guru::ArchiveText(entry);
    const size_t box = page.find("bgcolor=\"#ffe9b0\"");
    if (box == std::string::npos) return "";
    const size_t from = page.find('>', box) + 1;
    const size_t end = page.find("</table>", from);
    return guide_pages::ExampleText(page.substr(from, end - from));
}

class TaskBoxes : public testing::TestWithParam<TaskBox> {};

}  // namespace

TEST_P(TaskBoxes, NameOnlyNumbersTheCheckHoldsTo) {
    const TaskBox& box = GetParam();
    const std::string entry = ChapterPage(box.index);
    const std::string text = ShortTaskBox(entry.c_str());
    ASSERT_FALSE(text.empty());
    SCOPED_TRACE(text);
    // The short box stands right under the heading, and leads to the full task.
    const std::string page = guru::ArchiveText(entry);
    const std::string taskBox =
        "</h3>\n<table width=\"100%\" border=\"0\" cellpadding=\"6\" cellspacing=\"0\" "
        "bgcolor=\"#ffe9b0\">";
    EXPECT_NE(page.find(taskBox), std::string::npos);
    EXPECT_NE(page.find("<a href=\"#task\">"), std::string::npos);
    // Each run of digits, with a fraction after a point. By hand rather than
    // with <regex>, whose code draws false warnings from the sanitizer build
    // with warnings as errors.
    std::vector<std::string> numbers;
    const auto digit = [&](std::size_t i) {
        return i < text.size() && text[i] >= '0' && text[i] <= '9';
    };
    for (std::size_t i = 0; i < text.size();) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (digit(i)) ++i;
        if (i < text.size() && text[i] == '.' && digit(i + 1)) {
            ++i;
            while (digit(i)) ++i;
        }
        numbers.push_back(text.substr(start, i - start));
    }
    EXPECT_EQ(numbers, box.numbers);

    Orbitra& frame = Window();
    for (const Attempt& attempt : box.atTheNumbers) {
        SCOPED_TRACE(attempt.sql);
        FreshGalaxy();
        guru::BackToReading();
        guru::Choose(box.index);
        guru::RunSql(attempt.sql);
        guru::PressCheck();
        EXPECT_EQ(guru::GuruEntry(), attempt.page);
        guru::PressCheck();
        EXPECT_TRUE(gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Guide, TaskBoxes, testing::ValuesIn(TaskBoxCases()),
                         [](const testing::TestParamInfo<TaskBox>& info) {
                             return info.param.name;
                         });

// The first pages promise that a page's text can be copied into the editor
// with Ctrl+C and Ctrl+V.
TEST(GuruPane, TextCopiesIntoTheEditorWithCtrlCAndCtrlV) {
    Orbitra& frame = Window();
    guru::BackToReading();
    guru::Choose(1);
    Notebook()->SetSelection(0);
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->IsShownOnScreen(); }));
    gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->SelectAll();
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    PointAndFocus(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE));
    wxUIActionSimulator sim;
    sim.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(gui::PumpUntil([] {
        if (!wxTheClipboard->Open()) return false;
        const bool copied = wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
        wxTheClipboard->Close();
        return copied;
    }));

    Notebook()->SetSelection(1);
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->Clear();
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->IsShownOnScreen(); }));
    PointAndFocus(gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR));
    sim.Char('v', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil(
        [&] {
            return gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)
                ->GetValue()
                .Contains("SELECT 6 * 7");
        },
        3000))
        << gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->GetValue();
    Notebook()->SetSelection(0);
}

namespace {

// The first cell of the pane's page that links to `href`.
const wxHtmlCell* LinkCell(const wxHtmlCell* cell, const wxString& href) {
    for (; cell; cell = cell->GetNext()) {
        if (const wxHtmlLinkInfo* link = cell->GetLink()) {
            if (link->GetHref() == href) return cell;
        }
        if (const wxHtmlCell* found = LinkCell(cell->GetFirstChild(), href)) return found;
    }
    return nullptr;
}

// Clicks the link to `href` in the Guru pane, as the learner does; unless
// `onFirstScreen`, the learner scrolls down to it first. `startedAt` gets the
// pane's scroll position just before the click.
void ClickLink(const wxString& href, bool onFirstScreen, int* startedAt = nullptr) {
    wxHtmlWindow* pane = gui::Find<wxHtmlWindow>(Window(), ID_GURU_PANE);
    const wxHtmlCell* cell = LinkCell(pane->GetInternalRepresentation(), href);
    ASSERT_NE(cell, nullptr) << "no link to " << href;
    const wxPoint onPage = cell->GetAbsPos() + wxPoint(2, cell->GetHeight() / 2);
    if (!onFirstScreen) {
        int unitX = 0, unitY = 0;
        pane->GetScrollPixelsPerUnit(&unitX, &unitY);
        if (unitY > 0) pane->Scroll(0, (onPage.y - pane->GetClientSize().y / 2) / unitY);
        // The scroll position changes at once; the pane draws itself at its
        // new place before the pointer comes.
        EXPECT_TRUE(gui::Repainted(pane));
    }
    const wxPoint inPane = pane->CalcScrolledPosition(onPage);
    ASSERT_TRUE(pane->GetClientRect().Contains(inPane))
        << "link not on the first screen: at " << inPane.y << " of " << pane->GetClientSize().y;
    if (startedAt) {
        int x = 0;
        pane->GetViewStart(&x, startedAt);
    }
    const wxPoint target = pane->ClientToScreen(inPane);
    wxUIActionSimulator sim;
    sim.MouseMove(target);
    ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == target; }));
    // Callers wait for what the click does.
    sim.MouseClick();
}

}  // namespace

// After a fail the worked solution is one click away, on the first screen.
TEST(GuruPane, FailPageLinksToItsWorkedSolution) {
    Orbitra& frame = Window();
    Notebook()->SetSelection(0);
    FreshGalaxy();
    guru::BackToReading();
    guru::Choose(3);
    guru::RunSql(
        "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y DESC");
    guru::PressCheck();
    ASSERT_EQ(guru::GuruEntry(), "guru04no4.htm");
    // The page is laid out at once; the pane draws it before the pointer
    // comes.
    EXPECT_TRUE(gui::Repainted(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)));
    int linkAt = 0;
    ClickLink("#solution", false, &linkAt);
    EXPECT_TRUE(gui::PumpUntil([&] {
        int x = 0, y = 0;
        gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetViewStart(&x, &y);
        return y > linkAt + 10;
    }));
    // The worked solution's anchor is now in view.
    const wxString anchor = "solution";
    const wxHtmlCell* solution = gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)
                                     ->GetInternalRepresentation()
                                     ->Find(wxHTML_COND_ISANCHOR, &anchor);
    ASSERT_NE(solution, nullptr);
    const int inPane =
        gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->CalcScrolledPosition(solution->GetAbsPos()).y;
    EXPECT_GE(inPane, 0);
    EXPECT_LT(inPane, gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetClientSize().y);

    guru::PressCheck();
}

// Every chapter page shows its short task, with the link to the full task, on
// the pane's first screen, and the link leads there.
TEST(GuruPane, EveryChapterShowsItsTaskOnTheFirstScreen) {
    Orbitra& frame = Window();
    Notebook()->SetSelection(0);
    guru::BackToReading();
    for (int index = 0; index < kPagedChapters; ++index) {
        SCOPED_TRACE(kChapters[index].page);
        guru::Choose(index);
        ASSERT_EQ(guru::GuruEntry(), kChapters[index].page);
        // As above: the pane draws the page it has laid out.
        EXPECT_TRUE(gui::Repainted(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)));
        ClickLink("#task", true);
        EXPECT_TRUE(gui::PumpUntil([&] {
            int x = 0, y = 0;
            gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetViewStart(&x, &y);
            return y > 0;
        }));
    }
}

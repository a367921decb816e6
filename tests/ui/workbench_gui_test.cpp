// The workbench around the editor in the real window: the task strip on the
// "SQL Query" page with its check button, and the "Schema" page.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>

#include "guide/chapters.h"
#include "tests/guide/guru_driver.h"
#include "ui/ids.h"

using guru::Window;

namespace {

wxNotebook* Notebook() { return wxDynamicCast(Window().FindWindow(ID_NOTEBOOK), wxNotebook); }

void ShowPage(int page) {
    Notebook()->SetSelection(page);
    ASSERT_TRUE(gui::PumpUntil([&] { return Notebook()->GetCurrentPage()->IsShownOnScreen(); }));
    ASSERT_TRUE(gui::Repainted(Notebook()->GetCurrentPage())) << "page " << page << " not painted";
}

template <typename T>
T* Control(int id) {
    // Null when no window has this id or when it is not a T, so a wrong type shows itself at the
    // first use.
    return wxDynamicCast(Window().FindWindow(id), T);
}

wxButton* StripButton() { return Control<wxButton>(ID_TASK_CHECK); }
wxHtmlWindow* StripText() { return Control<wxHtmlWindow>(ID_TASK_TEXT); }
std::string StripWords() { return guru::PageWords(StripText()); }

// A real click in the middle of `rect`, a rectangle on the screen.
void ClickAt(const wxRect& rect, bool twice = false) {
    wxUIActionSimulator input;
    const wxPoint centre = rect.GetPosition() + rect.GetSize() / 2;
    input.MouseMove(centre);
    ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == centre; }));
    // The click is over once the window under the pointer has handled its
    // last button event.
    wxWindow* under = wxFindWindowAtPoint(centre);
    ASSERT_NE(under, nullptr) << "no window at " << centre.x << "," << centre.y;
    if (twice) {
        ASSERT_TRUE(gui::Handled(under, wxEVT_LEFT_DCLICK, [&] { input.MouseDblClick(); }));
    } else {
        ASSERT_TRUE(gui::Handled(under, wxEVT_LEFT_UP, [&] { input.MouseClick(); }));
    }
}

void Click(wxWindow* window) { ClickAt(window->GetScreenRect()); }

// The first cell of an HTML window's page that links to `href`, on the screen.
const wxHtmlCell* FindLink(const wxHtmlCell* cell, const wxString& href) {
    // Goes depth first through the cells: the cell itself, then its children, then the next
    // sibling. That is the order of the page, so the first match is the first link to `href`. A
    // cell without children passes null down, which ends that branch at once.
    for (; cell; cell = cell->GetNext()) {
        if (const wxHtmlLinkInfo* link = cell->GetLink(); link && link->GetHref() == href) {
            return cell;
        }
        if (const wxHtmlCell* found = FindLink(cell->GetFirstChild(), href)) return found;
    }
    return nullptr;
}

void ClickLink(wxHtmlWindow* pane, const wxString& href) {
    // Found where the pane has drawn it: a page still being laid out (a slow
    // build, a loaded machine) moves its links.
    ASSERT_TRUE(gui::PumpUntil([&] { return pane->IsShownOnScreen(); }));
    // Must come before the search below, since a cell's position counts just after the page has
    // been laid out and drawn.
    gui::Repainted(pane);
    const wxHtmlCell* cell = FindLink(pane->GetInternalRepresentation(), href);
    ASSERT_NE(cell, nullptr) << href;
    // A cell knows its place on the whole page. It is first turned into a place in the pane, which
    // takes the scrolling into account, and then into one on the screen, which is what ClickAt
    // wants.
    const wxPoint at = pane->CalcScrolledPosition(cell->GetAbsPos());
    ClickAt(wxRect(pane->ClientToScreen(at), wxSize(cell->GetWidth(), cell->GetHeight())));
}

// How far apart two pictures are, colour by colour, on average.
double Distance(const wxImage& a, const wxImage& b) {
    // Pictures of different sizes cannot be compared byte by byte. The large value is far above
    // 255, the most that two colour bytes can differ, so such a pair never counts as close.
    if (a.GetSize() != b.GetSize()) return 1e9;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    // wxImage keeps three bytes for a pixel: red, green and blue.
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += std::abs(int(p[i]) - int(q[i]));
    return sum / n;
}

// Whether the strip's small face is `face` rather than `other`.
bool StripShows(const wxImage& face, const wxImage& other) {
    const auto* picture = Control<wxStaticBitmap>(ID_TASK_FACE);
    // A hidden picture may still hold an old face, so it counts as showing neither.
    if (!picture->IsShown()) return false;
    const wxImage shown = picture->GetBitmap().ConvertToImage();
    // Both faces are brought to the size of the picture shown, as Distance gives up on unequal
    // sizes. The strip's face is smaller and scaled, so an exact match cannot be asked for.
    const wxImage a = face.Scale(shown.GetWidth(), shown.GetHeight(), wxIMAGE_QUALITY_HIGH);
    const wxImage b = other.Scale(shown.GetWidth(), shown.GetHeight(), wxIMAGE_QUALITY_HIGH);
    // Being nearer is not enough; it has to be four times nearer. With distances of 2 and 40 the
    // face is recognised, as 2 < 10, but with 12 and 40 it is not.
    return Distance(shown, a) < Distance(shown, b) / 4;
}

class Workbench : public testing::Test {
  protected:
    // Leaves any verdict first and then takes the first chapter, so each test starts from the same
    // state whatever the last one did.
    void SetUp() override {
        guru::BackToReading();
        guru::Choose(0);
    }
    void TearDown() override {
        guru::BackToReading();
        // Clears the editor, so that a query typed by one test is not there for the next.
        gui::Find<QueryEditor>(Window(), ID_QUERY_EDITOR)->SetValue("");
    }
};

// What a verdict leaves on the window, for one button or the other.
struct Outcome {
    std::string verdictPage;
    std::string label;
    // Index in the chapter list, counted from 0; it moves on by one when an answer passes.
    int selection;
    bool happy;
    bool sad;
    std::string stripLabel;

    // Compares all six fields. A new field has to be added here, in the output below and in Seen,
    // or a difference in it would go unnoticed.
    bool operator==(const Outcome& o) const {
        return verdictPage == o.verdictPage && label == o.label && selection == o.selection &&
               happy == o.happy && sad == o.sad && stripLabel == o.stripLabel;
    }
};

// Lets EXPECT_EQ print both outcomes in words when they differ.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << o.verdictPage << " / " << o.label << " / " << o.selection << " / happy "
               << o.happy << " sad " << o.sad << " / strip " << o.stripLabel;
}

Outcome Seen() {
    Orbitra& frame = Window();
    return Outcome{guru::GuruEntry(),
                   gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText().utf8_string(),
                   gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->GetSelection(),
                   guru::ShowsFace(frame.FaceHappy()),
                   guru::ShowsFace(frame.FaceSad()),
                   StripButton()->GetLabelText().utf8_string()};
}

}  // namespace

TEST_F(Workbench, StripShowsTheChosenChaptersShortTask) {
    const struct {
        int chapter;
        const char* words;
    } cases[] = {
        {2,
         "Your task : show the columns x , y and z of every star in the table stars : just "
         "these three, in this order, under these names. The full task"},
        {13,
         "Your task : create a table of your own named expedition , with the columns starid "
         "and note, and put into it one row for each star whose intensity is above 0.195. The "
         "full task"},
        {kChapterCount - 1, "That's all for now The full task"},
        // Again, after the others.
        {2,
         "Your task : show the columns x , y and z of every star in the table stars : just "
         "these three, in this order, under these names. The full task"},
    };
    ShowPage(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        guru::Choose(c.chapter);
        EXPECT_EQ(StripWords(), c.words);
        EXPECT_EQ(StripButton()->GetLabelText(), "Ok, I'm done..");
        EXPECT_TRUE(StripButton()->IsEnabled());
        EXPECT_FALSE(Control<wxStaticBitmap>(ID_TASK_FACE)->IsShown());
    }
}

// The strip's button, clicked for real on the "SQL Query" page, gives what the
// Guru's own button gives: the same verdict page, face, labels and selection.
TEST_F(Workbench, StripButtonJudgesAsTheGurusButtonDoes) {
    const struct {
        const char* sql;
        int chapter;
        const char* page;
        bool passed;
        const char* headline;
    } cases[] = {
        {"SELECT 24*60*60", 1, "guru02ok.htm", true, "86400 seconds!"},
        {"SELECT 1", 1, "guru02no.htm", false, nullptr},
        {"SELECT 1", 0, "guru01ok.htm", true, "Let us begin!"},
    };
    Orbitra& frame = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql + std::string(" in chapter ") + std::to_string(c.chapter + 1));
        // By the Guru's button, on the Guru page.
        ShowPage(0);
        guru::Choose(c.chapter);
        guru::RunSql(c.sql);
        guru::PressCheck();
        const Outcome byGuru = Seen();
        guru::PressCheck();

        // By the strip's button, on the "SQL Query" page.
        guru::Choose(c.chapter);
        ShowPage(1);
        guru::RunSql(c.sql);
        Click(StripButton());
        ASSERT_TRUE(gui::PumpUntil(
            [&] { return !gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled(); }));
        const Outcome byStrip = Seen();
        EXPECT_EQ(byStrip, byGuru);
        EXPECT_EQ(byStrip.verdictPage, c.page);
        EXPECT_EQ(byStrip.label, c.passed ? "Ok!" : "I'll try again..");
        EXPECT_EQ(byStrip.selection, c.passed ? c.chapter + 1 : c.chapter);
        EXPECT_EQ(byStrip.happy, c.passed);
        EXPECT_EQ(byStrip.sad, !c.passed);
        // The strip has the verdict too: its face and the page's headline.
        EXPECT_TRUE(c.passed ? StripShows(frame.FaceHappy(), frame.FaceSad())
                             : StripShows(frame.FaceSad(), frame.FaceHappy()));
        const std::string headline =
            c.headline
                ? c.headline
                : gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetOpenedPageTitle().utf8_string();
        EXPECT_FALSE(headline.empty());
        EXPECT_EQ(StripWords().rfind(headline + " The Guru's answer", 0), 0u) << StripWords();

        // And the strip's button leads back to reading, as the Guru's does.
        Click(StripButton());
        ASSERT_TRUE(gui::PumpUntil(
            [&] { return gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled(); }));
        EXPECT_EQ(gui::Find<wxButton>(frame, ID_CHECK_BUTTON)->GetLabelText(), "Ok, I'm done..");
        EXPECT_EQ(StripButton()->GetLabelText(), "Ok, I'm done..");
        EXPECT_TRUE(guru::ShowsFace(frame.FaceNormal()));
        EXPECT_FALSE(Control<wxStaticBitmap>(ID_TASK_FACE)->IsShown());
        EXPECT_EQ(guru::GuruEntry(),
                  guru::OpenedEntry(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)));
    }
}

TEST_F(Workbench, StripLinksOpenTheGuruPage) {
    Orbitra& frame = Window();
    // Chapter 1 counted from 0 is the one on guru02.htm, the page expected below.
    guru::Choose(1);
    ShowPage(1);
    ClickLink(StripText(), "guru:task");
    EXPECT_TRUE(gui::PumpUntil([&] { return Notebook()->GetSelection() == 0; }));
    EXPECT_EQ(guru::GuruEntry(), "guru02.htm");
    // The link has to lead to the task itself and not just to the top of the chapter's page.
    EXPECT_EQ(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE)->GetOpenedAnchor(), "task");

    ShowPage(1);
    // Not the answer this chapter wants, so the verdict page is guru02no.htm.
    guru::RunSql("SELECT 2");
    Click(StripButton());
    ASSERT_TRUE(
        gui::PumpUntil([&] { return !gui::Find<wxChoice>(frame, ID_CHAPTER_LIST)->IsEnabled(); }));
    ClickLink(StripText(), "guru:verdict");
    EXPECT_TRUE(gui::PumpUntil([&] { return Notebook()->GetSelection() == 0; }));
    EXPECT_EQ(guru::GuruEntry(), "guru02no.htm");
}

TEST_F(Workbench, FoldingTheStripGivesItsRoomToResultAndEditor) {
    Orbitra& frame = Window();
    ShowPage(1);
    const int result = gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->GetSize().y;
    const int editor = gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->GetSize().y;
    const int text = StripText()->GetSize().y;
    ASSERT_GT(text, 0);
    Click(Window().FindWindow(ID_TASK_FOLD));
    ASSERT_TRUE(gui::PumpUntil([&] { return !StripText()->IsShown(); }));
    const auto grown = [&] {
        return gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->GetSize().y - result +
               gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->GetSize().y - editor;
    };
    // The page is laid out again after the fold.
    gui::PumpUntil([&] { return grown() >= text; });
    EXPECT_GE(grown(), text);
    // The button stays, and still judges.
    EXPECT_TRUE(StripButton()->IsShownOnScreen());
    Click(Window().FindWindow(ID_TASK_FOLD));
    ASSERT_TRUE(gui::PumpUntil([&] { return StripText()->IsShownOnScreen(); }));
    gui::PumpUntil([&] { return grown() == 0; });
    EXPECT_EQ(gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE)->GetSize().y, result);
    EXPECT_EQ(gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->GetSize().y, editor);
}

// ---------------------------------------------------------------------------
// The "Schema" page.
// ---------------------------------------------------------------------------

namespace {

wxTreeCtrl* Tree() { return Control<wxTreeCtrl>(ID_SCHEMA_TREE); }

// The item whose label starts with `label` under `parent`; invalid if none.
wxTreeItemId Child(const wxTreeItemId& parent, const std::string& label) {
    // Holds the tree's place between GetFirstChild and GetNextChild, so the same cookie must be
    // passed to both.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = Tree()->GetFirstChild(parent, cookie); item.IsOk();
         item = Tree()->GetNextChild(parent, cookie)) {
        // Matches the start of the label, so "log book" finds "log book - 2 rows" whatever the
        // count is. The first match wins.
        if (Tree()->GetItemText(item).utf8_string().rfind(label, 0) == 0) return item;
    }
    return wxTreeItemId();
}

// Direct children alone, in the order shown; the columns below a table are not included.
std::vector<std::string> Labels(const wxTreeItemId& parent) {
    std::vector<std::string> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = Tree()->GetFirstChild(parent, cookie); item.IsOk();
         item = Tree()->GetNextChild(parent, cookie)) {
        labels.push_back(Tree()->GetItemText(item).utf8_string());
    }
    return labels;
}

// The " (" ends the name, so a group is found by its whole name while what follows the bracket is
// left open.
wxTreeItemId Group(const std::string& name) { return Child(Tree()->GetRootItem(), name + " ("); }

}  // namespace

TEST_F(Workbench, SchemaPageFollowsCreateAndDrop) {
    Orbitra& frame = Window();
    ShowPage(1);
    guru::RunSql(
        "CREATE TABLE \"log book\" (id INTEGER PRIMARY KEY, \"what\"\"s up\" TEXT NOT NULL);"
        "INSERT INTO \"log book\" VALUES (1, 'a'), (2, 'b');"
        "CREATE TEMP VIEW recent AS SELECT id FROM \"log book\";");
    // One click from the editor, whether the page's tab is in sight or not.
    Click(Window().FindWindow(ID_TASK_SCHEMA));
    ASSERT_TRUE(gui::PumpUntil([&] { return Notebook()->GetSelection() == 3; }));
    wxTreeItemId tables = Group("Tables");
    ASSERT_TRUE(tables.IsOk());
    EXPECT_EQ(Labels(tables), std::vector<std::string>{"log book - 2 rows"});
    EXPECT_EQ(Labels(Group("Views")), std::vector<std::string>{"recent (TEMP)"});
    const wxTreeItemId book = Child(tables, "log book");
    Tree()->Expand(book);
    EXPECT_EQ(Labels(book),
              (std::vector<std::string>{"id INTEGER PRIMARY KEY", "what\"s up TEXT NOT NULL"}));

    // A double-click puts the name, ready to type, at the editor's caret.
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->SetValue("SELECT  FROM t");
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->SetInsertionPoint(7);
    const wxTreeItemId column = Child(book, "what\"s up");
    Tree()->ScrollTo(column);
    // The tree scrolls when it next lays itself out: the item is waited for
    // in its client area.
    wxRect rect;
    ASSERT_TRUE(gui::PumpUntil([&] {
        return Tree()->GetBoundingRect(column, rect, true) &&
               wxRect(Tree()->GetClientSize()).Contains(rect);
    }));
    ClickAt(wxRect(Tree()->ClientToScreen(rect.GetPosition()), rect.GetSize()), true);
    EXPECT_TRUE(gui::PumpUntil([&] { return Notebook()->GetSelection() == 1; }));
    EXPECT_EQ(gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->GetValue(),
              "SELECT \"what\"\"s up\" FROM t");

    // The table dropped while the page shows it, its columns open.
    ShowPage(3);
    Tree()->Expand(Child(Group("Tables"), "log book"));
    gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR)->SetValue("DROP TABLE \"log book\"");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    // What the end of every run asks for.
    frame.RefreshSchema();
    EXPECT_TRUE(Labels(Group("Tables")).empty());
    EXPECT_EQ(Labels(Group("Views")),
              std::vector<std::string>{"recent (TEMP) - broken: no such table: log book"});
    guru::RunSql("DROP VIEW recent");
    ShowPage(1);
    ShowPage(3);
    EXPECT_TRUE(Labels(Group("Views")).empty());
}

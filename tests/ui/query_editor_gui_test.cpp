// The query editor in the real window, driven with real keys: colours, line
// numbers and brackets, completion from the schema the learner just made,
// undo across a canned statement and a large Load, the error mark, runs of a
// selection and the history, across a restart too.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/orbitra_app.h"
#include "orbitra_version.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

class QueryEditorPage : public testing::Test {
  protected:
    void SetUp() override {
        m_frame = gui::MainWindow();
        ASSERT_NE(m_frame, nullptr);
        m_editor = gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR);
        wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook)->SetSelection(1);
        ASSERT_TRUE(gui::PumpUntil([&] { return m_editor->IsShownOnScreen(); }));
        if (m_editor->AutoCompActive()) m_editor->AutoCompCancel();
        m_editor->Clear();
        m_editor->EmptyUndoBuffer();
    }

    // Types `text` into the editor with real keys and waits until it is there.
    void Type(const std::string& text) {
        const wxString before = m_editor->GetValue();
        wxUIActionSimulator sim;
        sim.Text(text.c_str());
        ASSERT_TRUE(gui::PumpUntil([&] {
            return m_editor->GetValue().length() >= before.length() + text.size();
        })) << m_editor->GetValue();
    }

    // Presses `key` with `modifiers` and waits until the text is `expected`.
    bool KeyGives(int key, int modifiers, const wxString& expected) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        return gui::PumpUntil([&] { return m_editor->GetValue() == expected; }, 3000);
    }

    void Focus() { ASSERT_TRUE(gui::PointAndFocus(m_editor)); }

    void Run() { gui::SendMenu(ID_RUN_QUERY_MENU); }

    wxString ResultText() const {
        return gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->ToText();
    }

    // The part of a screenshot of the editor that shows bytes [from, to) of one line.
    wxImage ShotOf(const wxImage& shot, int from, int to) {
        const wxPoint origin = m_editor->GetScreenRect().GetPosition();
        const wxPoint start = m_editor->ClientToScreen(m_editor->PointFromPosition(from)) - origin;
        const wxPoint end = m_editor->ClientToScreen(m_editor->PointFromPosition(to)) - origin;
        const int height = m_editor->TextHeight(m_editor->LineFromPosition(from));
        return shot.GetSubImage(wxRect(start.x, start.y, end.x - start.x, height));
    }

    wxImage EditorShot() {
        EXPECT_TRUE(gui::Repainted(m_editor)) << "the editor was not painted";
        return gui::WindowShot(m_editor);
    }

    Orbitra* m_frame = nullptr;
    QueryEditor* m_editor = nullptr;
};

int Distance(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
           std::abs(a.Blue() - b.Blue());
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The colour of a word's glyphs: of its pixels, the one farthest from the
// background (the edges are blended with it).
wxColour InkOf(const wxImage& word, const wxColour& background) {
    wxColour ink = background;
    for (int y = 0; y < word.GetHeight(); ++y) {
        for (int x = 0; x < word.GetWidth(); ++x) {
            const wxColour pixel = PixelAt(word, x, y);
            if (Distance(pixel, background) > Distance(ink, background)) ink = pixel;
        }
    }
    return ink;
}

std::string Describe(const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(); }

}  // namespace

// Keywords, strings, numbers and comments each have a colour of their own,
// apart from names, on a background of the theme's kind (run again under a
// dark theme).
TEST_F(QueryEditorPage, KindsOfWordsShowInColoursOfTheirOwn) {
    m_editor->SetValue("SELECT starid, 'text'\n42 -- note");
    const wxImage shot = EditorShot();
    ASSERT_TRUE(shot.IsOk());
    // Below the two lines.
    const wxPoint origin = m_editor->GetScreenRect().GetPosition();
    const wxPoint below = m_editor->ClientToScreen(m_editor->PointFromPosition(22)) - origin +
                          wxPoint(40, 2 * m_editor->TextHeight(0));
    ASSERT_LT(below.y, shot.GetHeight());
    const wxColour background = PixelAt(shot, below.x, below.y);
    const wxColour name = InkOf(ShotOf(shot, 7, 13), background);
    EXPECT_GT(Distance(name, background), 200) << Describe(name) << " on " << Describe(background);
    const struct {
        const char* what;
        int from, to;
    } kinds[] = {{"keyword", 0, 6}, {"string", 15, 21}, {"number", 22, 24}, {"comment", 25, 32}};
    for (const auto& kind : kinds) {
        const wxColour ink = InkOf(ShotOf(shot, kind.from, kind.to), background);
        EXPECT_GT(Distance(ink, name), 90)
            << kind.what << " " << Describe(ink) << " beside the name's " << Describe(name);
        EXPECT_GT(Distance(ink, background), 150) << kind.what << " " << Describe(ink);
    }
    // The background follows the theme: dark under a dark theme.
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const auto brightness = [](const wxColour& c) { return c.Red() + c.Green() + c.Blue(); };
    EXPECT_EQ(brightness(background) < 384, brightness(window) < 384)
        << Describe(background) << " for the theme's " << Describe(window);
}

TEST_F(QueryEditorPage, LineNumbersShowAndMatchingBracketsLightUp) {
    // The margin is sized as the editor updates its view after the change.
    EXPECT_TRUE(
        gui::Handled(m_editor, wxEVT_STC_UPDATEUI, [&] { m_editor->SetValue("SELECT 1"); }));
    const int narrow = m_editor->GetMarginWidth(0);
    EXPECT_GT(narrow, 0);
    wxString lines;
    for (int i = 0; i < 1200; ++i) lines += "SELECT 1\n";
    m_editor->SetValue(lines);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->GetMarginWidth(0) > narrow; }));

    // The closing bracket, with the caret after its partner and elsewhere.
    const std::string text = "SELECT (1 + (2))";
    m_editor->SetValue(text);
    const int last = static_cast<int>(text.size()) - 1;
    Focus();
    m_editor->GotoPos(2);
    const wxImage plain = EditorShot();
    m_editor->GotoPos(8);
    const wxImage lit = EditorShot();
    const wxColour background = PixelAt(plain, 2, 2);
    const wxColour before = InkOf(ShotOf(plain, last, last + 1), background);
    const wxColour after = InkOf(ShotOf(lit, last, last + 1), background);
    EXPECT_GT(Distance(before, after), 90) << Describe(before) << " and " << Describe(after);
}

// After FROM the list opens on the table, after WHERE on the column, where
// both begin alike ("moorid" sorts before "moorings").
TEST_F(QueryEditorPage, CompletionOpensOnWhatThePlaceTakes) {
    m_editor->SetValue("CREATE TABLE IF NOT EXISTS moorings(moorid INTEGER, dock TEXT)");
    Run();
    m_editor->Clear();
    Focus();
    wxUIActionSimulator sim;
    ASSERT_NO_FATAL_FAILURE(Type("SELECT * FROM moo"));
    sim.Char(WXK_SPACE, wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompActive(); }));
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompGetCurrentText() == "moorings"; }))
        << m_editor->AutoCompGetCurrentText();
    EXPECT_TRUE(KeyGives(WXK_RETURN, wxMOD_NONE, "SELECT * FROM moorings"));
    ASSERT_NO_FATAL_FAILURE(Type(" WHERE moo"));
    sim.Char(WXK_SPACE, wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompGetCurrentText() == "moorid"; }))
        << m_editor->AutoCompGetCurrentText();
    EXPECT_TRUE(KeyGives(WXK_RETURN, wxMOD_NONE, "SELECT * FROM moorings WHERE moorid"));
    m_editor->SetValue("DROP TABLE moorings");
    Run();
}

TEST_F(QueryEditorPage, CompletionOffersTheColumnsOfATableJustCreated) {
    m_editor->SetValue(
        "DROP TABLE IF EXISTS expedition; "
        "CREATE TABLE expedition(leader TEXT, ship_name TEXT)");
    Run();
    m_editor->Clear();
    Focus();
    // After a typed dot behind the table's name.
    ASSERT_NO_FATAL_FAILURE(Type("SELECT expedition."));
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompActive(); }));
    ASSERT_NO_FATAL_FAILURE(Type("sh"));
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompGetCurrentText() == "ship_name"; }))
        << m_editor->AutoCompGetCurrentText();
    EXPECT_TRUE(KeyGives(WXK_RETURN, wxMOD_NONE, "SELECT expedition.ship_name"));
    // Ctrl+Space, for a table's name, then behind an alias.
    ASSERT_NO_FATAL_FAILURE(Type(" FROM exped"));
    wxUIActionSimulator sim;
    sim.Char(WXK_SPACE, wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->AutoCompActive(); }));
    EXPECT_TRUE(KeyGives(WXK_RETURN, wxMOD_NONE, "SELECT expedition.ship_name FROM expedition"));
    ASSERT_NO_FATAL_FAILURE(Type(" e WHERE e.le"));
    sim.Char(WXK_SPACE, wxMOD_CONTROL);
    EXPECT_TRUE(KeyGives(WXK_RETURN, wxMOD_NONE,
                         "SELECT expedition.ship_name FROM expedition e WHERE e.leader"));

    // Once the table is dropped, the next run takes its columns away.
    m_editor->SetValue("DROP TABLE expedition");
    Run();
    m_editor->Clear();
    ASSERT_NO_FATAL_FAILURE(Type("SELECT expedition."));
    // The '.' opens a list, if any, as the key that typed it is handled:
    // there is none once the text has it.
    EXPECT_FALSE(m_editor->AutoCompActive());
}

// What a canned statement replaced is one Ctrl+Z away (a Load: in the query
// files' tests).
TEST_F(QueryEditorPage, UndoGivesBackTheTextBeforeACannedStatement) {
    Focus();
    ASSERT_NO_FATAL_FAILURE(Type("SELECT mine"));
    gui::SendMenu(ID_COUNT_STARS);
    ASSERT_EQ(m_editor->GetValue(), "SELECT COUNT() FROM stars");
    EXPECT_TRUE(KeyGives('z', wxMOD_CONTROL, "SELECT mine"));
    EXPECT_TRUE(KeyGives('z', wxMOD_CONTROL | wxMOD_SHIFT, "SELECT COUNT() FROM stars"));
}

TEST_F(QueryEditorPage, AnErrorsPlaceIsMarkedToTheEndOfItsWord) {
    const std::string text = "SELECT * FORM stars";
    const int length = static_cast<int>(text.size());
    const struct {
        int offset;
        int from, to;  // the bytes marked
    } cases[] = {
        {9, 9, 13}, {0, 0, 6}, {8, 8, 9}, {length, length - 1, length}, {500, length - 1, length}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        m_editor->SetValue(text);
        m_editor->TextToRun(nullptr);
        m_editor->MarkError(c.offset);
        for (int at = 0; at < length; ++at) {
            EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, at),
                      at >= c.from && at < c.to ? 1 : 0)
                << "at " << at;
        }
    }
    // On the screen: red under the word, none under the others.
    m_editor->SetValue(text);
    m_editor->TextToRun(nullptr);
    m_editor->MarkError(9);
    const wxImage shot = EditorShot();
    const auto reddest = [](const wxImage& part) {
        int best = 0;
        for (int y = 0; y < part.GetHeight(); ++y)
            for (int x = 0; x < part.GetWidth(); ++x)
                best = std::max(
                    best, part.GetRed(x, y) - std::max(part.GetGreen(x, y), part.GetBlue(x, y)));
        return best;
    };
    EXPECT_GT(reddest(ShotOf(shot, 9, 13)), 100);
    EXPECT_LT(reddest(ShotOf(shot, 14, 19)), 60);
    // An offset counts from the start of the selection that ran; the next run
    // takes the mark away.
    m_editor->SetValue("SELECT 1;\nSELECT * FORM x");
    m_editor->SetSelection(10, 26);
    bool onlySelection = false;
    EXPECT_EQ(m_editor->TextToRun(&onlySelection), "SELECT * FORM x");
    EXPECT_TRUE(onlySelection);
    m_editor->MarkError(9);
    EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, 19), 1);
    EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, 9), 0);
    m_editor->TextToRun(nullptr);
    EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, 19), 0);
}

// A run that fails marks where the engine placed the error, in the text
// that ran; a run that succeeds leaves no mark.
TEST_F(QueryEditorPage, AFailedRunMarksTheErrorInTheText) {
    const struct {
        const char* text;
        int from;  // the marked word's first byte
    } cases[] = {
        {"SELECT nmae FROM things", 7},
        {"SELECT 1;\nSELECT * FORM things", 19},
        {"SELECT name FROM thing", 17},
    };
    ASSERT_EQ(sqlite3_exec(wxGetApp().Connection(), "CREATE TABLE IF NOT EXISTS things(name)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_editor->SetValue(c.text);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, c.from), 1)
            << gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->ToText();
        EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, c.from - 2), 0);
    }
    m_editor->SetValue("SELECT name FROM things");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(m_editor->IndicatorValueAt(QueryEditor::kErrorIndicator, 7), 0);
}

TEST_F(QueryEditorPage, F5WithASelectionRunsOnlyTheSelection) {
    m_editor->SetValue("SELECT 'all';\nSELECT 'part' AS what");
    Focus();
    m_editor->GotoPos(14);
    wxUIActionSimulator sim;
    sim.Char(WXK_END, wxMOD_SHIFT);
    ASSERT_TRUE(
        gui::PumpUntil([&] { return m_editor->GetSelectedText() == "SELECT 'part' AS what"; }));
    gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->SetPage("");
    sim.Char(WXK_F5);
    ASSERT_TRUE(gui::PumpUntil([&] { return !ResultText().empty(); }));
    EXPECT_TRUE(ResultText().StartsWith("Only the selected text was run.")) << ResultText();
    EXPECT_FALSE(ResultText().Contains("all")) << ResultText();
    EXPECT_EQ(m_frame->QueryResult().Cell(1, 0), "part");
    EXPECT_EQ(m_frame->QueryResult().m_rowCount, 2);
    // Without a selection, the whole text, and no such line.
    m_editor->GotoPos(0);
    gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->SetPage("");
    sim.Char(WXK_F5);
    ASSERT_TRUE(gui::PumpUntil([&] { return !ResultText().empty(); }));
    EXPECT_FALSE(ResultText().Contains("selected")) << ResultText();
    // Each result has its own table; the judged one is the last.
    EXPECT_TRUE(ResultText().Contains("all")) << ResultText();
    EXPECT_EQ(m_frame->QueryResult().Cell(1, 0), "part");
    EXPECT_EQ(m_editor->History().Entries().back(), "SELECT 'all';\nSELECT 'part' AS what");
}

TEST_F(QueryEditorPage, TheHistoryListBringsATextBackAsOneStep) {
    for (const char* sql : {"SELECT 'older'", "SELECT 'newer'"}) {
        m_editor->SetValue(sql);
        Run();
    }
    m_editor->SetValue("my draft");
    {
        gui::ModalRecorder recorder([&](wxDialog* dialog) {
            auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(ID_HISTORY_LIST));
            if (!list) return static_cast<int>(wxID_CANCEL);
            list->SetSelection(1);
            return static_cast<int>(wxID_OK);
        });
        gui::SendMenu(ID_QUERY_HISTORY_MENU);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Query history");
    }
    // Newest first.
    EXPECT_EQ(m_editor->GetValue(), "SELECT 'older'");
    Focus();
    EXPECT_TRUE(KeyGives('z', wxMOD_CONTROL, "my draft"));
}

// A long line scrolls the text sideways; a short one put in its place, a
// run, a history step and a resize show the text from its left edge again,
// unless the caret is further right than the editor is wide.
TEST_F(QueryEditorPage, TheTextShowsFromTheLeftOnceItFits) {
    const std::string longLine = "SELECT '" + std::string(600, 'w') + "' FROM stars";
    const auto scrolledLong = [&] {
        m_editor->SetValue(longLine);
        m_editor->GotoPos(m_editor->GetLength());
        m_editor->EnsureCaretVisible();
        return gui::PumpUntil([&] { return m_editor->GetXOffset() > 0; });
    };
    Focus();
    ASSERT_TRUE(scrolledLong());
    // Replaced with real keys by a short text, then run.
    wxUIActionSimulator sim;
    sim.Char('a', wxMOD_CONTROL);
    sim.Text("SELECT 1");
    ASSERT_TRUE(gui::PumpUntil([&] { return m_editor->GetValue() == "SELECT 1"; }));
    sim.Char(WXK_F5);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->GetXOffset() == 0; }))
        << m_editor->GetXOffset();
    // Set from elsewhere (a canned statement, a Load).
    ASSERT_TRUE(scrolledLong());
    m_editor->SetValue("SELECT 2");
    EXPECT_EQ(m_editor->GetXOffset(), 0);
    // A history step to a short text.
    ASSERT_TRUE(scrolledLong());
    m_editor->RecordRun(longLine);
    m_editor->RecordRun("SELECT 3");
    EXPECT_TRUE(KeyGives(WXK_UP, wxMOD_CONTROL, "SELECT 3"));
    EXPECT_EQ(m_editor->GetXOffset(), 0);
    // The long text again with its caret at the start, scrolled by hand:
    // a resize brings its left edge back.
    m_editor->SetValue(longLine);
    m_editor->GotoPos(0);
    m_editor->SetXOffset(400);
    ASSERT_EQ(m_editor->GetXOffset(), 400);
    const wxSize size = m_frame->GetSize();
    m_frame->SetSize(size.x + 40, size.y);
    EXPECT_TRUE(gui::PumpUntil([&] { return m_editor->GetXOffset() == 0; }))
        << m_editor->GetXOffset();
    m_frame->SetSize(size);
    // A caret at the end of the long line stays in sight.
    ASSERT_TRUE(scrolledLong());
    m_editor->ShowFromLeft();
    EXPECT_GT(m_editor->GetXOffset(), 0);
}

// Ctrl+R opens the history narrowed to the texts holding what is typed.
TEST_F(QueryEditorPage, CtrlRSearchesTheHistory) {
    for (const char* sql :
         {"SELECT name FROM stars", "SELECT 'marker one'", "SELECT 2", "select 'MARKER two'"}) {
        m_editor->SetValue(sql);
        Run();
    }
    m_editor->SetValue("draft");
    Focus();
    std::vector<wxString> shown;
    {
        gui::ModalRecorder recorder([&](wxDialog* dialog) {
            auto* search = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_HISTORY_SEARCH));
            auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(ID_HISTORY_LIST));
            if (!search || !list) return static_cast<int>(wxID_CANCEL);
            search->SetValue("marker");
            for (unsigned i = 0; i < list->GetCount(); ++i) shown.push_back(list->GetString(i));
            list->SetSelection(1);
            return static_cast<int>(wxID_OK);
        });
        wxUIActionSimulator sim;
        sim.Char('r', wxMOD_CONTROL);
        ASSERT_TRUE(gui::PumpUntil([&] { return !recorder.m_seen.empty(); }));
        EXPECT_EQ(recorder.m_seen[0].title, "Query history");
    }
    EXPECT_EQ(shown, (std::vector<wxString>{"select 'MARKER two'", "SELECT 'marker one'"}));
    EXPECT_EQ(m_editor->GetValue(), "SELECT 'marker one'");
    // The first Ctrl+Up passes over the text the editor shows.
    m_editor->SetValue("select 'MARKER two'");
    EXPECT_TRUE(KeyGives(WXK_UP, wxMOD_CONTROL, "SELECT 2"));
}

namespace {

// The program ended and started again in the same folder: a new main window
// as the application makes it, the old one destroyed.
Orbitra* RestartMainWindow() {
    Orbitra* old = gui::MainWindow();
    auto* fresh =
        new Orbitra(nullptr, ID_MAIN_WINDOW, "Orbitra " ORBITRA_VERSION, wxDefaultPosition,
                    wxSize(800, 600), kMainWindowStyle, wxGetApp().WindowAccess());
    wxTheApp->SetTopWindow(fresh);
    fresh->Show(true);
    old->Destroy();
    EXPECT_TRUE(gui::PumpUntil([&] {
        // The editor is made once the first frame is drawn: wait for it too.
        const auto* editor = dynamic_cast<QueryEditor*>(fresh->FindWindow(ID_QUERY_EDITOR));
        return wxTopLevelWindows.size() == 1 && fresh->IsShownOnScreen() && editor &&
               editor->GetSize().y > 0;
    }));
    return fresh;
}

}  // namespace

// Last: it replaces the main window.
TEST_F(QueryEditorPage, CtrlUpAndDownBringBackTheTextsRunBeforeARestart) {
    for (const char* sql : {"SELECT 'first'", "SELECT 'second'"}) {
        m_editor->SetValue(sql);
        Run();
    }
    ASSERT_TRUE(std::filesystem::exists(gui::WorkDir() + "/orbitra-history.txt"));
    m_frame = RestartMainWindow();
    SetUp();
    Focus();
    ASSERT_NO_FATAL_FAILURE(Type("draft"));
    EXPECT_TRUE(KeyGives(WXK_UP, wxMOD_CONTROL, "SELECT 'second'"));
    EXPECT_TRUE(KeyGives(WXK_UP, wxMOD_CONTROL, "SELECT 'first'"));
    EXPECT_TRUE(KeyGives(WXK_DOWN, wxMOD_CONTROL, "SELECT 'second'"));
    EXPECT_TRUE(KeyGives(WXK_DOWN, wxMOD_CONTROL, "draft"));
    // Each text brought back is a step that Ctrl+Z takes back.
    EXPECT_TRUE(KeyGives('z', wxMOD_CONTROL, "SELECT 'second'"));
    EXPECT_TRUE(KeyGives('z', wxMOD_CONTROL, "SELECT 'first'"));
}

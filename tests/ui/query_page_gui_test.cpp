// The "SQL Query" page driven like a learner does: keys, button, menus.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/harness/sql_probe.h"
#include "tests/view/scene_fixture.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/visible_scrollbars.h"
#include "view/gfx_panel.h"

namespace {

class QueryPage : public testing::Test {
  protected:
    void SetUp() override {
        m_frame = gui::MainWindow();
        ASSERT_NE(m_frame, nullptr);
        auto* notebook = wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook);
        notebook->SetSelection(1);
        gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->SetPage("");
        ASSERT_TRUE(gui::PumpUntil(
            [&] { return gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->IsShownOnScreen(); }));
    }

    // The text the result pane renders.
    wxString ResultText() const {
        return gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->ToText();
    }

    // Puts the pointer and the keyboard focus on `window`.
    void FocusOn(wxWindow* window) { ASSERT_TRUE(gui::PointAndFocus(window)); }

    // Moves the pointer onto the "Run Query" button.
    void PointAtRunButton() {
        const wxPoint target =
            gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->GetScreenRect().GetPosition() +
            wxPoint(5, 5);
        wxUIActionSimulator sim;
        sim.MouseMove(target);
        ASSERT_TRUE(gui::PumpUntil([&] { return wxGetMousePosition() == target; }));
    }

    Orbitra* m_frame = nullptr;
};

}  // namespace

TEST_F(QueryPage, F5TypedInTheEditorRunsItsText) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->Clear();
    FocusOn(gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR));
    wxUIActionSimulator sim;
    sim.Text("SELECT 6*7 AS answer");
    EXPECT_TRUE(gui::PumpUntil([&] {
        return gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetValue() ==
               "SELECT 6*7 AS answer";
    }));
    EXPECT_EQ(gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetValue(),
              "SELECT 6*7 AS answer");
    sim.Char(WXK_F5);
    ASSERT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("42"); }));
    EXPECT_TRUE(ResultText().Contains("answer"));
    EXPECT_EQ(m_frame->QueryResult().Cell(1, 0), "42");
}

// Real keys: what select-all and a key, or a canned statement, take away,
// Ctrl+Z gives back, and Ctrl+Shift+Z takes again.
TEST_F(QueryPage, CtrlZGivesBackTheTextAndCtrlShiftZTakesItAgain) {
    QueryEditor* editor = gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR);
    editor->Clear();
    FocusOn(editor);
    wxUIActionSimulator sim;
    sim.Text("SELECT name FROM stars");
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT name FROM stars"; }));
    sim.Char('a', wxMOD_CONTROL);
    sim.Char(WXK_BACK);
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->GetValue().empty(); }));
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT name FROM stars"; }));
    // The last word typed, then the one before it.
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT name FROM"; }));
    sim.Char('z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT name FROM stars"; }));

    gui::SendMenu(ID_COUNT_STARS);
    ASSERT_EQ(editor->GetValue(), "SELECT COUNT() FROM stars");
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT name FROM stars"; }));
    sim.Char('y', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "SELECT COUNT() FROM stars"; }));
}

TEST_F(QueryPage, ButtonClickAndMenuItemRunTheQuery) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue("SELECT 'by button'");
    PointAtRunButton();
    wxUIActionSimulator sim;
    sim.MouseClick();
    ASSERT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("by button"); }));

    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue("SELECT 'by menu'");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(ResultText().Contains("by menu"));
}

TEST_F(QueryPage, ErrorsShowInRedAndButtonsComeBack) {
    for (const char* sql : {"SELECT <", "SELECT * FROM no_such_table", "ROLLBACK"}) {
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_FALSE(ResultText().empty()) << sql;
        EXPECT_EQ(m_frame->QueryResult().m_rowCount, 0) << sql;
        EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_LOAD_BUTTON)->IsEnabled());
        EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_SAVE_BUTTON)->IsEnabled());
        EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->IsEnabled());
    }
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue("SELECT <");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(ResultText().StartsWith("near \"<\": syntax error\n")) << ResultText();
}

TEST_F(QueryPage, UnicodeTravelsBothWays) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)
        ->SetValue(wxString::FromUTF8("SELECT 'Ångström ★' AS \"größe\""));
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(m_frame->QueryResult().Cell(1, 0), "Ångström ★");
    EXPECT_EQ(m_frame->QueryResult().Cell(0, 0), "größe");
    EXPECT_TRUE(ResultText().Contains(wxString::FromUTF8("Ångström ★")));
}

TEST_F(QueryPage, LargeResultsAreShownTruncated) {
    struct {
        const char* sql;
        int rowCount;
        int columnCount;
        const char* tail;
    } cases[] = {
        {"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<5000) "
         "SELECT n FROM c",
         1001, 1, "Dataset too large. Results truncated."},
        {"SELECT 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,"
         "30,31,32,33",
         2, 32, "Dataset too wide. Columns truncated."},
        // The page shows the first part of a value too big to show.
        {"SELECT hex(zeroblob(524288))", 2, 1, "... [value cut]"},
        {"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<5000) "
         "SELECT n FROM c; SELECT 'never shown'",
         1001, 1,
         "Dataset too large. Results truncated.\nThe statements after this result were not run."},
        {"SELECT x'41004243'", 2, 1, ""},
    };
    for (const auto& c : cases) {
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(c.sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_EQ(m_frame->QueryResult().m_rowCount, c.rowCount) << c.sql;
        EXPECT_EQ(m_frame->QueryResult().m_columnCount, c.columnCount) << c.sql;
        EXPECT_TRUE(ResultText().Contains(c.tail)) << c.sql;
        EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->IsEnabled());
    }
}

// A result longer than the pane has a scrollbar on screen, not an overlay
// that shows only while the pointer moves over it; a short one has none.
TEST_F(QueryPage, ALongResultShowsItsScrollbar) {
    wxHtmlWindow* pane = gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE);
    EXPECT_FALSE(HasOverlayScrollbars(pane));
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue("SELECT 1");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    // A short result has no bar: the pane's client area is as wide as the
    // pane, but for its border.
    EXPECT_TRUE(gui::PumpUntil([&] { return pane->GetClientSize().x >= pane->GetSize().x - 4; }))
        << pane->GetClientSize().x << " of " << pane->GetSize().x;
    const int shortWidth = pane->GetClientSize().x;
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)
        ->SetValue(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<100) "
            "SELECT n FROM c");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    // The bar takes its room from the page.
    EXPECT_TRUE(gui::PumpUntil([&] { return pane->GetClientSize().x < shortWidth - 4; }))
        << shortWidth << " " << pane->GetClientSize().x;
}

TEST_F(QueryPage, EmptyEditorRunsNothing) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue("");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(ResultText(), "Query ok - no rows returned");
}

namespace {

// Whether the pane, as the screen shows it now, has a pixel of the header
// row's colour (#f0f0f0) near its top left: the data rows are darker and the
// page's background grey.
bool HeaderShownAtTopLeft(wxWindow* pane) {
    const wxImage shot = gui::WindowShot(pane);
    if (!shot.IsOk()) return false;
    for (int y = 0; y < std::min(40, shot.GetHeight()); ++y) {
        for (int x = 0; x < std::min(60, shot.GetWidth()); ++x) {
            if (shot.GetRed(x, y) == 0xf0 && shot.GetGreen(x, y) == 0xf0 &&
                shot.GetBlue(x, y) == 0xf0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// A result wider and longer than the pane, scrolled to its lower right; the
// next run shows its page from the top left, header and first column.
TEST_F(QueryPage, ANewResultStartsAtTheTopLeft) {
    const char* wideAndLong =
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<300) "
        "SELECT n AS first, hex(zeroblob(40)) AS wide, hex(zeroblob(40)) AS wider FROM c";
    const struct {
        const char* next;
        const char* header;
    } cases[] = {
        {wideAndLong, "first"},
        {"WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<500) "
         "SELECT n AS other, printf('%0200d', n) AS long_text FROM c",
         "other"},
    };
    wxHtmlWindow* pane = gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(wideAndLong);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        ASSERT_EQ(m_frame->QueryResult().m_rowCount, 301);
        pane->Scroll(1000, 1000);
        // Scrolled away, the table's header stays in sight in a strip of its
        // own, scrolled sideways with the page.
        ASSERT_TRUE(gui::PumpUntil([&] {
            const wxPoint start = pane->GetViewStart();
            return start.x > 0 && start.y > 0;
        }));

        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(c.next);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_EQ(pane->GetViewStart(), wxPoint(0, 0));
        // Already on the screen when the run returns, before anything else
        // is handled.
        EXPECT_TRUE(HeaderShownAtTopLeft(pane));
        EXPECT_TRUE(ResultText().Trim(false).StartsWith(c.header)) << ResultText().Left(40);
    }
}

TEST_F(QueryPage, ResizingKeepsTheSashAndSharesTheHeight) {
    auto* splitter = wxDynamicCast(m_frame->FindWindow(ID_SPLITTER), wxSplitterWindow);
    const wxSize before = m_frame->GetSize();
    const int resultHeight = gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->GetSize().y;
    const int editorHeight = gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetSize().y;
    const int buttonY = gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->GetSize().y;
    const wxSize larger(before.x + 200, before.y + 200);
    m_frame->SetSize(larger);
    ASSERT_TRUE(gui::PumpUntil([&] {
        return m_frame->GetSize() == larger &&
               gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->GetSize().y > resultHeight &&
               gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetSize().y > editorHeight;
    }));
    EXPECT_EQ(splitter->GetSashPosition(), 500);
    const int resultGrowth =
        gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->GetSize().y - resultHeight;
    const int editorGrowth =
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetSize().y - editorHeight;
    // All 200 new pixels go to the two, shared equally.
    EXPECT_NEAR(resultGrowth + editorGrowth, 200, 2);
    EXPECT_NEAR(resultGrowth, editorGrowth, 1);
    EXPECT_EQ(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->GetSize().y, buttonY);
    // The buttons stay right-aligned in the page.
    const wxWindow* page = gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->GetParent();
    EXPECT_NEAR(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->GetRect().GetRight(),
                page->GetClientSize().x - 12, 6);
    m_frame->SetSize(before);
    EXPECT_TRUE(gui::PumpUntil([&] {
        return m_frame->GetSize() == before &&
               gui::Find<wxHtmlWindow>(*m_frame, ID_RESULT_PANE)->GetSize().y == resultHeight;
    }));
}

TEST_F(QueryPage, CellsThatAreNotUtf8StillShow) {
    const struct {
        const char* sql;
        const char* shown;
    } cases[] = {
        {"SELECT 1 AS a, x'ff' AS b, 'ok' AS c", "\xEF\xBF\xBD"},
        {"SELECT CAST(x'636166e9' AS TEXT) AS latin1", "caf\xEF\xBF\xBD"},
        {"SELECT randomblob(8) AS noise", "noise"},
    };
    for (const auto& c : cases) {
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(c.sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_TRUE(ResultText().Contains(wxString::FromUTF8(c.shown))) << c.sql;
    }
    // The stored cell keeps the engine's byte for the chapter checks.
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(cases[0].sql);
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(m_frame->QueryResult().Cell(1, 1), "\xFF");
    EXPECT_TRUE(ResultText().Contains("ok"));
}

// ---------------------------------------------------------------------------
// During a run: what the learner sees and what their input does.
// ---------------------------------------------------------------------------

namespace {

int CountOf(const char* sql) {
    ResultTable table;
    sqlite3_exec(wxGetApp().Connection(), sql, &ResultTable::CollectRow, &table, nullptr);
    return table.m_rowCount == 2 ? std::atoi(table.Cell(1, 0).c_str()) : -1;
}

// An empty table clicks, and in the editor a statement that adds one row to it
// for each time it runs, and that goes on, with the window live, until
// `release` is set: probe() waits for it inside the engine, on the run's own
// thread.
void CountRunsInClicks(Orbitra* frame) {
    ASSERT_EQ(
        sqlite3_exec(wxGetApp().Connection(), "DROP TABLE IF EXISTS clicks; CREATE TABLE clicks(n)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue(
            "INSERT INTO clicks SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
            "SELECT x+1 FROM c WHERE x<1000) SELECT x FROM c WHERE probe())");
}

// Holds the run at probe()'s first call until Release(); touches nothing of
// the window from the run's thread.
class HeldRun {
  public:
    HeldRun()
        : m_probe([this](int call) {
              if (call != 1) return;
              while (!m_release) wxMilliSleep(2);
          }) {}
    ~HeldRun() { Release(); }
    void Release() { m_release = true; }

  private:
    std::atomic<bool> m_release{false};
    gui::SqlProbe m_probe;
};

// Waits until the run started by the last command goes on with the window
// live and its page says so.
bool RunShownAsGoingOn(Orbitra* frame) {
    return gui::PumpUntil([&] {
        return frame->RunInProgress() &&
               gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE)->ToText().Contains("running");
    });
}

// A long recursion whose every step is quick: it goes on for hours unless
// stopped.
constexpr const char* kEndlessText =
    "WITH RECURSIVE t(n,s) AS (SELECT 1, hex(zeroblob(1500000)) UNION ALL "
    "SELECT n+1, s||'y' FROM t) SELECT count(*) FROM t";

}  // namespace

// A real Esc key (pressed and let go) ends the run within a tenth of a
// second, wherever the focus is; meanwhile the window is live.
TEST_F(QueryPage, EscStopsARunWithinATenthOfASecond) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(kEndlessText);
    FocusOn(gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR));
    wxUIActionSimulator sim;
    sim.Char(WXK_F5);
    ASSERT_TRUE(RunShownAsGoingOn(m_frame));
    EXPECT_TRUE(ResultText().Contains("Esc"));
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->IsEnabled());
    // The galaxy goes on turning on its last scene.
    const long frames = gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->FramesDrawn();
    EXPECT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->FramesDrawn() >= frames + 3; }));
    EXPECT_TRUE(m_frame->RunInProgress());

    // Timed until the pane paints the stopped run's page: the view's reload
    // of the galaxy, which follows in the same turn of the loop, is not part
    // of the stop.
    wxHtmlWindow* pane = gui::Find<wxHtmlWindow>(ID_RESULT_PANE);
    std::chrono::steady_clock::time_point shown;
    const auto onPaint = [&](wxPaintEvent& event) {
        if (shown == std::chrono::steady_clock::time_point() &&
            pane->ToText().Contains("The query was stopped with Esc."))
            shown = std::chrono::steady_clock::now();
        event.Skip();
    };
    pane->Bind(wxEVT_PAINT, onPaint);
    const auto pressed = std::chrono::steady_clock::now();
    sim.Char(WXK_ESCAPE);
    while (m_frame->RunInProgress() &&
           std::chrono::steady_clock::now() - pressed < std::chrono::seconds(5)) {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    pane->Unbind(wxEVT_PAINT, onPaint);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(shown - pressed);
    EXPECT_NE(shown, std::chrono::steady_clock::time_point());
    EXPECT_FALSE(m_frame->RunInProgress());
    EXPECT_LE(took.count(), 100) << "Esc took " << took.count() << " ms";
    EXPECT_TRUE(ResultText().StartsWith("interrupted\nThe query was stopped with Esc.\n"))
        << ResultText();
    EXPECT_EQ(gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->GetValue(), kEndlessText);
    EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_LOAD_BUTTON)->IsEnabled());
    EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_SAVE_BUTTON)->IsEnabled());
    EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->IsEnabled());
    EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_CHECK_BUTTON)->IsEnabled());
}

// Esc held down, as a learner who waits for the run to end does.
TEST_F(QueryPage, EscHeldDownStopsARun) {
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(kEndlessText);
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(RunShownAsGoingOn(m_frame));
    wxUIActionSimulator sim;
    sim.KeyDown(WXK_ESCAPE);
    const bool stopped = gui::PumpUntil([&] { return !m_frame->RunInProgress(); });
    sim.KeyUp(WXK_ESCAPE);
    // The key must be up again before the next test types.
    EXPECT_TRUE(gui::PumpUntil([] { return !wxGetKeyState(WXK_ESCAPE); }));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(ResultText().Contains("The query was stopped with Esc."));
}

// Clicks on "Run Query", F5 and the menu commands that would touch the
// connection are refused while a run goes on; the run itself ends as it
// would have.
TEST_F(QueryPage, CommandsGivenDuringARunAreRefused) {
    ASSERT_NO_FATAL_FAILURE(CountRunsInClicks(m_frame));
    PointAtRunButton();
    wxUIActionSimulator sim;
    HeldRun held;
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(RunShownAsGoingOn(m_frame));
    // Two real clicks on "Run Query", F5 from another program, and the menu
    // commands and buttons sent as their widgets would.
    sim.MouseClick();
    sim.MouseClick();
    EXPECT_EQ(std::system("xdotool key F5"), 0);
    gui::ModalRecorder dialogs;
    for (int id : {ID_RUN_QUERY_MENU, ID_REGENERATE_25K, ID_REGENERATE_10K, ID_REGENERATE_SPHERE,
                   ID_LOAD_QUERY_MENU, ID_SAVE_QUERY_MENU}) {
        EXPECT_FALSE(m_frame->GetMenuBar()->IsEnabled(id)) << id;
        gui::SendMenu(id);
    }
    for (int id : {ID_RUN_BUTTON, ID_CHECK_BUTTON, ID_LOAD_BUTTON, ID_SAVE_BUTTON}) {
        EXPECT_FALSE(m_frame->FindWindow(id)->IsEnabled()) << id;
        gui::PressButton(id);
    }
    gui::InputSettled();
    EXPECT_TRUE(dialogs.m_seen.empty());
    EXPECT_TRUE(m_frame->RunInProgress());
    held.Release();
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->RunInProgress(); }));
    // A command kept back until now would start its run here: it is over
    // before the count.
    gui::InputSettled();
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->RunInProgress(); }));
    EXPECT_EQ(CountOf("SELECT count(*) FROM clicks"), 1);
    EXPECT_TRUE(gui::Find<wxButton>(*m_frame, ID_RUN_BUTTON)->IsEnabled());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_REGENERATE_25K));
    // Input after the run works again.
    sim.MouseClick();
    EXPECT_TRUE(gui::PumpUntil([] { return CountOf("SELECT count(*) FROM clicks") == 2; }));
}

// The page of a run that goes on says for how long it has run.
TEST_F(QueryPage, TheRunningPageCountsTheSeconds) {
    ASSERT_NO_FATAL_FAILURE(CountRunsInClicks(m_frame));
    HeldRun held;
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(RunShownAsGoingOn(m_frame));
    EXPECT_TRUE(ResultText().Contains("(0 s so far)")) << ResultText();
    EXPECT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("(2 s so far)"); }, 4000))
        << ResultText();
    held.Release();
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->RunInProgress(); }));
}

// An invalidated scene waits for the run's end rather than reading the
// connection the run holds.
TEST_F(QueryPage, TheViewReadsNothingDuringARun) {
    ASSERT_NO_FATAL_FAILURE(CountRunsInClicks(m_frame));
    HeldRun held;
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(RunShownAsGoingOn(m_frame));
    const int stars = gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->GetStarCount();
    gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->InvalidateScene();
    const long frames = gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->FramesDrawn();
    EXPECT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->FramesDrawn() >= frames + 3; }));
    EXPECT_EQ(gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->m_starVertices, nullptr);
    held.Release();
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_frame->RunInProgress(); }));
    EXPECT_TRUE(gui::PumpUntil(
        [&] { return gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->m_starVertices != nullptr; }));
    EXPECT_EQ(gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->GetStarCount(), stars);
}

// ---------------------------------------------------------------------------
// The view after a run.
// ---------------------------------------------------------------------------

namespace {

// Replaces the application's connection with a new galaxy of `stars` stars,
// star 1 highlighted, and waits until the view shows it.
void OpenGalaxy(int stars) {
    ASSERT_NE(gui::OpenNewDatabase("query_page.db", std::string(view_test::kSchema) +
                                                        view_test::InsertStars(stars) +
                                                        "INSERT INTO hilight VALUES (1);"),
              nullptr);
    GfxPanel* view = gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL);
    view->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([=] { return view->m_starVertices && view->m_selectedStar == 1; }));
}

}  // namespace

// Statements before the failing one have changed the database: the view
// shows what it holds now.
TEST_F(QueryPage, TheViewReloadsAfterAFailedText) {
    for (const char* sql : {"DELETE FROM hilight; SELEC 1",
                            "DELETE FROM hilight; INSERT INTO hilight VALUES (1),(1)"}) {
        OpenGalaxy(50);
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_TRUE(gui::PumpUntil([&] {
            return gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->m_starVertices &&
                   gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL)->m_selectedStar == 0;
        })) << sql;
    }
}

TEST_F(QueryPage, TheViewDrawsTheStarsWithoutHilight) {
    for (const char* sql : {"DROP TABLE hilight", "ALTER TABLE hilight RENAME TO hilight_backup"}) {
        OpenGalaxy(200);
        gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)->SetValue(sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        GfxPanel* view = gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL);
        ASSERT_TRUE(gui::PumpUntil([&] {
            return view->m_starVertices && view->m_selectedStar == 0;
        })) << sql;
        EXPECT_EQ(view->GetStarCount(), 200) << sql;
        EXPECT_EQ(view->m_loadedStars, 200) << sql;
    }
}

// A stars view that runs for good: the view gives up within its budget and
// keeps the sky it had rather than drawing an empty one, the window keeps
// painting and the menus keep working.
TEST_F(QueryPage, ARunawayStarsViewKeepsTheLastSky) {
    OpenGalaxy(50);
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)
        ->SetValue(
            "ALTER TABLE stars RENAME TO stars_backup; CREATE VIEW stars AS WITH RECURSIVE c(i) AS "
            "(SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<30000000) SELECT i AS starid, 0.0 AS x, "
            "0.0 AS y, 0.0 AS z, 0 AS class, 0.1 AS intensity FROM c");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    GfxPanel* view = gui::Find<GfxPanel>(*m_frame, ID_GFX_PANEL);
    ASSERT_TRUE(gui::PumpUntil([&] { return view->m_starVertices != nullptr; }, 30000));
    EXPECT_TRUE(view->LastLoadIncomplete());
    EXPECT_EQ(view->GetStarCount(), 50);
    EXPECT_EQ(view->m_loadedStars, 50);
    // The page says why the sky did not change.
    EXPECT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("could not read the stars"); }))
        << ResultText();
    // The window still answers: the next text runs and shows.
    gui::Find<QueryEditor>(*m_frame, ID_QUERY_EDITOR)
        ->SetValue("DROP VIEW stars; ALTER TABLE stars_backup RENAME TO stars");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(ResultText().StartsWith("Query ok - no rows returned\n")) << ResultText();
    EXPECT_TRUE(gui::PumpUntil([&] { return view->m_starVertices && view->m_loadedStars == 50; }));
    // A load that reads the galaxy says nothing of the kind, by the time the
    // view has drawn it.
    EXPECT_TRUE(gui::Repainted(view));
    EXPECT_FALSE(ResultText().Contains("could not read")) << ResultText();
}

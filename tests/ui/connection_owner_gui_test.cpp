// The galaxy connection while the learner's run holds it, in the real window:
// every other reader (the Schema page by its tab and by the strip's button,
// completion, the Guru's check, the view) waits for the run instead of
// reading beside it, the run ends as it would alone, and the Schema page says
// that a query is running and is read again once it has ended. And the keys
// pressed while the run command holds the window are not handled afterwards.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/harness/sql_probe.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

constexpr int kSchemaPage = 3;

wxNotebook* Notebook() { return gui::Find<wxNotebook>(ID_NOTEBOOK); }

// The note under the tree, its lines joined.
std::string SchemaNote() {
    wxString note = gui::Find<wxStaticText>(ID_SCHEMA_NOTE)->GetLabel();
    note.Replace("\n", " ");
    return note.utf8_string();
}

// The labels of the Schema page's tables.
std::string TableLabels() {
    wxTreeCtrl* tree = gui::Find<wxTreeCtrl>(ID_SCHEMA_TREE);
    std::string labels;
    wxTreeItemIdValue groups;
    for (wxTreeItemId group = tree->GetFirstChild(tree->GetRootItem(), groups); group.IsOk();
         group = tree->GetNextChild(tree->GetRootItem(), groups)) {
        if (tree->GetItemText(group).rfind("Tables", 0) != 0) continue;
        wxTreeItemIdValue items;
        for (wxTreeItemId item = tree->GetFirstChild(group, items); item.IsOk();
             item = tree->GetNextChild(group, items)) {
            labels += tree->GetItemText(item).utf8_string() + ";";
        }
    }
    return labels;
}

std::string Value(const char* sql) { return gui::ValueOf(sql, "(none)"); }

}  // namespace

TEST(ConnectionOwner, EveryReaderWaitsForTheRun) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    support::Exec(wxGetApp().Connection(),
                  "CREATE TABLE owned(x); INSERT INTO owned VALUES (1), (2), (3)");
    // The run's first row waits inside the engine until the test lets it go:
    // a step that nothing ends, as long as the test needs.
    std::atomic<bool> inside{false};
    std::atomic<bool> released{false};
    gui::SqlProbe probe([&](int call) {
        if (call != 1) return;
        inside = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    Notebook()->SetSelection(kSchemaPage);
    ASSERT_TRUE(gui::PumpUntil([] { return TableLabels() == "owned - 3 rows;"; })) << TableLabels();
    Notebook()->SetSelection(1);
    auto* editor = gui::Find<QueryEditor>(ID_QUERY_EDITOR);
    editor->SetValue(
        "UPDATE owned SET x = x * 10 + probe(); INSERT INTO owned VALUES (5); "
        "SELECT sum(x), count(*) FROM owned");
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(gui::PumpUntil([&] { return inside.load(); }));
    ASSERT_TRUE(frame->RunInProgress());

    // The tab, then the strip's button from the query page.
    Notebook()->SetSelection(kSchemaPage);
    gui::Pump(50);
    EXPECT_EQ(SchemaNote(), "A query is running; the schema is read again when it ends.");
    EXPECT_EQ(TableLabels(), "owned - 3 rows;");
    Notebook()->SetSelection(1);
    gui::PressButton(ID_TASK_SCHEMA);
    EXPECT_EQ(Notebook()->GetSelection(), kSchemaPage);
    EXPECT_EQ(SchemaNote(), "A query is running; the schema is read again when it ends.");
    // Completion, the Guru's check (refused), the view asked to reload.
    Notebook()->SetSelection(1);
    editor->SetFocus();
    editor->DocumentEnd();
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetControlDown(true);
    editor->GetEventHandler()->ProcessEvent(space);
    gui::PressButton(ID_CHECK_BUTTON);
    gui::Find<GfxPanel>(ID_GFX_PANEL)->InvalidateScene();
    gui::Pump(100);
    EXPECT_TRUE(frame->RunInProgress());

    released = true;
    ASSERT_TRUE(gui::PumpUntil([&] { return !frame->RunInProgress(); }, 20000));
    // The run ended as it would have alone.
    const wxString page = gui::Find<wxHtmlWindow>(ID_RESULT_PANE)->ToText();
    EXPECT_FALSE(page.Contains("interrupted")) << page;
    ASSERT_EQ(frame->QueryResult().m_rowCount, 2) << page;
    EXPECT_EQ(frame->QueryResult().Cell(1, 0), "68");
    EXPECT_EQ(frame->QueryResult().Cell(1, 1), "4");
    // And the Schema page, shown again, is read again.
    Notebook()->SetSelection(kSchemaPage);
    EXPECT_TRUE(gui::PumpUntil([] { return TableLabels() == "owned - 4 rows;"; })) << TableLabels();
    EXPECT_NE(SchemaNote().find("Double-click"), std::string::npos) << SchemaNote();
    support::Exec(wxGetApp().Connection(), "DROP TABLE owned");
    Notebook()->SetSelection(1);
}

// F5 and a letter pressed while the run command held the window (a quick run
// is waited for in the command itself): not handled once it returns, so the
// text runs once and the editor keeps its text.
TEST(ConnectionOwner, KeysPressedWhileTheCommandWaitedAreDropped) {
    Orbitra* frame = gui::MainWindow();
    support::Exec(wxGetApp().Connection(), "CREATE TABLE presses(n)");
    Notebook()->SetSelection(1);
    auto* editor = gui::Find<QueryEditor>(ID_QUERY_EDITOR);
    const wxString text = "INSERT INTO presses VALUES (1)";
    editor->SetValue(text);
    ASSERT_TRUE(gui::PointAndFocus(editor));
    gui::InputSettled();
    // Sent to the display before the command takes the window, handled by
    // nothing until it returns.
    const support::CommandResult keys = support::RunCommand("xdotool key F5 a");
    ASSERT_EQ(keys.status, 0) << keys.out;
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_FALSE(frame->RunInProgress());
    gui::InputSettled();
    gui::Pump(100);
    EXPECT_EQ(editor->GetValue(), text);
    EXPECT_EQ(Value("SELECT count(*) FROM presses"), "1");
    support::Exec(wxGetApp().Connection(), "DROP TABLE presses");
}

// The "SQL Query" page driven like a learner does: keys, button, menus.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

class QueryPage : public testing::Test {
  protected:
    void SetUp() override {
        m_frame = gui::MainWindow();
        ASSERT_NE(m_frame, nullptr);
        auto* notebook = wxDynamicCast(m_frame->FindWindow(ID_NOTEBOOK), wxNotebook);
        notebook->SetSelection(1);
        m_frame->m_resultPane->SetPage("");
        gui::Pump(100);
    }

    // The text the result pane renders.
    wxString ResultText() const { return m_frame->m_resultPane->ToText(); }

    // Puts the pointer and the keyboard focus on `window`.
    void FocusOn(wxWindow* window) {
        wxUIActionSimulator sim;
        sim.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(10, 10));
        window->SetFocus();
        gui::Pump(100);
    }

    Orbitra* m_frame = nullptr;
};

}  // namespace

TEST_F(QueryPage, F5TypedInTheEditorRunsItsText) {
    m_frame->m_queryEditor->Clear();
    FocusOn(m_frame->m_queryEditor);
    wxUIActionSimulator sim;
    sim.Text("SELECT 6*7 AS answer");
    gui::Pump(100);
    EXPECT_EQ(m_frame->m_queryEditor->GetValue(), "SELECT 6*7 AS answer");
    sim.Char(WXK_F5);
    ASSERT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("42"); }));
    EXPECT_TRUE(ResultText().Contains("answer"));
    EXPECT_EQ(m_frame->m_queryResult.Cell(1, 0), "42");
}

TEST_F(QueryPage, ButtonClickAndMenuItemRunTheQuery) {
    m_frame->m_queryEditor->SetValue("SELECT 'by button'");
    wxUIActionSimulator sim;
    sim.MouseMove(m_frame->m_runButton->GetScreenRect().GetPosition() + wxPoint(5, 5));
    gui::Pump(50);
    sim.MouseClick();
    ASSERT_TRUE(gui::PumpUntil([&] { return ResultText().Contains("by button"); }));

    m_frame->m_queryEditor->SetValue("SELECT 'by menu'");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_TRUE(ResultText().Contains("by menu"));
}

TEST_F(QueryPage, ErrorsShowInRedAndButtonsComeBack) {
    for (const char* sql : {"SELECT <", "SELECT * FROM no_such_table", "ROLLBACK"}) {
        m_frame->m_queryEditor->SetValue(sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_FALSE(ResultText().empty()) << sql;
        EXPECT_EQ(m_frame->m_queryResult.m_rowCount, 0) << sql;
        EXPECT_TRUE(m_frame->m_loadButton->IsEnabled());
        EXPECT_TRUE(m_frame->m_saveButton->IsEnabled());
        EXPECT_TRUE(m_frame->m_runButton->IsEnabled());
    }
    m_frame->m_queryEditor->SetValue("SELECT <");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(ResultText(), "near \"<\": syntax error");
}

TEST_F(QueryPage, UnicodeTravelsBothWays) {
    m_frame->m_queryEditor->SetValue(wxString::FromUTF8("SELECT 'Ångström ★' AS \"größe\""));
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(m_frame->m_queryResult.Cell(1, 0), "Ångström ★");
    EXPECT_EQ(m_frame->m_queryResult.Cell(0, 0), "größe");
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
        {"SELECT hex(zeroblob(524288))", 2, 1, ""},
        {"SELECT x'41004243'", 2, 1, ""},
    };
    for (const auto& c : cases) {
        m_frame->m_queryEditor->SetValue(c.sql);
        gui::SendMenu(ID_RUN_QUERY_MENU);
        EXPECT_EQ(m_frame->m_queryResult.m_rowCount, c.rowCount) << c.sql;
        EXPECT_EQ(m_frame->m_queryResult.m_columnCount, c.columnCount) << c.sql;
        EXPECT_TRUE(ResultText().Trim().EndsWith(c.tail)) << c.sql;
        EXPECT_TRUE(m_frame->m_runButton->IsEnabled());
    }
}

TEST_F(QueryPage, EmptyEditorRunsNothing) {
    m_frame->m_queryEditor->SetValue("");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(ResultText(), "Query ok - no rows returned");
}

TEST_F(QueryPage, ResizingKeepsTheSashAndSharesTheHeight) {
    auto* splitter = wxDynamicCast(m_frame->FindWindow(ID_SPLITTER), wxSplitterWindow);
    const wxSize before = m_frame->GetSize();
    const int resultHeight = m_frame->m_resultPane->GetSize().y;
    const int editorHeight = m_frame->m_queryEditor->GetSize().y;
    const int buttonY = m_frame->m_runButton->GetSize().y;
    m_frame->SetSize(wxSize(before.x + 200, before.y + 200));
    gui::PumpUntil([&] { return m_frame->m_resultPane->GetSize().y > resultHeight; });
    gui::Pump(100);
    EXPECT_EQ(splitter->GetSashPosition(), 500);
    const int resultGrowth = m_frame->m_resultPane->GetSize().y - resultHeight;
    const int editorGrowth = m_frame->m_queryEditor->GetSize().y - editorHeight;
    // All 200 new pixels go to the two, shared equally.
    EXPECT_NEAR(resultGrowth + editorGrowth, 200, 2);
    EXPECT_NEAR(resultGrowth, editorGrowth, 1);
    EXPECT_EQ(m_frame->m_runButton->GetSize().y, buttonY);
    // The buttons stay right-aligned in the page.
    const wxWindow* page = m_frame->m_runButton->GetParent();
    EXPECT_NEAR(m_frame->m_runButton->GetRect().GetRight(), page->GetClientSize().x - 12, 6);
    m_frame->SetSize(before);
    gui::Pump(100);
}

// The main window under a real display: layout, keys, buttons and menus.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/harness/gui_harness.h"
#include "ui/canned_statements.h"
#include "ui/ids.h"
#include "ui/main_window.h"

TEST(MainWindow, HasTitleSizeAndPanes) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Orbitra 0.9.09");
    EXPECT_EQ(frame->GetId(), 10000);
    auto* splitter = wxDynamicCast(frame->FindWindow(ID_SPLITTER), wxSplitterWindow);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->GetSashPosition(), 500);
    auto* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxNotebook);
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), "Guru");
    EXPECT_EQ(notebook->GetPageText(1), "SQL Query");
    EXPECT_EQ(notebook->GetPageText(2), "Reference");
    EXPECT_EQ(notebook->GetSelection(), 0);
}

namespace {

void SendMenu(Orbitra* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

}  // namespace

TEST(MainWindow, AboutBoxes) {
    gui::ModalRecorder recorder;
    SendMenu(gui::MainWindow(), ID_ABOUT);
    SendMenu(gui::MainWindow(), ID_ABOUT_SQL);
    ASSERT_EQ(recorder.m_seen.size(), 2u);
    EXPECT_EQ(recorder.m_seen[0].title, "About Orbitra");
    EXPECT_TRUE(
        recorder.m_seen[0].message.StartsWith("Orbitra\n\nFictional galaxy SQL application\n\n"));
    EXPECT_EQ(recorder.m_seen[1].title, "About SQL");
}

// The main window under a real display: layout, keys, buttons and menus.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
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

TEST(MainWindow, AboutBoxes) {
    gui::ModalRecorder recorder;
    gui::SendMenu(ID_ABOUT);
    gui::SendMenu(ID_ABOUT_SQL);
    ASSERT_EQ(recorder.m_seen.size(), 2u);
    EXPECT_EQ(recorder.m_seen[0].title, "About Orbitra");
    EXPECT_TRUE(
        recorder.m_seen[0].message.StartsWith("Orbitra\n\nFictional galaxy SQL application\n\n"));
    EXPECT_EQ(recorder.m_seen[1].title, "About SQL");
}

TEST(MainWindow, GuruPageGivesSpareRoomToTheGuruPane) {
    Orbitra* frame = gui::MainWindow();
    auto* notebook = wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxNotebook);
    notebook->SetSelection(0);
    gui::Pump(100);
    const wxSize before = frame->GetSize();
    const wxRect face = frame->m_facePicture->GetRect();
    const wxRect list = frame->m_chapterList->GetRect();
    const wxRect pane = frame->m_guruPane->GetRect();
    const wxRect button = frame->m_checkButton->GetRect();
    frame->SetSize(wxSize(before.x + 120, before.y + 150));
    gui::PumpUntil([&] { return frame->m_guruPane->GetSize().y > pane.height; });
    gui::Pump(100);
    EXPECT_EQ(frame->m_facePicture->GetSize(), wxSize(128, 128));
    const wxWindow* page = frame->m_facePicture->GetParent();
    // The face stays centred, the list and the pane widen, only the pane grows.
    EXPECT_NEAR(frame->m_facePicture->GetRect().GetLeft() + 64, page->GetClientSize().x / 2, 3);
    EXPECT_EQ(frame->m_chapterList->GetSize().x - list.width, 120);
    EXPECT_EQ(frame->m_chapterList->GetSize().y, list.height);
    EXPECT_EQ(frame->m_guruPane->GetSize().y - pane.height, 150);
    EXPECT_EQ(frame->m_guruPane->GetSize().x - pane.width, 120);
    EXPECT_EQ(frame->m_checkButton->GetSize(), button.GetSize());
    EXPECT_EQ(frame->m_facePicture->GetRect().y, face.y);
    frame->SetSize(before);
    gui::Pump(100);
}

// "Load.." and "Save.." with the file dialog answered by the test.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

// Answers the file dialog with `name` in `dir`, remembering the name offered.
gui::ModalRecorder::Answer ChooseFile(const std::string& dir, const std::string& name,
                                      wxString* offered) {
    return [=](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return static_cast<int>(wxID_OK);
        *offered = files->GetFilename();
        files->SetDirectory(wxString::FromUTF8(dir));
        files->SetFilename(wxString::FromUTF8(name));
        return static_cast<int>(wxID_OK);
    };
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(QueryFiles, SaveThenLoadThroughTheButtons) {
    Orbitra* frame = gui::MainWindow();
    const std::string text = "SELECT 'Ångström ★'\nFROM stars";
    frame->m_queryEditor->SetValue(wxString::FromUTF8(text));
    wxString offered;
    {
        gui::ModalRecorder recorder(ChooseFile(gui::WorkDir(), "saved.txt", &offered));
        gui::PressButton(ID_SAVE_BUTTON);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Save query");
    }
    EXPECT_EQ(offered, "query.txt");
    EXPECT_EQ(Bytes(fs::path(gui::WorkDir()) / "saved.txt"), text);

    frame->m_queryEditor->SetValue("something else");
    {
        gui::ModalRecorder recorder(ChooseFile(gui::WorkDir(), "saved.txt", &offered));
        gui::PressButton(ID_LOAD_BUTTON);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Load query");
    }
    EXPECT_EQ(offered, "query.txt");
    EXPECT_EQ(frame->m_queryEditor->GetValue().utf8_string(), text);
    // The working directory is never changed by a dialog.
    EXPECT_EQ(fs::current_path(), fs::path(gui::WorkDir()));
}

TEST(QueryFiles, MenuItemsReachTheSameCommands) {
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue("SELECT 2");
    wxString offered;
    gui::ModalRecorder recorder(ChooseFile(gui::WorkDir(), "menu.txt", &offered));
    gui::SendMenu(ID_SAVE_QUERY_MENU);
    EXPECT_EQ(Bytes(fs::path(gui::WorkDir()) / "menu.txt"), "SELECT 2");
    frame->m_queryEditor->SetValue("");
    gui::SendMenu(ID_LOAD_QUERY_MENU);
    EXPECT_EQ(frame->m_queryEditor->GetValue(), "SELECT 2");
}

TEST(QueryFiles, CancelTouchesNothing) {
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue("unchanged");
    gui::ModalRecorder recorder([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    gui::PressButton(ID_LOAD_BUTTON);
    gui::PressButton(ID_SAVE_BUTTON);
    EXPECT_EQ(recorder.m_seen.size(), 2u);
    EXPECT_EQ(frame->m_queryEditor->GetValue(), "unchanged");
    EXPECT_FALSE(fs::exists(fs::path(gui::WorkDir()) / "query.txt"));
}

TEST(QueryFiles, FailuresAreReportedAndTheEditorKept) {
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue("my query");
    wxString offered;
    gui::ModalRecorder recorder(ChooseFile(gui::WorkDir() + "/no/such", "file.txt", &offered));
    gui::PressButton(ID_LOAD_BUTTON);
    gui::PressButton(ID_SAVE_BUTTON);
    // Each failed dialog is followed by one message box naming file and reason.
    ASSERT_EQ(recorder.m_seen.size(), 4u);
    for (int box : {1, 3}) {
        EXPECT_EQ(recorder.m_seen[box].title, "Error");
        EXPECT_TRUE(recorder.m_seen[box].message.Contains("no/such/file.txt\""));
        EXPECT_TRUE(recorder.m_seen[box].message.Contains("No such file or directory"));
    }
    EXPECT_EQ(frame->m_queryEditor->GetValue(), "my query");
}

TEST(QueryFiles, NonUtf8FileLoadsAsLatin1) {
    Orbitra* frame = gui::MainWindow();
    std::ofstream(fs::path(gui::WorkDir()) / "latin1.txt", std::ios::binary) << "SELECT 'caf\xe9'";
    wxString offered;
    gui::ModalRecorder recorder(ChooseFile(gui::WorkDir(), "latin1.txt", &offered));
    gui::PressButton(ID_LOAD_BUTTON);
    EXPECT_EQ(frame->m_queryEditor->GetValue().utf8_string(), "SELECT 'café'");
}

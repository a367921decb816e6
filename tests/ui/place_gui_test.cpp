// Quitting and starting again in the real window: the learner's place comes
// back from orbitra.ini, a file that cannot serve is a fresh start without a
// dialog, and an open transaction is not ended without asking.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orbitra_version.h"
#include "tests/guide/guru_driver.h"
#include "ui/ids.h"

namespace fs = std::filesystem;

namespace {

// Collects what the program logs as errors or warnings: the real program's
// log would show each in a dialog.
class LogRecorder : public wxLog {
  public:
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(m_previous); }
    std::string m_errors;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning) m_errors += message.utf8_string() + "\n";
    }

  private:
    wxLog* m_previous;
};

// Closes the main window as "&Quit" does; whether it went.
bool Quit() {
    Orbitra* frame = gui::MainWindow();
    const gui::DestroyWatch closed(frame);
    gui::SendMenu(ID_QUIT);
    return gui::PumpUntil([&] { return closed.Gone(); }, 2000);
}

// A new main window, as the program's start builds it, on the same connection.
Orbitra* Start() {
    wxTheApp->SetExitOnFrameDelete(false);
    auto* frame = new Orbitra(nullptr, 10000, "Orbitra " ORBITRA_VERSION, wxDefaultPosition,
                              wxSize(800, 600), kMainWindowStyle, wxGetApp().WindowAccess());
    frame->Show(true);
    wxTheApp->SetTopWindow(frame);
    gui::PumpUntil([&] { return frame->IsShownOnScreen(); });
    EXPECT_TRUE(gui::Repainted(frame)) << "the new window was not painted";
    // The "SQL Query" page's controls follow the galaxy's first frame.
    EXPECT_TRUE(gui::PumpUntil([&] { return frame->FindWindow(ID_QUERY_EDITOR) != nullptr; }));
    return frame;
}

std::string PassedLine(Orbitra& frame) {
    return wxDynamicCast(frame.FindWindow(ID_PASSED_LINE), wxStaticText)->GetLabel().utf8_string();
}

int Count(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(wxGetApp().Connection(), sql, -1, &statement, nullptr);
    int value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

TEST(Place, QuitAndStartAgainKeepTextChapterAndPasses) {
    Orbitra* frame = gui::MainWindow();
    EXPECT_EQ(PassedLine(*frame), "No chapter passed yet.");
    // Chapter 1 passes by reading it, chapter 2 by its answer.
    guru::Choose(0, *frame);
    guru::PressCheck(*frame);
    guru::PressCheck(*frame);
    guru::RunSql("SELECT 24*60*60", *frame);
    guru::PressCheck(*frame);
    ASSERT_EQ(guru::GuruEntry(*frame), "guru02ok.htm");
    guru::PressCheck(*frame);
    EXPECT_EQ(PassedLine(*frame), "Passed: 1, 2");
    guru::Choose(5, *frame);
    // Typed for real: quotes, a '$', a tab, lines, and letters beyond ASCII.
    const wxString text = wxString::FromUTF8(
        "SELECT '$HOME' AS \"h\\n\",\n\t'caf\xc3\xa9 \xe2\x98\x85'  -- [x]=1;\n  FROM stars  ");
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("");
    ASSERT_TRUE(gui::PointAndFocus(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)));
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->WriteText(text);
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetFocus();
    // The task strip folded, too.
    gui::PressButton(ID_TASK_FOLD);
    ASSERT_FALSE(gui::Find<wxWindow>(*frame, ID_TASK_TEXT)->IsShown());
    ASSERT_TRUE(Quit());
    ASSERT_TRUE(fs::is_regular_file(fs::path(gui::WorkDir()) / "orbitra.ini"));

    frame = Start();
    EXPECT_TRUE(gui::PumpUntil([&] {
        return gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue() == text;
    })) << gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue();
    EXPECT_FALSE(gui::Find<wxWindow>(*frame, ID_TASK_TEXT)->IsShown());
    gui::PressButton(ID_TASK_FOLD);
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetSelection(), 5);
    EXPECT_EQ(guru::GuruEntry(*frame), "guru06.htm");
    EXPECT_EQ(PassedLine(*frame), "Passed: 1, 2");
    // The entries' texts are as they always were.
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetString(0), "1. Welcome..");
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetString(1), "2. SELECT ..");

    // A regeneration leaves the place alone.
    {
        gui::ModalRecorder answers([](wxDialog*) { return wxID_YES; });
        gui::SendMenu(ID_REGENERATE_SPHERE);
    }
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("SELECT 'after the regeneration'");
    ASSERT_TRUE(Quit());
    frame = Start();
    EXPECT_TRUE(gui::PumpUntil([&] {
        return gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue() ==
               "SELECT 'after the regeneration'";
    }));
    EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetSelection(), 5);
    EXPECT_EQ(PassedLine(*frame), "Passed: 1, 2");
}

wxSplitterWindow* Splitter(Orbitra& frame, int id) {
    return gui::Find<wxSplitterWindow>(frame, id);
}

// Moves a divider as a drag of it does, with the event a drag ends with.
void MoveDivider(wxSplitterWindow* splitter, int position) {
    splitter->SetSashPosition(position);
    wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, splitter);
    moved.SetSashPosition(position);
    splitter->ProcessWindowEvent(moved);
}

// The window's size and both dividers come back at the next start, fitted to
// the screen; values that make no sense are the first positions.
TEST(Place, TheWindowAndItsDividersComeBackAsTheyWereLeft) {
    Orbitra* frame = gui::MainWindow();
    // The first positions: the galaxy's divider at 500, the result pane and
    // the editor halves of their room.
    wxSplitterWindow* results = Splitter(*frame, ID_RESULT_SPLITTER);
    EXPECT_EQ(Splitter(*frame, ID_SPLITTER)->GetSashPosition(), 500);
    const int half = (results->GetClientSize().y - results->GetSashSize()) / 2;
    EXPECT_NEAR(results->GetSashPosition(), half, 2);
    frame->SetSize(960, 700);
    ASSERT_TRUE(gui::PumpUntil([&] { return frame->GetSize() == wxSize(960, 700); }));
    MoveDivider(Splitter(*frame, ID_SPLITTER), 420);
    gui::Pump(100);
    MoveDivider(results, results->GetClientSize().y - 120);
    const int resultDivider = results->GetSashPosition();
    ASSERT_TRUE(Quit());

    frame = Start();
    EXPECT_EQ(frame->GetSize(), wxSize(960, 700));
    EXPECT_TRUE(gui::PumpUntil([&] {
        return Splitter(*frame, ID_SPLITTER)->GetSashPosition() == 420;
    })) << Splitter(*frame, ID_SPLITTER)->GetSashPosition();
    EXPECT_TRUE(gui::PumpUntil([&] {
        return Splitter(*frame, ID_RESULT_SPLITTER)->GetSashPosition() == resultDivider;
    })) << Splitter(*frame, ID_RESULT_SPLITTER)->GetSashPosition()
        << " for " << resultDivider;

    // A size beyond the screen is fitted to it; a divider beyond the window
    // keeps the notebook in sight.
    const std::string ini = gui::WorkDir() + "/orbitra.ini";
    ASSERT_TRUE(Quit());
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << "[place]\nwindow_size=90000x90000\ngalaxy_divider=90000\nresult_divider=90000\n";
    frame = Start();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_LE(frame->GetSize().x, screen.width);
    EXPECT_LE(frame->GetSize().y, screen.height);
    wxWindow* notebook = gui::Find<wxWindow>(*frame, ID_NOTEBOOK);
    EXPECT_TRUE(gui::PumpUntil([&] { return notebook->GetSize().x >= 280; }))
        << notebook->GetSize().x;
    EXPECT_GE(gui::Find<wxWindow>(*frame, ID_QUERY_EDITOR)->GetMinSize().y, 3 * 10);

    // Text, signs and nothing: the first positions, quietly.
    ASSERT_TRUE(Quit());
    std::ofstream(ini, std::ios::binary | std::ios::trunc)
        << "[place]\nwindow_size=-5x-5\ngalaxy_divider=left\nresult_divider=-300\n";
    {
        LogRecorder log;
        frame = Start();
        EXPECT_EQ(log.m_errors, "");
    }
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    EXPECT_EQ(Splitter(*frame, ID_SPLITTER)->GetSashPosition(), 500);
    results = Splitter(*frame, ID_RESULT_SPLITTER);
    EXPECT_TRUE(gui::PumpUntil([&] {
        return std::abs(results->GetSashPosition() -
                        (results->GetClientSize().y - results->GetSashSize()) / 2) <= 2;
    })) << results->GetSashPosition();
    ASSERT_TRUE(Quit());
    std::filesystem::remove(ini);
    Start();
}

// Whatever orbitra.ini holds, the start is quiet: a file it cannot read is
// a fresh start, a folder in its place is said under the chapter list.
TEST(Place, AFileThatCannotServeIsAFreshStartWithoutADialog) {
    const std::string ini = gui::WorkDir() + "/orbitra.ini";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string("\x00\xff\xfe[[[=\n=\x80\x81\n[place\nchapter=\xff\n", 26)},
        {"empty", ""},
        {"values out of range", "[place]\nchapter=99\npassed=0,-3,abc,77\n"},
        {"another program's", "[General]\nfoo=bar\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Quit());
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << c.bytes;
        LogRecorder log;
        Orbitra* frame = Start();
        EXPECT_EQ(log.m_errors, "");
        EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue(), "");
        EXPECT_EQ(gui::Find<wxChoice>(*frame, ID_CHAPTER_LIST)->GetSelection(), 0);
        EXPECT_EQ(PassedLine(*frame), "No chapter passed yet.");
    }

    // A folder where the file goes: said once, under the list; quitting
    // writes nothing and asks nothing.
    ASSERT_TRUE(Quit());
    fs::remove(ini);
    fs::create_directory(ini);
    {
        LogRecorder log;
        Orbitra* frame = Start();
        EXPECT_EQ(PassedLine(*frame),
                  "No chapter passed yet.\nYour place is not kept: orbitra.ini is a folder.");
        gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("SELECT 1");
        ASSERT_TRUE(Quit());
        EXPECT_EQ(log.m_errors, "");
    }
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_TRUE(fs::is_empty(ini));
    fs::remove(ini);

    // A folder put there while the program runs: writing fails at quit, as
    // quietly.
    Start();
    fs::create_directory(ini);
    {
        LogRecorder log;
        gui::Find<QueryEditor>(*gui::MainWindow(), ID_QUERY_EDITOR)->SetValue("SELECT 2");
        ASSERT_TRUE(Quit());
        EXPECT_EQ(log.m_errors, "");
    }
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_TRUE(fs::is_empty(ini));
    // Nor is the new file that was to replace it left behind.
    for (const auto& entry : fs::directory_iterator(gui::WorkDir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name != "orbitra.ini" && name.rfind("orbitra.ini", 0) == 0) << name;
    }
    fs::remove(ini);
    Start();
}

// Each answer to the question does what it says; Cancel keeps the window.
TEST(Place, QuittingWithAnOpenTransactionAsksFirst) {
    const struct {
        const char* answer;
        int button;
        bool closes;
        int rowsAfter;
        bool stillOpen;
    } cases[] = {
        {"Cancel", wxID_CANCEL, false, 1, true},
        {"Roll back", wxID_NO, true, 0, false},
        {"Commit", wxID_YES, true, 1, false},
    };
    guru::RunSql("CREATE TABLE IF NOT EXISTS kept (n)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        guru::RunSql("DELETE FROM kept; BEGIN; INSERT INTO kept VALUES (1)");
        ASSERT_EQ(sqlite3_get_autocommit(wxGetApp().Connection()), 0);
        gui::ModalRecorder answers([&](wxDialog* dialog) {
            auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
            EXPECT_NE(box, nullptr);
            if (box) {
                EXPECT_EQ(box->GetYesLabel(), "Commit");
                EXPECT_EQ(box->GetNoLabel(), "Roll back");
                EXPECT_EQ(box->GetCancelLabel(), "Cancel");
            }
            return c.button;
        });
        EXPECT_EQ(Quit(), c.closes);
        ASSERT_EQ(answers.m_seen.size(), 1u);
        EXPECT_EQ(answers.m_seen[0].title, "Quit Orbitra");
        EXPECT_NE(answers.m_seen[0].message.Find("transaction"), wxNOT_FOUND);
        EXPECT_EQ(Count("SELECT count(*) FROM kept"), c.rowsAfter);
        EXPECT_EQ(sqlite3_get_autocommit(wxGetApp().Connection()) == 0, c.stillOpen);
        if (c.stillOpen) guru::RunSql("ROLLBACK");
        if (c.closes) Start();
    }
    // Without a transaction nothing is asked.
    gui::ModalRecorder none;
    EXPECT_TRUE(Quit());
    EXPECT_TRUE(none.m_seen.empty());
    Start();
}

// The editor's zoom is kept as the rest of the place is; Ctrl+Q quits.
TEST(Place, EditorZoomIsKeptAndCtrlQQuits) {
    Orbitra* frame = gui::MainWindow();
    auto* editor = gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR);
    gui::Find<wxNotebook>(*frame, ID_NOTEBOOK)->SetSelection(1);
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->IsShownOnScreen(); }));
    for (int i = 0; i < 3; ++i) gui::SendMenu(ID_ZOOM_IN);
    ASSERT_EQ(editor->GetZoom(), 3);
    {
        const gui::DestroyWatch closed(frame);
        ASSERT_TRUE(gui::PointAndFocus(editor));
        wxUIActionSimulator sim;
        sim.Char('Q', wxMOD_CONTROL);
        ASSERT_TRUE(gui::PumpUntil([&] { return closed.Gone(); }, 3000)) << "Ctrl+Q did not quit";
    }
    frame = Start();
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetZoom(), 3);
    gui::SendMenu(ID_ZOOM_RESET);
    ASSERT_TRUE(Quit());
    frame = Start();
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetZoom(), 0);
    // A zoom beyond the editor's bounds is read as its bound.
    ASSERT_TRUE(Quit());
    {
        std::ofstream ini(gui::WorkDir() + "/orbitra.ini");
        ini << "[place]\neditor_zoom=99\n";
    }
    frame = Start();
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetZoom(), 20);
}

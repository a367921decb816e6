// Where Load and Save open and what they offer, File > "Recent queries", a
// file dropped on the editor, and Ctrl+O and Ctrl+S, on the real window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stdpaths.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "orbitra_version.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/query_drop_target.h"

namespace fs = std::filesystem;

namespace {

QueryEditor* Editor(const wxWindow& frame) {
    return gui::Find<QueryEditor>(frame, ID_QUERY_EDITOR);
}

// What one file dialog showed, and which names each of its filters let through.
struct DialogSeen {
    bool seen = false;
    wxString title;
    wxString folder;
    std::vector<std::string> filterNames;
    std::vector<std::vector<bool>> shows;  // per filter, per name of `names`
};

// Answers the first file dialog with `result` after noting what it shows.
gui::ModalRecorder::Answer Inspect(DialogSeen* seen, const std::vector<std::string>& names,
                                   int result = wxID_CANCEL) {
    return [=](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files || seen->seen) return static_cast<int>(files ? wxID_NONE : wxID_OK);
        seen->seen = true;
        seen->title = files->GetMessage();
        seen->folder = files->GetDirectory();
        GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(files->GetHandle()));
        for (GSList* item = filters; item; item = item->next) {
            GtkFileFilter* filter = GTK_FILE_FILTER(item->data);
            seen->filterNames.push_back(gtk_file_filter_get_name(filter));
            std::vector<bool> shows;
            for (const std::string& name : names) {
                GtkFileFilterInfo info{};
                info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
                info.display_name = name.c_str();
                shows.push_back(gtk_file_filter_filter(filter, &info));
            }
            seen->shows.push_back(shows);
        }
        g_slist_free(filters);
        return result;
    };
}

// Loads `path` as a file dropped on the editor, which goes where Load goes
// once its dialog has given the path (query_file_gui_test types paths into
// the real dialog).
void Load(const fs::path& path) {
    auto* target = dynamic_cast<QueryDropTarget*>(Editor(*gui::MainWindow())->GetDropTarget());
    ASSERT_NE(target, nullptr);
    target->DropFiles(wxArrayString(1, wxString(path.string())));
}

std::vector<std::string> RecentMenu(wxFrame& frame) {
    std::vector<std::string> labels;
    wxMenuItem* item = frame.GetMenuBar()->FindItem(ID_RECENT_QUERIES_MENU);
    if (!item || !item->GetSubMenu()) return labels;
    for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
        labels.push_back(entry->GetItemLabelText().utf8_string());
    return labels;
}

// Closes the main window as "&Quit" does, then builds a new one as the
// program's start does, with `files`; the new one is the main window.
Orbitra* Restart(LearnerFiles files = {}) {
    Orbitra* old = gui::MainWindow();
    const gui::DestroyWatch closed(old);
    gui::SendMenu(ID_QUIT);
    EXPECT_TRUE(gui::PumpUntil([&] { return closed.Gone(); }, 2000));
    wxTheApp->SetExitOnFrameDelete(false);
    auto* frame =
        new Orbitra(nullptr, 10000, "Orbitra " ORBITRA_VERSION, wxDefaultPosition, wxSize(800, 600),
                    kMainWindowStyle, wxGetApp().WindowAccess(), std::move(files));
    frame->Show(true);
    wxTheApp->SetTopWindow(frame);
    EXPECT_TRUE(gui::PumpUntil([&] { return frame->FindWindow(ID_QUERY_EDITOR) != nullptr; }));
    return frame;
}

}  // namespace

TEST(QueryFilePlaces, DialogsOfferSqlThenTxtThenAllButNeverTheProgramsFiles) {
    const std::vector<std::string> names = {"lesson.sql",  "LESSON.SQL",          "notes.txt",
                                            "orbitra.ini", "orbitra-history.txt", "orbitra.db",
                                            "orbitra.dat", "picture.png"};
    const std::vector<std::vector<bool>> expected = {
        {true, true, false, false, false, false, false, false},
        {false, false, true, false, false, false, false, false},
        {true, true, true, false, false, false, false, true},
    };
    for (int command : {ID_LOAD_QUERY_MENU, ID_SAVE_QUERY_MENU}) {
        DialogSeen seen;
        {
            gui::ModalRecorder recorder(Inspect(&seen, names));
            gui::SendMenu(command);
        }
        ASSERT_TRUE(seen.seen) << command;
        EXPECT_EQ(seen.filterNames, (std::vector<std::string>{"SQL files (*.sql)",
                                                              "txt files (*.txt)", "All files"}));
        EXPECT_EQ(seen.shows, expected) << seen.title;
    }
}

TEST(QueryFilePlaces, DialogsOpenInTheFolderLastUsedAndRecentQueriesListIt) {
    const fs::path work = gui::WorkDir();
    const fs::path elsewhere = work / "lessons";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "one.sql") << "SELECT 1";
    std::ofstream(elsewhere / "two.sql") << "SELECT 2";
    Load(elsewhere / "one.sql");
    Load(elsewhere / "two.sql");
    EXPECT_EQ(Editor(*gui::MainWindow())->GetValue(), "SELECT 2");

    DialogSeen seen;
    {
        gui::ModalRecorder recorder(Inspect(&seen, {}));
        gui::SendMenu(ID_SAVE_QUERY_MENU);
    }
    EXPECT_EQ(seen.folder.utf8_string(), elsewhere.string());
    const std::vector<std::string> labels = RecentMenu(*gui::MainWindow());
    ASSERT_GE(labels.size(), 2u);
    EXPECT_NE(labels[0].find("two.sql"), std::string::npos) << labels[0];
    EXPECT_NE(labels[1].find("one.sql"), std::string::npos) << labels[1];

    // The second entry loads; one whose file is gone says so as Load does and
    // leaves the list.
    gui::SendMenu(ID_RECENT_QUERY_FIRST + 1);
    EXPECT_EQ(Editor(*gui::MainWindow())->GetValue(), "SELECT 1");
    fs::remove(elsewhere / "two.sql");
    {
        gui::ModalRecorder recorder;
        gui::SendMenu(ID_RECENT_QUERY_FIRST + 1);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_NE(recorder.m_seen[0].message.find("Can't read the query file"), wxString::npos);
    }
    EXPECT_EQ(RecentMenu(*gui::MainWindow()).size(), labels.size() - 1);

    // Both are kept across a restart.
    const std::vector<std::string> before = RecentMenu(*gui::MainWindow());
    Orbitra* frame = Restart();
    EXPECT_EQ(RecentMenu(*frame), before);
    DialogSeen again;
    {
        gui::ModalRecorder recorder(Inspect(&again, {}));
        gui::SendMenu(ID_LOAD_QUERY_MENU);
    }
    EXPECT_EQ(again.folder.utf8_string(), elsewhere.string());
}

TEST(QueryFilePlaces, TenAtMostAndADamagedListIsAFreshOne) {
    const fs::path folder = fs::path(gui::WorkDir()) / "many";
    fs::create_directories(folder);
    for (int i = 1; i <= 12; ++i) {
        std::ofstream(folder / ("q" + std::to_string(i) + ".sql")) << "SELECT " << i;
        Load(folder / ("q" + std::to_string(i) + ".sql"));
    }
    const std::vector<std::string> labels = RecentMenu(*gui::MainWindow());
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_NE(labels[0].find("q12.sql"), std::string::npos) << labels[0];
    EXPECT_NE(labels[9].find("q3.sql"), std::string::npos) << labels[9];

    // A place file whose list is damaged: relative names, a control
    // character, an entry twice. No box, and only the sound entries.
    const fs::path place = fs::path(gui::WorkDir()) / "damaged" / "orbitra.ini";
    fs::create_directories(place.parent_path());
    std::ofstream(place) << "[place]\nrecent_query_1=relative.sql\nrecent_query_2=/a\\tb.sql\n"
                            "recent_query_3=/kept.sql\nrecent_query_4=/kept.sql\n"
                            "recent_query_9=/also.sql\nrecent_query_11=/beyond.sql\n"
                            "query_folder=not/absolute\n";
    LearnerFiles files;
    files.place = place.string();
    Orbitra* frame = Restart(files);
    const std::vector<std::string> kept = RecentMenu(*frame);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0].find("kept.sql"), std::string::npos) << kept[0];
    EXPECT_NE(kept[1].find("also.sql"), std::string::npos) << kept[1];
    // A list that is not a place file at all is none. (The window closing
    // keeps its place in its own file.)
    const fs::path garbage = place.parent_path() / "garbage.ini";
    std::ofstream(garbage) << std::string(3000, '\x01') << "\n[[[";
    files.place = garbage.string();
    frame = Restart(files);
    EXPECT_EQ(RecentMenu(*frame).size(), 0u);
}

TEST(QueryFilePlaces, InstalledTheDialogsStartInTheDocumentsFolder) {
    const fs::path fresh = fs::path(gui::WorkDir()) / "fresh learner";
    fs::create_directories(fresh);
    LearnerFiles files;
    files.installed = true;
    files.place = (fresh / "orbitra.ini").string();
    Orbitra* frame = Restart(files);
    (void)frame;
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    ASSERT_TRUE(fs::is_directory(documents.utf8_string())) << documents;
    DialogSeen seen;
    {
        gui::ModalRecorder recorder(Inspect(&seen, {}));
        gui::SendMenu(ID_LOAD_QUERY_MENU);
    }
    EXPECT_EQ(seen.folder, documents);
    // A build's window starts in its working directory, where `make run` keeps all.
    LearnerFiles build_files;
    build_files.place = (fresh / "build.ini").string();
    frame = Restart(build_files);
    DialogSeen build;
    {
        gui::ModalRecorder recorder(Inspect(&build, {}));
        gui::SendMenu(ID_LOAD_QUERY_MENU);
    }
    // It is given no folder, and the toolkit's chooser then shows the working
    // directory, as it always did.
    EXPECT_EQ(build.folder, "");
}

TEST(QueryFilePlaces, AFileDroppedOnTheEditorLoadsAsLoadDoes) {
    Orbitra* frame = gui::MainWindow();
    QueryEditor* editor = Editor(*frame);
    auto* target = dynamic_cast<QueryDropTarget*>(editor->GetDropTarget());
    ASSERT_NE(target, nullptr) << "the editor takes no dropped file";
    editor->SetValue("SELECT 'before'");
    const fs::path dropped = fs::path(gui::WorkDir()) / "dropped.sql";
    std::ofstream(dropped) << "SELECT 'dropped'";
    target->DropFiles(wxArrayString(1, wxString(dropped.string())));
    EXPECT_EQ(editor->GetValue(), "SELECT 'dropped'");
    // One undo step away, as a load is.
    editor->Undo();
    EXPECT_EQ(editor->GetValue(), "SELECT 'before'");
    EXPECT_NE(RecentMenu(*frame)[0].find("dropped.sql"), std::string::npos);
    // A folder dropped: Load's error box, the editor kept.
    {
        gui::ModalRecorder recorder;
        target->DropFiles(wxArrayString(1, wxString(gui::WorkDir())));
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_NE(recorder.m_seen[0].message.find("Can't read the query file"), wxString::npos);
    }
    EXPECT_EQ(editor->GetValue(), "SELECT 'before'");
}

TEST(QueryFilePlaces, CtrlOAndCtrlSOpenLoadAndSave) {
    Orbitra* frame = gui::MainWindow();
    // The editor on its page, the pointer on it, as the learner types there.
    wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxNotebook)->SetSelection(1);
    ASSERT_TRUE(gui::PointAndFocus(Editor(*frame)));
    for (const auto& [key, title] : {std::pair<char, const char*>{'o', "Load query"},
                                     std::pair<char, const char*>{'s', "Save query"}}) {
        DialogSeen seen;
        gui::ModalRecorder recorder(Inspect(&seen, {}));
        wxUIActionSimulator sim;
        sim.Char(key, wxMOD_CONTROL);
        EXPECT_TRUE(gui::PumpUntil([&] { return seen.seen; })) << title;
        EXPECT_EQ(seen.title, title);
    }
}

// "Load.." and "Save.." through the real file dialog, with the path typed
// into it as a learner types it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

// What the learner met in the file dialog.
struct Shown {
    wxString offered;  // the file name in the dialog when it opened
    wxString wildcard;
    bool overwritePrompt = false;
};

// Waits for `what` to hold, as the dialog's own widgets show it; a wait that
// times out fails the test by name. The dialog shows within a second or so;
// the limit is for a loaded machine.
template <typename Predicate>
bool WaitFor(const char* what, const std::string& path, Predicate done) {
    if (gui::PumpUntil(done, 15000)) return true;
    ADD_FAILURE() << "the file dialog for " << path << ": timed out waiting for " << what;
    return false;
}

// The text field of the file dialog `window` that has the keyboard focus and
// is on the screen, with all of its text selected if `allSelected`; null
// while there is none.
GtkEntry* FocusedField(GtkWindow* window, bool allSelected) {
    GtkWidget* focus = gtk_window_get_focus(window);
    if (!focus || !GTK_IS_ENTRY(focus) || !gtk_widget_get_mapped(focus) ||
        !gtk_widget_has_focus(focus))
        return nullptr;
    int start = 0, end = 0;
    const bool selected = gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), &start, &end);
    if (allSelected &&
        (!selected || start != 0 || end != gtk_entry_get_text_length(GTK_ENTRY(focus))))
        return nullptr;
    return GTK_ENTRY(focus);
}

// The file the chooser last reported as its selection ("selection-changed").
void KeepSelection(GtkFileChooser* chooser, std::string* selected) {
    gchar* name = gtk_file_chooser_get_filename(chooser);
    *selected = name ? name : "";
    g_free(name);
}

// Types `path` into the shown file dialog `files` and presses Enter, each key
// once the dialog is ready for it; whether the dialog took the path and
// closed. A wait that runs out fails the test.
bool TypeInto(wxFileDialog* files, const std::string& path, bool save) {
    GtkWindow* window = GTK_WINDOW(files->GetHandle());
    if (!WaitFor("it to be on the screen", path, [&] { return files->IsShownOnScreen(); }))
        return false;
    // No window manager runs on the test's screen to give the new dialog the
    // keyboard focus, as the learner's desktop does: it is asked for here.
    gtk_window_present(window);
    if (!WaitFor("it to have the keyboard focus", path,
                 [&] { return gtk_window_is_active(window); }))
        return false;
    wxUIActionSimulator sim;
    // A save dialog's name field has the focus: all of its text is selected
    // to be typed over. A load dialog opens its location field.
    sim.Char(save ? 'a' : 'l', wxMOD_CONTROL);
    GtkEntry* field = nullptr;
    if (!WaitFor(save ? "its name field's text to be selected" : "its location field to open", path,
                 [&] { return (field = FocusedField(window, save)) != nullptr; }))
        return false;
    // The chooser reads a typed path some time after the last key, and until
    // then takes Enter for nothing: Enter waits for its selection to be the
    // path.
    std::string selected;
    const gulong watch =
        g_signal_connect(window, "selection-changed", G_CALLBACK(KeepSelection), &selected);
    sim.Text(path.c_str());
    const bool typed =
        WaitFor("the typed path to reach the field", path,
                [&] { return path == gtk_entry_get_text(field); }) &&
        WaitFor("the chooser to select the typed path", path, [&] { return selected == path; });
    g_signal_handler_disconnect(window, watch);
    if (!typed) return false;
    sim.Char(WXK_RETURN);
    return WaitFor("it to close on Enter", path, [files] { return !files->IsShown(); });
}

// Lets the real file dialog show and types `path` into it: into the name
// field of a save dialog, into the location field (Ctrl+L) of a load dialog,
// then Enter. Message boxes that follow are answered OK.
gui::ModalRecorder::Answer TypePath(const std::string& path, Shown* shown) {
    auto typedInto = std::make_shared<wxDialog*>(nullptr);
    return [=](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return static_cast<int>(wxID_OK);
        // The toolkit's file dialog and its base dialog both announce the one
        // dialog; it is typed into once.
        if (*typedInto == files) return static_cast<int>(wxID_NONE);
        *typedInto = files;
        shown->offered = files->GetFilename();
        shown->wildcard = files->GetWildcard();
        shown->overwritePrompt = files->HasFlag(wxFD_OVERWRITE_PROMPT);
        const bool save = files->HasFlag(wxFD_SAVE);
        wxTheApp->CallAfter([files, path, save] {
            if (!TypeInto(files, path, save)) files->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

// The message boxes among what the recorder saw.
std::vector<wxString> Messages(const gui::ModalRecorder& recorder) {
    std::vector<wxString> messages;
    for (const auto& seen : recorder.m_seen)
        if (!seen.message.empty()) messages.push_back(seen.title + ": " + seen.message);
    return messages;
}

std::string Bytes(const fs::path& path) { return support::ReadBytes(path.string()); }

}  // namespace

TEST(QueryFiles, TypedFullPathIsTheFileUsedAndTheDialogsAreAsShown) {
    Orbitra* frame = gui::MainWindow();
    const fs::path work = gui::WorkDir();
    const fs::path elsewhere = work / "elsewhere";
    fs::create_directories(elsewhere);
    // Files of the same names in the folder the dialog shows stay as they are.
    std::ofstream(work / "victim.txt") << "SELECT 'working directory copy'";
    std::ofstream(elsewhere / "typed.txt") << "SELECT 'Ångström ★'\nFROM stars";
    std::ofstream(work / "typed.txt") << "SELECT 'wrong file'";

    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue(wxString::FromUTF8("SELECT 'saved ★'"));
    Shown save;
    {
        gui::ModalRecorder recorder(TypePath((elsewhere / "victim.txt").string(), &save));
        gui::PressButton(ID_SAVE_BUTTON);
        EXPECT_EQ(Messages(recorder), std::vector<wxString>{});
        ASSERT_FALSE(recorder.m_seen.empty());
        EXPECT_EQ(recorder.m_seen[0].title, "Save query");
    }
    EXPECT_EQ(Bytes(elsewhere / "victim.txt"), "SELECT 'saved ★'");
    EXPECT_EQ(Bytes(work / "victim.txt"), "SELECT 'working directory copy'");
    EXPECT_EQ(save.offered, "query.sql");
    EXPECT_EQ(save.wildcard, "SQL files (*.sql)|*.sql|txt files (*.txt)|*.txt|All files|*");
    EXPECT_TRUE(save.overwritePrompt);

    Shown load;
    {
        gui::ModalRecorder recorder(TypePath((elsewhere / "typed.txt").string(), &load));
        gui::PressButton(ID_LOAD_BUTTON);
        EXPECT_EQ(Messages(recorder), std::vector<wxString>{});
        ASSERT_FALSE(recorder.m_seen.empty());
        EXPECT_EQ(recorder.m_seen[0].title, "Load query");
    }
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue().utf8_string(),
              "SELECT 'Ångström ★'\nFROM stars");
    EXPECT_EQ(load.offered, "query.sql");
    EXPECT_EQ(load.wildcard, "SQL files (*.sql)|*.sql|txt files (*.txt)|*.txt|All files|*");
    EXPECT_FALSE(load.overwritePrompt);
    // The next dialog opens where these two were, and both are recent queries.
    Shown next;
    {
        gui::ModalRecorder recorder([&](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
                next.offered = files->GetDirectory();
            return static_cast<int>(wxID_CANCEL);
        });
        gui::PressButton(ID_LOAD_BUTTON);
    }
    EXPECT_EQ(next.offered.utf8_string(), elsewhere.string());
    wxMenu* recent = frame->GetMenuBar()->FindItem(ID_RECENT_QUERIES_MENU)->GetSubMenu();
    ASSERT_GE(recent->GetMenuItemCount(), 2u);
    EXPECT_NE(recent->FindItemByPosition(0)->GetItemLabelText().Find("typed.txt"), wxNOT_FOUND);
    EXPECT_NE(recent->FindItemByPosition(1)->GetItemLabelText().Find("victim.txt"), wxNOT_FOUND);
    // The working directory is never changed by a dialog.
    EXPECT_EQ(fs::current_path(), work);
}

TEST(QueryFiles, MenuItemsReachTheSameCommands) {
    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("SELECT 2");
    const fs::path file = fs::path(gui::WorkDir()) / "menu.txt";
    Shown shown;
    {
        gui::ModalRecorder recorder(TypePath(file.string(), &shown));
        gui::SendMenu(ID_SAVE_QUERY_MENU);
    }
    EXPECT_EQ(Bytes(file), "SELECT 2");
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("");
    {
        gui::ModalRecorder recorder(TypePath(file.string(), &shown));
        gui::SendMenu(ID_LOAD_QUERY_MENU);
    }
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue(), "SELECT 2");
}

TEST(QueryFiles, CancelTouchesNothing) {
    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("unchanged");
    gui::ModalRecorder recorder([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    gui::PressButton(ID_LOAD_BUTTON);
    gui::PressButton(ID_SAVE_BUTTON);
    EXPECT_EQ(recorder.m_seen.size(), 2u);
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue(), "unchanged");
    EXPECT_FALSE(fs::exists(fs::path(gui::WorkDir()) / "query.txt"));
}

TEST(QueryFiles, FailuresAreReportedByNameAndTheEditorKept) {
    Orbitra* frame = gui::MainWindow();
    const fs::path pipe = fs::path(gui::WorkDir()) / "pipe.txt";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path big = fs::path(gui::WorkDir()) / "big.txt";
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue(wxString(5000, 'x'));
    Shown shown;
    {
        // A load of a FIFO is refused at once instead of waiting for a writer.
        gui::ModalRecorder recorder(TypePath(pipe.string(), &shown));
        gui::PressButton(ID_LOAD_BUTTON);
        EXPECT_EQ(Messages(recorder),
                  std::vector<wxString>{"Error: Can't read the query file \"" + pipe.string() +
                                        "\":\nNot a regular file but a named pipe"});
    }
    {
        gui::ModalRecorder recorder(TypePath(big.string(), &shown));
        support::FileSizeLimit limit(1024);
        gui::PressButton(ID_SAVE_BUTTON);
        EXPECT_EQ(Messages(recorder), std::vector<wxString>{"Error: Can't write the query file \"" +
                                                            big.string() + "\":\nFile too large"});
    }
    EXPECT_FALSE(fs::exists(big));
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue(), wxString(5000, 'x'));
    fs::remove(pipe);
}

TEST(QueryFiles, NonUtf8FileLoadsAsLatin1) {
    Orbitra* frame = gui::MainWindow();
    const fs::path file = fs::path(gui::WorkDir()) / "latin1.txt";
    std::ofstream(file, std::ios::binary) << "SELECT 'caf\xe9'";
    Shown shown;
    gui::ModalRecorder recorder(TypePath(file.string(), &shown));
    gui::PressButton(ID_LOAD_BUTTON);
    EXPECT_EQ(gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->GetValue().utf8_string(),
              "SELECT 'café'");
}

// What a Load replaced is one Ctrl+Z away, even after a file of 5 MB and a
// key typed into it.
TEST(QueryFiles, UndoAfterALargeLoadAndAKeyGivesBackTheTextBefore) {
    Orbitra* frame = gui::MainWindow();
    QueryEditor* editor = gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR);
    const fs::path file = fs::path(gui::WorkDir()) / "large.txt";
    std::string large;
    while (large.size() < (5u << 20)) large += "SELECT name FROM stars WHERE starid = 12345;\n";
    std::ofstream(file, std::ios::binary) << large;
    editor->SetValue("before the load");
    Shown shown;
    {
        gui::ModalRecorder recorder(TypePath(file.string(), &shown));
        gui::PressButton(ID_LOAD_BUTTON);
    }
    ASSERT_EQ(editor->GetLength(), static_cast<int>(large.size()));
    wxDynamicCast(frame->FindWindow(ID_NOTEBOOK), wxNotebook)->SetSelection(1);
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->IsShownOnScreen(); }));
    ASSERT_TRUE(gui::PointAndFocus(editor));
    editor->GotoPos(0);
    wxUIActionSimulator sim;
    sim.Char('x');
    ASSERT_TRUE(gui::PumpUntil([&] { return editor->GetLength() == int(large.size()) + 1; }));
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue().utf8_string() == large; }));
    sim.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(gui::PumpUntil([&] { return editor->GetValue() == "before the load"; }))
        << editor->GetLength();
}

// The editor keeps every byte it loads: line breaks of all three kinds, tabs,
// trailing blanks and characters of several bytes are saved back the same.
TEST(QueryFiles, LoadedBytesAreSavedBackTheSame) {
    const fs::path in = fs::path(gui::WorkDir()) / "mixed.txt";
    const fs::path out = fs::path(gui::WorkDir()) / "mixed-saved.txt";
    const std::string bytes = "SELECT 1\r\nFROM stars\rWHERE\tname = 'Å★'  \n\n-- end \r\n";
    std::ofstream(in, std::ios::binary) << bytes;
    Shown shown;
    {
        gui::ModalRecorder recorder(TypePath(in.string(), &shown));
        gui::PressButton(ID_LOAD_BUTTON);
    }
    {
        gui::ModalRecorder recorder(TypePath(out.string(), &shown));
        gui::PressButton(ID_SAVE_BUTTON);
    }
    EXPECT_EQ(Bytes(out), bytes);
}

namespace {

// A folder that takes no new file but holds a writable one: its mode says so,
// and for root, whom the mode does not stop, the file system's immutable flag.
class SealedFolder {
  public:
    explicit SealedFolder(const fs::path& path) : m_path(path) {
        fs::create_directories(path);
        std::ofstream(path / "q.txt") << "SELECT 'old and longer'";
        fs::permissions(path, fs::perms(0555));
        if (geteuid() == 0) SetImmutable(true);
        const fs::path probe = path / "probe";
        const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        m_sealed = fd < 0;
        if (fd >= 0) {
            close(fd);
            unlink(probe.c_str());
        }
    }
    ~SealedFolder() {
        SetImmutable(false);
        fs::permissions(m_path, fs::perms(0755));
        fs::remove_all(m_path);
    }
    bool m_sealed = false;

  private:
    void SetImmutable(bool on) {
        const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        close(fd);
    }
    fs::path m_path;
};

}  // namespace

TEST(QueryFiles, SaveWhereNoNewFileCanBeMadeWritesInPlaceAndSaysSo) {
    Orbitra* frame = gui::MainWindow();
    const fs::path folder = fs::path(gui::WorkDir()) / "sealed";
    SealedFolder sealed(folder);
    if (!sealed.m_sealed)
        GTEST_SKIP() << "no folder that refuses new files can be had here (as root the "
                        "immutable flag is needed, which this file system or these rights "
                        "do not give)";
    const fs::path file = folder / "q.txt";
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("SELECT 'new'");
    {
        // Over an existing file the toolkit's own dialog asks first, in a
        // window of its own that no wx hook sees: that question is turned off
        // here (the prompt flag itself is checked above); the path is typed.
        Shown shown;
        const auto typed = TypePath(file.string(), &shown);
        gui::ModalRecorder recorder([typed](wxDialog* dialog) {
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
                gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(files->GetHandle()),
                                                               FALSE);
            return typed(dialog);
        });
        gui::PressButton(ID_SAVE_BUTTON);
        const std::vector<wxString> messages = Messages(recorder);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].utf8_string(),
                  "Saved in place: Saved \"" + file.string() +
                      "\".\nThe file's folder does not let a new file be made beside it, so the "
                      "file was written in place: its old contents were not kept safe during "
                      "the write.");
    }
    EXPECT_EQ(Bytes(file), "SELECT 'new'");
}

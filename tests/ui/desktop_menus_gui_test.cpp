// The desktop's menus and keys on the real window: the Edit menu and Find on
// the editor, the Reference at F1, the result pane's copy (read back from the
// clipboard) and the CSV export (read back from the file).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/clipbrd.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

wxNotebook* Book() { return gui::Find<wxNotebook>(ID_NOTEBOOK); }
QueryEditor* Editor() { return gui::Find<QueryEditor>(ID_QUERY_EDITOR); }
wxHtmlWindow* ResultPane() { return gui::Find<wxHtmlWindow>(ID_RESULT_PANE); }

void ShowQueryPage() {
    Book()->SetSelection(1);
    ASSERT_TRUE(gui::PumpUntil([] { return Editor()->IsShownOnScreen(); }));
}

// Presses `key` with `modifiers` for real, with the focus on `window`, and
// waits until `done`.
template <typename Done>
bool Press(wxWindow* window, int key, int modifiers, Done done) {
    if (!gui::PointAndFocus(window)) return false;
    wxUIActionSimulator sim;
    sim.Char(key, modifiers);
    return gui::PumpUntil(done, 3000);
}

wxString Clipboard() {
    wxTextDataObject data;
    wxClipboardLocker clipboard;
    if (!clipboard) return "(clipboard not opened)";
    wxTheClipboard->UsePrimarySelection(false);
    if (!wxTheClipboard->GetData(data)) return "(no text)";
    return data.GetText();
}

void SetClipboard(const wxString& text) {
    wxClipboardLocker clipboard;
    ASSERT_TRUE(!!clipboard);
    wxTheClipboard->UsePrimarySelection(false);
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

void RunSql(const wxString& sql) {
    ShowQueryPage();
    Editor()->SetValue(sql);
    gui::SendMenu(ID_RUN_QUERY_MENU);
}

wxFindReplaceDialog* FindDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxFindReplaceDialog*>(window); dialog && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

// What the dialog's buttons send.
void SendFind(wxFindReplaceDialog* dialog, wxEventType type, const wxString& text, int flags,
              const wxString& with = wxString()) {
    wxFindDialogEvent event(type, dialog->GetId());
    event.SetEventObject(dialog);
    event.SetFindString(text);
    event.SetReplaceString(with);
    event.SetFlags(flags);
    dialog->GetEventHandler()->ProcessEvent(event);
}

void CloseFindDialog() {
    if (wxFindReplaceDialog* dialog = FindDialog()) {
        SendFind(dialog, wxEVT_FIND_CLOSE, "", 0);
        gui::PumpUntil([] { return FindDialog() == nullptr; });
    }
}

// The word cell showing `text` in the result pane, and its middle in screen
// coordinates.
const wxHtmlCell* WordCell(const wxHtmlCell* cell, const wxString& text) {
    for (; cell; cell = cell->GetNext()) {
        if (!cell->GetFirstChild()) {
            wxHtmlSelection none;
            if (cell->ConvertToText(&none) == text) return cell;
        }
        if (const wxHtmlCell* found = WordCell(cell->GetFirstChild(), text)) return found;
    }
    return nullptr;
}

wxPoint ScreenPointOf(const wxString& text) {
    wxHtmlWindow* pane = ResultPane();
    const wxHtmlCell* cell = WordCell(pane->GetInternalRepresentation(), text);
    if (!cell) return wxDefaultPosition;
    const wxPoint inPage = cell->GetAbsPos() + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
    return pane->ClientToScreen(pane->CalcScrolledPosition(inPage));
}

// Drags the real pointer across the result pane from one word to another.
bool DragBetween(const wxString& from, const wxString& to) {
    // The first word scrolled to the pane's top.
    wxHtmlWindow* pane = ResultPane();
    if (const wxHtmlCell* cell = WordCell(pane->GetInternalRepresentation(), from)) {
        int unitX = 1, unitY = 1;
        pane->GetScrollPixelsPerUnit(&unitX, &unitY);
        // Below the strip that keeps the table's header in sight at the top.
        pane->Scroll(-1, std::max(0, cell->GetAbsPos().y - 60) / std::max(unitY, 1));
        pane->Update();
    }
    const wxPoint start = ScreenPointOf(from);
    const wxPoint end = ScreenPointOf(to);
    if (start == wxDefaultPosition || end == wxDefaultPosition) {
        ADD_FAILURE() << "no cell shows " << from << " or " << to;
        return false;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    if (!gui::PumpUntil([&] { return wxGetMousePosition() == start; })) {
        ADD_FAILURE() << "the pointer did not reach " << start.x << "," << start.y;
        return false;
    }
    if (!gui::Handled(ResultPane(), wxEVT_LEFT_DOWN, [&] { sim.MouseDown(); })) {
        ADD_FAILURE() << "no press";
        return false;
    }
    // The pane makes its selection when it is idle after the pointer moved
    // with the button down: in steps, each waited for.
    for (int step = 1; step <= 4; ++step) {
        const wxPoint at = start + (end - start) * step / 4;
        sim.MouseMove(at);
        gui::PumpUntil([&] { return wxGetMousePosition() == at; });
        gui::InputSettled();
        gui::Pump(30);
    }
    const bool up = gui::Handled(ResultPane(), wxEVT_LEFT_UP, [&] { sim.MouseUp(); });
    return up;
}

constexpr const char* kSixtyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
    "SELECT i AS n, 'v' || i AS v, NULL AS z, 'a' || char(9) || 'b' AS t FROM n";

}  // namespace

TEST(DesktopMenus, EditKeysWorkOnTheEditor) {
    ShowQueryPage();
    QueryEditor* editor = Editor();
    editor->SetValue("SELECT 1");
    editor->EmptyUndoBuffer();
    SetClipboard("before");
    ASSERT_TRUE(
        Press(editor, 'A', wxMOD_CONTROL, [&] { return editor->GetSelectedText() == "SELECT 1"; }));
    ASSERT_TRUE(Press(editor, 'X', wxMOD_CONTROL, [&] { return editor->IsEmpty(); }));
    EXPECT_EQ(Clipboard(), "SELECT 1");
    EXPECT_TRUE(
        Press(editor, 'V', wxMOD_CONTROL, [&] { return editor->GetValue() == "SELECT 1"; }));
    EXPECT_TRUE(Press(editor, 'V', wxMOD_CONTROL,
                      [&] { return editor->GetValue() == "SELECT 1SELECT 1"; }));
    EXPECT_TRUE(
        Press(editor, 'Z', wxMOD_CONTROL, [&] { return editor->GetValue() == "SELECT 1"; }));
    EXPECT_TRUE(Press(editor, 'Z', wxMOD_CONTROL | wxMOD_SHIFT,
                      [&] { return editor->GetValue() == "SELECT 1SELECT 1"; }));
    // The menu's items do the same.
    editor->SetSelection(0, 6);
    gui::SendMenu(ID_EDIT_COPY);
    EXPECT_EQ(Clipboard(), "SELECT");
    gui::SendMenu(ID_EDIT_SELECT_ALL);
    gui::SendMenu(ID_EDIT_CUT);
    EXPECT_TRUE(editor->IsEmpty());
    gui::SendMenu(ID_EDIT_UNDO);
    EXPECT_EQ(editor->GetValue(), "SELECT 1SELECT 1");
    gui::SendMenu(ID_EDIT_REDO);
    EXPECT_TRUE(editor->IsEmpty());
    gui::SendMenu(ID_EDIT_PASTE);
    EXPECT_EQ(editor->GetValue(), "SELECT 1SELECT 1");
}

TEST(DesktopMenus, FindAndReplaceInTheEditor) {
    ShowQueryPage();
    QueryEditor* editor = Editor();
    editor->SetValue("select a; SELECT b; selected c");
    editor->GotoPos(0);
    ASSERT_TRUE(Press(editor, 'F', wxMOD_CONTROL, [] { return FindDialog() != nullptr; }));
    wxFindReplaceDialog* dialog = FindDialog();
    EXPECT_FALSE(dialog->HasFlag(wxFR_REPLACEDIALOG));
    const struct {
        const char* text;
        int flags;
        int start, end;
    } finds[] = {
        {"select", wxFR_DOWN, 0, 6},
        {"select", wxFR_DOWN, 10, 16},
        {"select", wxFR_DOWN, 20, 26},
        // Round the end to the first again.
        {"select", wxFR_DOWN, 0, 6},
        {"select", wxFR_DOWN | wxFR_MATCHCASE, 20, 26},
        {"select", wxFR_DOWN | wxFR_WHOLEWORD, 0, 6},
        {"select", wxFR_DOWN | wxFR_WHOLEWORD, 10, 16},
        // Upwards, round the start.
        {"select", 0, 0, 6},
        {"select", 0, 20, 26},
    };
    for (const auto& f : finds) {
        SCOPED_TRACE(std::string(f.text) + " " + std::to_string(f.flags));
        SendFind(dialog, wxEVT_FIND_NEXT, f.text, f.flags);
        EXPECT_EQ(editor->GetSelectionStart(), f.start);
        EXPECT_EQ(editor->GetSelectionEnd(), f.end);
    }
    // F3 goes on with the dialog's text and flags.
    SendFind(dialog, wxEVT_FIND, "SELECT", wxFR_DOWN | wxFR_MATCHCASE);
    EXPECT_EQ(editor->GetSelectionStart(), 10);
    SendFind(dialog, wxEVT_FIND, "sel", wxFR_DOWN);
    EXPECT_EQ(editor->GetSelectionStart(), 20);
    ASSERT_TRUE(
        Press(editor, WXK_F3, wxMOD_NONE, [&] { return editor->GetSelectionStart() == 0; }));
    // Not there: the selection stays, a tip says so.
    SendFind(dialog, wxEVT_FIND, "missing", wxFR_DOWN);
    EXPECT_EQ(editor->GetSelectionStart(), 0);
    EXPECT_TRUE(editor->CallTipActive());
    CloseFindDialog();

    ASSERT_TRUE(Press(editor, 'H', wxMOD_CONTROL, [] { return FindDialog() != nullptr; }));
    dialog = FindDialog();
    EXPECT_TRUE(dialog->HasFlag(wxFR_REPLACEDIALOG));
    editor->GotoPos(0);
    SendFind(dialog, wxEVT_FIND, "select", wxFR_DOWN | wxFR_WHOLEWORD);
    SendFind(dialog, wxEVT_FIND_REPLACE, "select", wxFR_DOWN | wxFR_WHOLEWORD, "PICK");
    EXPECT_EQ(editor->GetValue(), "PICK a; SELECT b; selected c");
    // The next match is selected, ready for the next replace.
    EXPECT_EQ(editor->GetSelectedText(), "SELECT");
    SendFind(dialog, wxEVT_FIND_REPLACE_ALL, "select", wxFR_DOWN, "choose");
    EXPECT_EQ(editor->GetValue(), "PICK a; choose b; chooseed c");
    // One step of undo takes it all back.
    editor->Undo();
    EXPECT_EQ(editor->GetValue(), "PICK a; SELECT b; selected c");
    CloseFindDialog();
}

// Five megabytes: the match near the end is found, and at once.
TEST(DesktopMenus, FindOnALargeText) {
    ShowQueryPage();
    QueryEditor* editor = Editor();
    const std::string line = "SELECT name FROM stars WHERE starid = 1; -- a line of text\n";
    std::string text;
    while (text.size() < 5 * 1024 * 1024) text += line;
    text += "SELECT 'needle';\n";
    editor->SetValue(wxString::FromUTF8(text));
    editor->GotoPos(0);
    gui::SendMenu(ID_FIND);
    ASSERT_NE(FindDialog(), nullptr);
    SendFind(FindDialog(), wxEVT_FIND, "needle", wxFR_DOWN);
    EXPECT_EQ(editor->GetSelectionStart(), static_cast<int>(text.size()) - 9);
    EXPECT_EQ(editor->GetSelectedText(), "needle");
    CloseFindDialog();
    editor->SetValue("");
}

TEST(DesktopMenus, F1ShowsTheReference) {
    Book()->SetSelection(0);
    ASSERT_TRUE(Press(gui::Find<wxWindow>(ID_GURU_PANE), WXK_F1, wxMOD_NONE, [] {
        return Book()->GetCurrentPage() == gui::Find<wxWindow>(ID_REFERENCE_PANE);
    }));
}

TEST(DesktopMenus, ZoomKeysZoomTheEditor) {
    ShowQueryPage();
    QueryEditor* editor = Editor();
    editor->SetZoom(0);
    EXPECT_TRUE(Press(editor, '+', wxMOD_CONTROL, [&] { return editor->GetZoom() == 1; }));
    EXPECT_TRUE(Press(editor, '=', wxMOD_CONTROL, [&] { return editor->GetZoom() == 2; }));
    EXPECT_TRUE(Press(editor, '-', wxMOD_CONTROL, [&] { return editor->GetZoom() == 1; }));
    EXPECT_TRUE(Press(editor, '0', wxMOD_CONTROL, [&] { return editor->GetZoom() == 0; }));
    for (int i = 0; i < 40; ++i) gui::SendMenu(ID_ZOOM_IN);
    EXPECT_EQ(editor->GetZoom(), 20);
    gui::SendMenu(ID_ZOOM_RESET);
    EXPECT_EQ(editor->GetZoom(), 0);
}

// Ctrl+C in the result pane: the stored cells as tab-separated text, all of
// them with nothing selected, the cells between the ends of a selection
// made with the pointer, the header row first.
TEST(DesktopMenus, ResultPaneCopiesTheStoredCells) {
    RunSql(kSixtyRows);
    wxHtmlWindow* pane = ResultPane();
    std::string all = "n\tv\tz\tt\n";
    for (int i = 1; i <= 60; ++i) {
        all += std::to_string(i) + "\tv" + std::to_string(i) + "\t\t\"a\tb\"\n";
    }
    SetClipboard("before");
    ASSERT_TRUE(Press(pane, 'C', wxMOD_CONTROL, [] { return Clipboard() != "before"; }));
    EXPECT_EQ(Clipboard().utf8_string(), all);

    // Past the fiftieth row, where the page once repeated its header.
    ASSERT_TRUE(DragBetween("v49", "v52"));
    SetClipboard("before");
    ASSERT_TRUE(Press(pane, 'C', wxMOD_CONTROL, [] { return Clipboard() != "before"; }));
    EXPECT_EQ(Clipboard().utf8_string(), "v\nv49\nv50\nv51\nv52\n");
    ASSERT_TRUE(DragBetween("v3", "4"));
    SetClipboard("before");
    gui::SendMenu(ID_EDIT_COPY);
    EXPECT_EQ(Clipboard().utf8_string(), "n\tv\n3\tv3\n4\tv4\n");

    // The context menu's Copy, and Select All.
    pane->SelectAll();
    SetClipboard("before");
    wxCommandEvent copy(wxEVT_MENU, ID_COPY_RESULT);
    copy.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(copy);
    EXPECT_EQ(Clipboard().utf8_string(), all);

    // A result without rows leaves the clipboard alone.
    RunSql("SELECT 1 WHERE 0");
    SetClipboard("before");
    ASSERT_TRUE(gui::PointAndFocus(pane));
    gui::SendMenu(ID_EDIT_COPY);
    EXPECT_EQ(Clipboard(), "before");
}

namespace {

// Answers the export's file dialog with `path`, and every message box OK.
gui::ModalRecorder::Answer ExportTo(const std::string& path) {
    return [path](wxDialog* dialog) {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (!files) return static_cast<int>(wxID_OK);
        // The toolkit's chooser, filled in as typing would; the dialog gives
        // its path back once the chooser has taken it.
        auto* chooser = GTK_FILE_CHOOSER(files->GetHandle());
        const fs::path target(path);
        gtk_file_chooser_set_current_folder(chooser, target.parent_path().c_str());
        gtk_file_chooser_set_current_name(chooser, target.filename().c_str());
        const bool taken = gui::PumpUntil([&] { return files->GetPath().utf8_string() == path; });
        EXPECT_TRUE(taken) << "the chooser holds " << files->GetPath() << ", not " << path;
        return static_cast<int>(taken ? wxID_OK : wxID_CANCEL);
    };
}

}  // namespace

TEST(DesktopMenus, ExportWritesTheLastResultAsCsv) {
    support::TempDir folder;
    const std::string file = folder / "result.csv";
    RunSql(
        "SELECT 1 AS n, 'a,b' AS t, NULL AS z, 'say \"hi\"' AS q UNION ALL "
        "SELECT 2, 'line' || char(10) || 'break', 'x', ''");
    {
        gui::ModalRecorder recorder(ExportTo(file));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_GE(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Export result as CSV");
        // Nothing was left out: no message after the dialog.
        for (size_t i = 1; i < recorder.m_seen.size(); ++i)
            ADD_FAILURE() << recorder.m_seen[i].message;
    }
    EXPECT_EQ(support::ReadBytes(file),
              "n,t,z,q\r\n1,\"a,b\",,\"say \"\"hi\"\"\"\r\n2,\"line\nbreak\",x,\r\n");

    // Values cut to the table's bound are said.
    RunSql("SELECT printf('%.*c', 70000, 'x') AS v");
    {
        gui::ModalRecorder recorder(ExportTo(file));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_EQ(recorder.m_seen.size(), 2u);
        EXPECT_NE(recorder.m_seen[1].message.Find("1 value was kept only in part"), wxNOT_FOUND)
            << recorder.m_seen[1].message;
    }
    EXPECT_EQ(support::ReadBytes(file), "v\r\n" + std::string(65536, 'x') + "\r\n");

    // A folder that takes no new file (/proc, whose mode root cannot
    // override), and a FIFO: a message each, nothing written.
    const std::string before = support::ReadBytes(file);
    const std::string fifo = folder / "pipe.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    RunSql("SELECT 'new' AS v");
    for (const std::string& target : {std::string("/proc/orbitra-result.csv"), fifo}) {
        SCOPED_TRACE(target);
        gui::ModalRecorder recorder(ExportTo(target));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_EQ(recorder.m_seen.size(), 2u);
        EXPECT_TRUE(recorder.m_seen[1].message.StartsWith("Can't write the CSV file"))
            << recorder.m_seen[1].message;
    }
    EXPECT_FALSE(fs::exists("/proc/orbitra-result.csv"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Over an old file that cannot be replaced, the old file stays.
    fs::permissions(file, fs::perms::owner_read);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (access(folder.Path().c_str(), W_OK) != 0) {
        gui::ModalRecorder recorder(ExportTo(file));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_EQ(recorder.m_seen.size(), 2u);
        EXPECT_TRUE(recorder.m_seen[1].message.StartsWith("Can't write the CSV file"));
        EXPECT_EQ(support::ReadBytes(file), before);
    }
    fs::permissions(folder.Path(), fs::perms::owner_all);

    // The table's whole bound: 1000 rows of 32 values of 64 KB, each holding
    // a tab; every row is written and copied, and what was cut is said.
    std::string columns;
    for (int c = 0; c < 32; ++c) {
        columns += (c ? ", " : "") + std::string("printf('%.*c', 65536, 'q') || char(9) AS c") +
                   std::to_string(c);
    }
    RunSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
        "SELECT " +
        columns + " FROM n");
    {
        gui::ModalRecorder recorder(ExportTo(file));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_EQ(recorder.m_seen.size(), 2u);
        EXPECT_NE(recorder.m_seen[1].message.Find("Dataset too large"), wxNOT_FOUND);
        EXPECT_NE(recorder.m_seen[1].message.Find("values were kept only in part"), wxNOT_FOUND);
    }
    const std::string big = support::ReadBytes(file);
    size_t lines = 0;
    for (size_t at = big.find("\r\n"); at != std::string::npos; at = big.find("\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 1001u);
    EXPECT_EQ(big.compare(0, 10, "c0,c1,c2,c"), 0);
    SetClipboard("before");
    ASSERT_TRUE(gui::PointAndFocus(ResultPane()));
    gui::SendMenu(ID_EDIT_COPY);
    const std::string copied = Clipboard().utf8_string();
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 1001);
    EXPECT_GT(copied.size(), size_t{16} * 1024 * 1024);

    // No result: said, no dialog for a file.
    RunSql("CREATE TABLE IF NOT EXISTS empty_one(a)");
    {
        gui::ModalRecorder recorder(ExportTo(file));
        gui::SendMenu(ID_EXPORT_CSV);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_NE(recorder.m_seen[0].message.Find("no result"), wxNOT_FOUND);
    }
}

// The desktop's usual menus and keys around the Parts' own: Edit (on the
// editor, Copy also on the result pane), View (the editor's zoom, kept with
// the learner's place), the Reference at F1, Quit at Ctrl+Q, the toolkit's
// About box, and the last result exported as CSV.
#include <wx/aboutdlg.h>
#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include <algorithm>
#include <string>

#include "orbitra_version.h"
#include "query/result_export.h"
#include "ui/editor_find.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "ui/result_pane.h"
#include "workbench/learner_place.h"
#include "workbench/query_file.h"

namespace {

// The part of each label after the tab is parsed by wxWidgets as the shortcut, so a translation
// has to keep the tab and a key name it can read. These ids do nothing until BindDesktopCommands
// has bound them.
wxMenu* BuildEditMenu() {
    auto* edit = new wxMenu;
    edit->Append(ID_EDIT_UNDO, wxGetTranslation("&Undo\tCtrl+Z"));
    edit->Append(ID_EDIT_REDO, wxGetTranslation("&Redo\tCtrl+Shift+Z"));
    edit->AppendSeparator();
    edit->Append(ID_EDIT_CUT, wxGetTranslation("Cu&t\tCtrl+X"));
    edit->Append(ID_EDIT_COPY, wxGetTranslation("&Copy\tCtrl+C"));
    edit->Append(ID_EDIT_PASTE, wxGetTranslation("&Paste\tCtrl+V"));
    edit->AppendSeparator();
    edit->Append(ID_EDIT_SELECT_ALL, wxGetTranslation("Select &All\tCtrl+A"));
    edit->AppendSeparator();
    // A wide literal, so the ellipsis doesn't depend on the compiler's narrow character set.
    edit->Append(ID_FIND, wxGetTranslation(L"&Find\u2026\tCtrl+F"));
    edit->Append(ID_FIND_NEXT, wxGetTranslation("Find &Next\tF3"));
    edit->Append(ID_REPLACE, wxGetTranslation(L"R&eplace\u2026\tCtrl+H"));
    return edit;
}

wxMenu* BuildViewMenu() {
    auto* view = new wxMenu;
    view->Append(ID_ZOOM_IN, wxGetTranslation("Zoom &In\tCtrl++"));
    view->Append(ID_ZOOM_OUT, wxGetTranslation("Zoom &Out\tCtrl+-"));
    view->Append(ID_ZOOM_RESET, wxGetTranslation("&Normal Size\tCtrl+0"));
    return view;
}

// Keeps a zoom level within the two limits, ends included: one step past kMostEditorZoom comes
// back as kMostEditorZoom.
int ClampedZoom(int zoom) { return std::max(kLeastEditorZoom, std::min(kMostEditorZoom, zoom)); }

}  // namespace

// Needs a bar that is already filled, with the file menu at 0 and the help menu last, because both
// are found by position below.
void Orbitra::AddDesktopMenus(wxMenuBar* bar) {
    // After "&File", as the desktop's other programs have them.
    bar->Insert(1, BuildEditMenu(), wxGetTranslation("&Edit"));
    // Position 2 counts the Edit menu just inserted: a bar of File, A, B becomes File, Edit, View,
    // A, B.
    bar->Insert(2, BuildViewMenu(), wxGetTranslation("&View"));
    // The key is joined on after translation, so "&Quit" is looked up without it and the shortcut
    // is the same in every language.
    if (wxMenuItem* quit = bar->FindItem(ID_QUIT)) {
        quit->SetItemLabel(wxGetTranslation("&Quit") + "\tCtrl+Q");
    }
    // The export beside the query files, after them.
    wxMenu* file = bar->GetMenu(0);
    // An insert takes the index the new item will have, so with the load item at 3 the export goes
    // in at 4. Without a load item no export entry is added.
    if (wxMenuItem* load = file->FindChildItem(ID_LOAD_QUERY_MENU)) {
        const size_t at = static_cast<size_t>(file->GetMenuItems().IndexOf(load)) + 1;
        file->Insert(at, ID_EXPORT_CSV, wxGetTranslation(L"&Export result as CSV\u2026"));
    }
    // The count is read after the two inserts; an index taken before them would now name a menu
    // two places too early.
    wxMenu* help = bar->GetMenu(bar->GetMenuCount() - 1);
    help->Append(ID_REFERENCE_MENU, wxGetTranslation("&Reference\tF1"));
}

// Binds at run time the commands that the static event table doesn't list. The finder is made
// first because the three search handlers use it without a null check.
void Orbitra::BindDesktopCommands() {
    // The finder gets a function rather than the editor itself, since the query page's controls
    // may not have been built yet. Building comes before m_queryEditor is read, so the pointer is
    // the current one.
    m_finder = std::make_unique<EditorFinder>(this, [this]() -> wxStyledTextCtrl* {
        BuildQueryPageControls();
        return m_queryEditor;
    });
    // One handler serves all six and tells them apart by the event's id.
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                   ID_EDIT_SELECT_ALL}) {
        Bind(wxEVT_MENU, &Orbitra::OnEditCommand, this, id);
    }
    // ShowEditor runs first, so that the selection or the "not found" tip appears on a page that
    // is in view.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowEditor(), m_finder->ShowFind(); }, ID_FIND);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowEditor(), m_finder->FindNext(); }, ID_FIND_NEXT);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowEditor(), m_finder->ShowReplace(); }, ID_REPLACE);
    // This binds a whole range of ids, so ID_ZOOM_OUT must be numbered between the other two.
    // OnZoom takes an id it doesn't know for a reset, so no other command may be numbered in
    // between.
    Bind(wxEVT_MENU, &Orbitra::OnZoom, this, ID_ZOOM_IN, ID_ZOOM_RESET);
    Bind(wxEVT_MENU, &Orbitra::OnExportCsv, this, ID_EXPORT_CSV);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            // The cast is unchecked and the page is looked up by its window: the reference pane
            // must be a direct page of the notebook.
            auto* book = static_cast<wxNotebook*>(m_referencePane->GetParent());
            book->SetSelection(static_cast<size_t>(book->FindPage(m_referencePane)));
        },
        ID_REFERENCE_MENU);
    // Ctrl+= too: on most keyboards "+" is a shifted "=".
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, '=', ID_ZOOM_IN},
                                 {wxACCEL_CTRL, WXK_NUMPAD_ADD, ID_ZOOM_IN},
                                 {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, ID_ZOOM_OUT},
                                 {wxACCEL_CTRL, WXK_NUMPAD0, ID_ZOOM_RESET}};
    // These keys come on top of the shortcuts in the menu labels and send the same ids, so they
    // reach the same handlers. The call replaces the window's whole table: a further key belongs
    // in the array above, not in a second call.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

// The controls are built first because the last line uses m_queryEditor, and the page is selected
// before the focus is set, since a control on a hidden page can't usefully take it.
void Orbitra::ShowEditor() {
    BuildQueryPageControls();
    auto* book = static_cast<wxNotebook*>(m_queryPage->GetParent());
    book->SetSelection(static_cast<size_t>(book->FindPage(m_queryPage)));
    m_queryEditor->SetFocus();
}

// The focus says what an Edit command acts on: a page's text (the result
// pane copies its cells), else the editor when its page is the one shown.
void Orbitra::OnEditCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    wxWindow* focus = FindFocus();
    // dynamic_cast: the toolkit's cast first casts down unchecked.
    if (auto* pane = dynamic_cast<wxHtmlWindow*>(focus)) {
        // A page's text is read-only, so Copy and Select All are the two commands handled here.
        // The return below drops the others, so that Cut or Undo pressed in a page doesn't change
        // the editor behind it.
        if (id == ID_EDIT_COPY) {
            // Tested before the general case, because a result pane is an html window too and
            // would otherwise be copied as plain selected text.
            if (auto* result = dynamic_cast<ResultPane*>(pane)) {
                result->CopyResult();
            } else if (const wxString text = pane->SelectionToText(); !text.empty()) {
                // The locker holds the clipboard open until the end of this block. The clipboard
                // takes over the data object, so it isn't deleted here.
                wxClipboardLocker clipboard;
                if (!!clipboard) wxTheClipboard->SetData(new wxTextDataObject(text));
            }
        } else if (id == ID_EDIT_SELECT_ALL) {
            pane->SelectAll();
        }
        return;
    }
    BuildQueryPageControls();
    const auto* book = static_cast<wxNotebook*>(m_queryPage->GetParent());
    // With the focus on a button of the query page the command still goes to the editor; with
    // another page shown and the focus outside the editor it is ignored.
    if (focus != m_queryEditor && book->GetCurrentPage() != m_queryPage) return;
    switch (id) {
        case ID_EDIT_UNDO:
            m_queryEditor->Undo();
            break;
        case ID_EDIT_REDO:
            m_queryEditor->Redo();
            break;
        case ID_EDIT_CUT:
            m_queryEditor->Cut();
            break;
        case ID_EDIT_COPY:
            m_queryEditor->Copy();
            break;
        case ID_EDIT_PASTE:
            m_queryEditor->Paste();
            break;
        case ID_EDIT_SELECT_ALL:
            m_queryEditor->SelectAll();
            break;
        default:
            break;
    }
}

// Zoom is a step added to the font size, with 0 the normal size. From 2, zooming in gives 3,
// zooming out gives 1 and a reset gives 0.
void Orbitra::OnZoom(wxCommandEvent& event) {
    BuildQueryPageControls();
    const int now = m_queryEditor->GetZoom();
    const int id = event.GetId();
    m_queryEditor->SetZoom(ClampedZoom(id == ID_ZOOM_IN    ? now + 1
                                       : id == ID_ZOOM_OUT ? now - 1
                                                           : 0));
}

void Orbitra::OnAbout(wxCommandEvent& event) {
    wxAboutDialogInfo info;
    info.SetName("Orbitra");
    info.SetVersion(ORBITRA_VERSION);
    info.SetDescription(
        wxGetTranslation("Fictional galaxy SQL application\n\n"
                         "Written by the Orbitra developers.\n"
                         "Built with wxWidgets, SQLite and OpenGL."));
    wxAboutBox(info, this);
    event.Skip();
}

// Exports m_queryResult, the table kept from the last run, and not the text of the result pane.
void Orbitra::OnExportCsv(wxCommandEvent&) {
    const wxString title = wxGetTranslation("Export result as CSV");
    // The table is the run's own until it ends.
    if (RunInProgress()) return;
    // The columns are tested, not the rows: a result with columns and no rows goes on to the file
    // dialog.
    if (m_queryResult.m_columnCount <= 0) {
        wxMessageBox(wxGetTranslation("There is no result to export: the last run gave no rows."),
                     title, wxOK | wxICON_INFORMATION, this);
        return;
    }
    // The dialog itself asks before an existing file is replaced, so the write below doesn't ask
    // again.
    wxFileDialog dialog(this, title, "", "result.csv",
                        wxGetTranslation("CSV files (*.csv)|*.csv|All files|*"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxString path = dialog.GetPath();
    std::string error, notice;
    // A false return is a failure explained in `error`; `notice` can carry a remark about a write
    // that succeeded, and is shown at the end.
    if (!WriteQueryFile(path.fn_str(), CommaSeparated(m_queryResult), error, &notice)) {
        wxMessageBox(wxString::Format(wxGetTranslation("Can't write the CSV file \"%s\":\n%s"),
                                      path, wxString::FromUTF8(error)),
                     wxGetTranslation("Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    const std::string shortfall = ExportShortfall(m_queryResult);
    // A complete export with nothing to remark on ends silently. Past this point the file has been
    // written, and the message only adds what the learner should know about it.
    if (shortfall.empty() && notice.empty()) return;
    wxString said = wxString::Format(wxGetTranslation("Saved \"%s\"."), path);
    if (!shortfall.empty()) {
        said += "\n" + wxGetTranslation("The file holds the result as it was kept: ") +
                wxString::FromUTF8(shortfall);
    }
    if (!notice.empty()) said += "\n" + wxString::FromUTF8(notice);
    wxMessageBox(said, title, wxOK | wxICON_WARNING, this);
}

/*
 * Searches and replaces in the query editor through Scintilla's target: a search narrows the
 * target to the match, which is then selected or replaced. The dialog's events arrive in
 * OnDialogEvent, which stores the text and flags in m_data before it calls Find, Replace or
 * ReplaceAll. m_data outlives the dialog, so FindNext can repeat a search after the dialog is
 * closed. The editor is fetched through m_editor at each use, and a null one means nothing is
 * done. Positions are byte offsets into the editor's UTF-8 text, not character counts.
 */
#include "ui/editor_find.h"

#include <wx/intl.h>
#include <wx/stc/stc.h>

#include <utility>

namespace {

// wxFR_DOWN is not translated: the direction comes from the order of the two ends given to
// SearchBetween.
int SearchFlags(int dialogFlags) {
    int flags = 0;
    if (dialogFlags & wxFR_MATCHCASE) flags |= wxSTC_FIND_MATCHCASE;
    if (dialogFlags & wxFR_WHOLEWORD) flags |= wxSTC_FIND_WHOLEWORD;
    return flags;
}

// The first match of `text` between `from` and `to` (backwards when `to` is
// the smaller), left as the editor's target; whether there was one.
bool SearchBetween(wxStyledTextCtrl& editor, const wxString& text, int from, int to) {
    // The search uses the flags last set on the editor, so callers call SetSearchFlags first.
    editor.SetTargetRange(from, to);
    return editor.SearchInTarget(text) >= 0;
}

}  // namespace

EditorFinder::EditorFinder(wxWindow* owner, std::function<wxStyledTextCtrl*()> editor)
    : m_owner(owner), m_editor(std::move(editor)), m_data(wxFR_DOWN) {}

// The dialog's handlers are bound to this object, so the dialog is not left to live on until its
// owner goes.
EditorFinder::~EditorFinder() {
    if (m_dialog) m_dialog->Destroy();
}

void EditorFinder::Show(int style, const wxString& title) {
    if (wxStyledTextCtrl* editor = m_editor()) {
        // A selection that spans lines doesn't fit the one-line field, so the text searched for
        // before stays.
        const wxString selected = editor->GetSelectedText();
        if (!selected.empty() && selected.find_first_of("\r\n") == wxString::npos) {
            m_data.SetFindString(selected);
        }
    }
    // Find and replace are different dialogs, fixed when they are made, so switching kind means
    // building a new one. The text and flags carry over in m_data.
    if (m_dialog && m_dialogStyle != style) {
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
    if (!m_dialog) {
        m_dialog = new wxFindReplaceDialog(m_owner, &m_data, title, style);
        m_dialogStyle = style;
        m_dialog->Bind(wxEVT_FIND, &EditorFinder::OnDialogEvent, this);
        m_dialog->Bind(wxEVT_FIND_NEXT, &EditorFinder::OnDialogEvent, this);
        m_dialog->Bind(wxEVT_FIND_REPLACE, &EditorFinder::OnDialogEvent, this);
        m_dialog->Bind(wxEVT_FIND_REPLACE_ALL, &EditorFinder::OnDialogEvent, this);
        m_dialog->Bind(wxEVT_FIND_CLOSE, &EditorFinder::OnDialogEvent, this);
    }
    m_dialog->Show();
    m_dialog->Raise();
}

void EditorFinder::ShowFind() { Show(0, wxGetTranslation("Find")); }

void EditorFinder::ShowReplace() { Show(wxFR_REPLACEDIALOG, wxGetTranslation("Replace")); }

// The stored flags are used again too, so after an upward search F3 goes on upwards.
void EditorFinder::FindNext() {
    if (m_data.GetFindString().empty()) {
        ShowFind();
        return;
    }
    Find(m_data.GetFindString(), m_data.GetFlags());
}

void EditorFinder::SaySearched(const wxString& what) {
    if (wxStyledTextCtrl* editor = m_editor()) {
        editor->CallTipShow(editor->GetCurrentPos(),
                            wxString::Format(wxGetTranslation("\"%s\" was not found."), what));
    }
}

bool EditorFinder::Find(const wxString& text, int flags) {
    wxStyledTextCtrl* editor = m_editor();
    if (!editor || text.empty()) return false;
    editor->SetSearchFlags(SearchFlags(flags));
    const int start = editor->GetSelectionStart();
    const int end = editor->GetSelectionEnd();
    const int length = editor->GetLength();
    // In "ab ab" with the first "ab" selected, the downward search covers 2 to 5 and finds 3. From
    // there 5 to 5 holds nothing, and the second search, 0 to 5, goes round to 0. That second
    // range includes the selection, so a sole match already selected is found again rather than
    // reported missing.
    const bool found =
        (flags & wxFR_DOWN)
            ? SearchBetween(*editor, text, end, length) || SearchBetween(*editor, text, 0, end)
            : SearchBetween(*editor, text, start, 0) || SearchBetween(*editor, text, length, start);
    if (!found) {
        SaySearched(text);
        return false;
    }
    editor->SetSelection(editor->GetTargetStart(), editor->GetTargetEnd());
    editor->EnsureCaretVisible();
    return true;
}

bool EditorFinder::Replace(const wxString& text, const wxString& with, int flags) {
    wxStyledTextCtrl* editor = m_editor();
    if (!editor || text.empty()) return false;
    editor->SetSearchFlags(SearchFlags(flags));
    const int start = editor->GetSelectionStart();
    const int end = editor->GetSelectionEnd();
    // The selection is a match when a search inside it finds all of it.
    if (start != end && SearchBetween(*editor, text, start, end) &&
        editor->GetTargetStart() == start && editor->GetTargetEnd() == end) {
        // The check has left the target exactly on the selection, so this replaces the selected
        // text.
        editor->ReplaceTarget(with);
        // The length is counted in UTF-8 bytes: "é" put in at 4 selects 4 to 6. With the
        // replacement selected, the next search starts after it.
        editor->SetSelection(start, start + static_cast<int>(with.utf8_str().length()));
    }
    // Goes downwards whatever direction the dialog has set. The result says whether another match
    // was found, not whether anything was replaced.
    return Find(text, flags | wxFR_DOWN);
}

// Works through the whole text from its start, whatever the selection or the direction flag.
int EditorFinder::ReplaceAll(const wxString& text, const wxString& with, int flags) {
    wxStyledTextCtrl* editor = m_editor();
    if (!editor || text.empty()) return 0;
    editor->SetSearchFlags(SearchFlags(flags));
    int count = 0;
    editor->BeginUndoAction();
    // The search resumes after the replacement, so replacing "a" with "aa" ends: in "a a" the
    // matches are at 0 and, after the text has grown, at 3, which makes two. The length is read
    // again each time round because replacing changes it.
    for (int from = 0; SearchBetween(*editor, text, from, editor->GetLength());) {
        const int at = editor->GetTargetStart();
        from = at + editor->ReplaceTarget(with);
        ++count;
    }
    editor->EndUndoAction();
    if (count == 0) SaySearched(text);
    return count;
}

void EditorFinder::OnDialogEvent(wxFindDialogEvent& event) {
    const wxEventType type = event.GetEventType();
    // What F3 searches for next.
    if (type != wxEVT_FIND_CLOSE) {
        m_data.SetFindString(event.GetFindString());
        m_data.SetFlags(event.GetFlags());
    }
    if (type == wxEVT_FIND_CLOSE) {
        // The pointer is cleared along with the dialog, so the next Show builds a new one.
        m_dialog->Destroy();
        m_dialog = nullptr;
    } else if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
        Find(event.GetFindString(), event.GetFlags());
    } else if (type == wxEVT_FIND_REPLACE) {
        Replace(event.GetFindString(), event.GetReplaceString(), event.GetFlags());
    } else if (type == wxEVT_FIND_REPLACE_ALL) {
        ReplaceAll(event.GetFindString(), event.GetReplaceString(), event.GetFlags());
    }
}

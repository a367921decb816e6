// Find and replace in the query editor, through the toolkit's find dialog
// and the editor's own search (Scintilla's target search, so a text of
// megabytes is searched without copying it out).
#pragma once

#include <wx/fdrepdlg.h>

#include <functional>

class wxStyledTextCtrl;

class EditorFinder {
  public:
    // `editor` gives the editor to search, made when it is first needed;
    // the dialogs belong to `owner`.
    EditorFinder(wxWindow* owner, std::function<wxStyledTextCtrl*()> editor);
    ~EditorFinder();
    EditorFinder(const EditorFinder&) = delete;
    EditorFinder& operator=(const EditorFinder&) = delete;

    // The dialog, with the editor's selection (of one line) as the text to
    // find; a dialog already open is brought forward as the kind asked for.
    void ShowFind();
    void ShowReplace();
    // The next match of the last text searched for (F3), or the dialog
    // when nothing has been searched for yet.
    void FindNext();

    // Selects the next match of `text` after the selection (before it
    // without wxFR_DOWN), going round the end; false, with a tip at the
    // caret, when there is none. `flags` are the dialog's wxFR_ flags.
    bool Find(const wxString& text, int flags);
    // Replaces the selection when it is a match, then finds the next one.
    bool Replace(const wxString& text, const wxString& with, int flags);
    // Every match, as one step of the editor's undo; how many there were.
    int ReplaceAll(const wxString& text, const wxString& with, int flags);

    // The dialog open now, or null.
    wxFindReplaceDialog* Dialog() const { return m_dialog; }

  private:
    void Show(int style, const wxString& title);
    void OnDialogEvent(wxFindDialogEvent& event);
    void SaySearched(const wxString& what);

    wxWindow* m_owner;
    std::function<wxStyledTextCtrl*()> m_editor;
    wxFindReplaceData m_data;
    wxFindReplaceDialog* m_dialog = nullptr;
    int m_dialogStyle = 0;
};

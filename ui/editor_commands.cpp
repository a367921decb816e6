// The query editor's undo (Ctrl+Z) and redo (Ctrl+Shift+Z, Ctrl+Y): the
// toolkit's text control keeps no history on GTK 3.
#include <wx/textctrl.h>

#include "ui/main_window.h"

void Orbitra::OnEditorText(wxCommandEvent& event) {
    // Typing, a paste, a cut, a canned statement and a loaded file alike.
    m_editHistory.Record(m_queryEditor->GetValue().utf8_string());
    event.Skip();
}

void Orbitra::OnEditorKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool control = event.GetModifiers() == wxMOD_CONTROL ||
                         event.GetModifiers() == (wxMOD_CONTROL | wxMOD_SHIFT);
    const bool undo = control && key == 'Z' && !event.ShiftDown();
    const bool redo = control && ((key == 'Z' && event.ShiftDown()) || key == 'Y');
    if (!undo && !redo) {
        event.Skip();
        return;
    }
    const std::string& text = undo ? m_editHistory.Undo() : m_editHistory.Redo();
    // Without a text event: the step is the history's own, not a new one.
    m_queryEditor->ChangeValue(wxString::FromUTF8(text.data(), text.size()));
    m_queryEditor->SetInsertionPointEnd();
}

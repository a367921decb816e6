/*
 * Drags pass straight to the editor's own handlers; only a drop is split here, by the format
 * received: file names go to the load callback, text back to the editor.
 */
#include "ui/query_drop_target.h"

#include <wx/stc/stc.h>

#include <utility>

QueryDropTarget::QueryDropTarget(wxStyledTextCtrl* editor, LoadFile load)
    : m_editor(editor),
      m_load(std::move(load)),
      m_files(new wxFileDataObject),
      m_text(new wxTextDataObject) {
    auto* both = new wxDataObjectComposite;
    // Files first: a file manager offers a dropped file's name as text too.
    both->Add(m_files, true);
    both->Add(m_text);
    // The target now owns the composite, which owns both parts: m_files and m_text are borrowed
    // and must not be deleted.
    SetDataObject(both);
}

void QueryDropTarget::DropFiles(const wxArrayString& paths) {
    if (!paths.empty()) m_load(paths[0]);
}

wxDragResult QueryDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def) {
    return m_editor->DoDragEnter(x, y, def);
}

wxDragResult QueryDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) {
    return m_editor->DoDragOver(x, y, def);
}

void QueryDropTarget::OnLeave() { m_editor->DoDragLeave(); }

wxDragResult QueryDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
    // Fills the composite's parts; until it succeeds the received format says nothing about this
    // drop.
    if (!GetData()) return wxDragNone;
    auto* both = static_cast<wxDataObjectComposite*>(GetDataObject());
    if (both->GetReceivedFormat() == wxDF_FILENAME) {
        const wxArrayString paths = m_files->GetFilenames();
        // After the drop has ended: Load's message box may follow.
        m_editor->CallAfter([this, paths] { DropFiles(paths); });
        // A copy even when def is a move, so the source is not told its file was moved away.
        return wxDragCopy;
    }
    return m_editor->DoDropText(x, y, m_text->GetText()) ? def : wxDragNone;
}

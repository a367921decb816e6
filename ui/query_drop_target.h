// The query editor's drop target: a file dropped on it loads as Load loads
// it; dropped text goes to the editor as its own drop target would put it.
#pragma once

#include <wx/dnd.h>

#include <functional>

class wxStyledTextCtrl;

class QueryDropTarget : public wxDropTarget {
  public:
    using LoadFile = std::function<void(const wxString& path)>;
    QueryDropTarget(wxStyledTextCtrl* editor, LoadFile load);

    // The files of a drop: the first is loaded (one editor, one query).
    void DropFiles(const wxArrayString& paths);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

  private:
    wxStyledTextCtrl* m_editor;
    LoadFile m_load;
    wxFileDataObject* m_files;
    wxTextDataObject* m_text;
};

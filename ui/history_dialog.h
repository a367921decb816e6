// The query history to choose a text from, newest first, narrowed to the
// texts holding what is typed above the list (SQL > "Query history..",
// Ctrl+R in the editor), as a shell's history search narrows.
#pragma once

#include <wx/dialog.h>

#include <cstddef>
#include <vector>

#include "workbench/query_history.h"

class wxListBox;
class wxTextCtrl;
class wxCommandEvent;

class HistoryDialog : public wxDialog {
  public:
    // `message` is the line above the search field.
    HistoryDialog(wxWindow* parent, const QueryHistory& history, const wxString& message);

    // The chosen entry as an index into the history's Entries(); -1 for none.
    int Chosen() const;

  private:
    void Fill();
    void OnSearch(wxCommandEvent& event);
    void OnChosen(wxCommandEvent& event);

    const QueryHistory& m_history;
    wxTextCtrl* m_search = nullptr;
    wxListBox* m_list = nullptr;
    // The entries the list shows, in its order.
    std::vector<std::size_t> m_shown;
};

// The result pane: the run's page, from which the stored result leaves the
// program. Ctrl+C and the context menu's "Copy" put the cells the selection
// covers (or, with none, the whole last result) on the clipboard as
// tab-separated text with its header row; the context menu also offers the
// CSV export, which the main window does (ID_EXPORT_CSV).
#pragma once

#include <wx/html/htmlwin.h>

#include <functional>

#include "query/result_export.h"

class ResultTable;

class ResultPane : public wxHtmlWindow {
  public:
    // `table` gives the last result, or null while a run writes it.
    ResultPane(wxWindow* parent, wxWindowID id, const wxSize& size, long style,
               std::function<const ResultTable*()> table);

    // The text Copy puts on the clipboard: the selected cells of the last
    // result's table, all of it when nothing is selected, the selection's
    // own text when it lies outside that table; empty while a run goes on.
    wxString TextToCopy();
    // Puts TextToCopy() on the clipboard; whether there was something to put.
    bool CopyResult();

  private:
    // The cells between the selection's ends, when both lie in the page's
    // last table and that table is the stored one; false otherwise.
    bool SelectedCells(const ResultTable& table, CellSpan& span) const;
    void OnContextMenu(wxContextMenuEvent& event);

    std::function<const ResultTable*()> m_table;
};

// The column names of a result table kept in sight while the table scrolls:
// once a table's header row has scrolled above the top of the result pane,
// and while rows of that table are still in view, a strip at the top of the
// pane draws that header row again, cell for cell where the page has it.
#pragma once

#include <wx/window.h>

#include <vector>

class wxHtmlWindow;
class wxHtmlCell;

class PinnedHeader : public wxWindow {
  public:
    // Made over `pane`, whose pages mark each table's header row with the
    // header colour (query/result_page).
    explicit PinnedHeader(wxHtmlWindow* pane);

    // The header row it shows now, as the page's y of that row; -1 when hidden.
    int ShownRow() const { return m_shown; }

  private:
    // One table's header row: its cells, where the row is and where the
    // table ends, in the page's coordinates.
    struct HeaderRow {
        std::vector<const wxHtmlCell*> cells;
        int top = 0;
        int height = 0;
        int tableBottom = 0;
    };

    void Follow();
    void ReadRows();
    void OnPaint(wxPaintEvent& event);

    wxHtmlWindow* m_pane;
    const wxHtmlCell* m_readFrom = nullptr;
    std::vector<HeaderRow> m_rows;
    int m_shown = -1;
    int m_viewX = 0;
    bool m_following = false;
};

#include "ui/pinned_header.h"

#include <wx/dcbuffer.h>
#include <wx/html/htmlwin.h>

#include <algorithm>

#include "ui/pane_focus.h"

namespace {

// The background of a header row on the result page.
const wxColour kHeaderColour(0xf0, 0xf0, 0xf0);

// Every cell of the page whose container has the header's background,
// grouped into rows by the table cell holding them.
void CollectHeaderCells(const wxHtmlCell* cell, std::vector<const wxHtmlCell*>& out) {
    for (; cell; cell = cell->GetNext()) {
        if (const auto* container = dynamic_cast<const wxHtmlContainerCell*>(cell)) {
            if (const_cast<wxHtmlContainerCell*>(container)->GetBackgroundColour() ==
                kHeaderColour) {
                out.push_back(cell);
                continue;
            }
        }
        CollectHeaderCells(cell->GetFirstChild(), out);
    }
}

}  // namespace

PinnedHeader::PinnedHeader(wxHtmlWindow* pane)
    : wxWindow(pane, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE), m_pane(pane) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    KeepFocusOnPane(m_pane);
    Hide();
    Bind(wxEVT_PAINT, &PinnedHeader::OnPaint, this);
    // The pane paints after every new page, scroll and resize: the strip
    // follows once the toolkit is done with it.
    m_pane->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        if (!m_following) {
            m_following = true;
            CallAfter(&PinnedHeader::Follow);
        }
    });
}

void PinnedHeader::ReadRows() {
    const wxHtmlCell* root = m_pane->GetInternalRepresentation();
    m_readFrom = root;
    m_rows.clear();
    if (!root) return;
    std::vector<const wxHtmlCell*> cells;
    CollectHeaderCells(root, cells);
    for (const wxHtmlCell* cell : cells) {
        const wxHtmlContainerCell* table = cell->GetParent();
        const int top = cell->GetAbsPos().y;
        if (m_rows.empty() || m_rows.back().top != top) {
            HeaderRow row;
            row.top = top;
            row.tableBottom = table ? table->GetAbsPos().y + table->GetHeight() : top;
            m_rows.push_back(row);
        }
        HeaderRow& row = m_rows.back();
        row.cells.push_back(cell);
        row.height = std::max(row.height, cell->GetHeight());
    }
}

void PinnedHeader::Follow() {
    m_following = false;
    if (m_pane->GetInternalRepresentation() != m_readFrom) ReadRows();
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    m_pane->GetScrollPixelsPerUnit(&unitX, &unitY);
    m_pane->GetViewStart(&startX, &startY);
    const int viewTop = startY * unitY;
    m_viewX = startX * unitX;
    // The table whose header row is above the view while its rows are in it.
    const HeaderRow* pinned = nullptr;
    for (const HeaderRow& row : m_rows) {
        if (row.top < viewTop && row.tableBottom > viewTop + row.height) pinned = &row;
    }
    const int shown = pinned ? pinned->top : -1;
    if (!pinned) {
        if (IsShown()) Hide();
        m_shown = -1;
        return;
    }
    const wxSize client = m_pane->GetClientSize();
    SetSize(0, 0, client.x, pinned->height);
    if (!IsShown()) Show();
    m_shown = shown;
    Refresh(false);
}

void PinnedHeader::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(m_pane->GetBackgroundColour()));
    dc.Clear();
    // A new page freed the cells read from the old one: nothing of them is
    // drawn, and the strip follows the new page.
    if (m_pane->GetInternalRepresentation() != m_readFrom) {
        if (!m_following) {
            m_following = true;
            CallAfter(&PinnedHeader::Follow);
        }
        return;
    }
    const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const HeaderRow& r) { return r.top == m_shown; });
    if (row == m_rows.end()) return;
    wxDefaultHtmlRenderingStyle style(this);
    wxHtmlRenderingInfo info;
    info.SetStyle(&style);
    dc.SetFont(m_pane->GetFont());
    for (const wxHtmlCell* cell : row->cells) {
        // A cell draws itself at its parent's origin plus its own place: the
        // origin is set so that it lands on the strip's top, scrolled as
        // the page is sideways.
        const wxPoint at = cell->GetAbsPos();
        const int x = at.x - cell->GetPosX() - m_viewX;
        const int y = -cell->GetPosY();
        const_cast<wxHtmlCell*>(cell)->Draw(dc, x, y, 0, row->height, info);
    }
}

#include "ui/result_pane.h"

#include <wx/clipbrd.h>
#include <wx/html/htmlcell.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <utility>

#include "query/result_page.h"
#include "query/result_table.h"
#include "ui/ids.h"
#include "ui/theme_pages.h"

namespace {

// The toolkit keeps its table cell's class to itself; its type's name is
// all that tells a table from the other containers.
bool IsTable(const wxHtmlCell* cell) {
    return cell && std::strstr(typeid(*cell).name(), "wxHtmlTableCell") != nullptr;
}

const wxHtmlCell* LastTable(const wxHtmlCell* cell) {
    const wxHtmlCell* last = nullptr;
    for (; cell; cell = cell->GetNext()) {
        if (IsTable(cell)) {
            last = cell;
        } else if (const wxHtmlCell* inner = LastTable(cell->GetFirstChild())) {
            last = inner;
        }
    }
    return last;
}

// The table's own child (one <td>) that holds `cell`, or null.
const wxHtmlCell* CellOfTable(const wxHtmlCell* table, const wxHtmlCell* cell) {
    for (; cell; cell = cell->GetParent()) {
        if (cell->GetParent() == table) return cell;
    }
    return nullptr;
}

struct Place {
    int pageRow = -1;
    int column = -1;
};

// The row of the page's table (header rows counted) and the column of
// `target`, one of the table's children, which come row by row.
Place PlaceInTable(const wxHtmlCell* table, const wxHtmlCell* target) {
    Place place;
    int row = -1, column = 0, rowTop = 0;
    for (const wxHtmlCell* cell = table->GetFirstChild(); cell; cell = cell->GetNext()) {
        if (row < 0 || cell->GetPosY() != rowTop) {
            ++row;
            column = 0;
            rowTop = cell->GetPosY();
        }
        if (cell == target) return {row, column};
        ++column;
    }
    return place;
}

// The stored row that page row `pageRow` shows: the table's one header row
// stands for the data row after it (`after`) or for the header itself.
int StoredRow(int pageRow, bool after) {
    if (pageRow == 0) return after ? 1 : 0;
    return pageRow;
}

}  // namespace

ResultPane::ResultPane(wxWindow* parent, wxWindowID id, const wxSize& size, long style,
                       std::function<const ResultTable*()> table)
    : wxHtmlWindow(parent, id, wxDefaultPosition, size, style), m_table(std::move(table)) {
    // The toolkit's pane copies its selection's text at Ctrl+C; the cells
    // go instead.
    Bind(wxEVT_TEXT_COPY, [this](wxClipboardTextEvent&) { CopyResult(); });
    Bind(wxEVT_CONTEXT_MENU, &ResultPane::OnContextMenu, this);
    ShowPagesInThemeColours(this, true);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyResult(); }, ID_COPY_RESULT);
}

bool ResultPane::SelectedCells(const ResultTable& table, CellSpan& span) const {
    const wxHtmlSelection* selection = m_selection;
    if (!selection || selection->IsEmpty() || table.m_columnCount <= 0) return false;
    const wxHtmlCell* page = GetInternalRepresentation();
    const wxHtmlCell* last = page ? LastTable(page->GetFirstChild()) : nullptr;
    if (!last) return false;
    const wxHtmlCell* from = CellOfTable(last, selection->GetFromCell());
    const wxHtmlCell* to = CellOfTable(last, selection->GetToCell());
    // An end outside the table counts when the table lies on its side of
    // it (in the page's order): from before the table, to after it.
    wxHtmlCell* tableStart = last->GetFirstTerminal();
    wxHtmlCell* tableEnd = last->GetLastTerminal();
    if (!tableStart || !tableEnd) return false;
    const bool fromBefore = from || selection->GetFromCell()->IsBefore(tableStart);
    const bool toAfter = to || tableEnd->IsBefore(const_cast<wxHtmlCell*>(selection->GetToCell()));
    if (!fromBefore || !toAfter) return false;
    Place first = from ? PlaceInTable(last, from) : Place{0, 0};
    Place end = to ? PlaceInTable(last, to) : Place{1 << 30, table.m_columnCount - 1};
    if (first.pageRow < 0 || end.pageRow < 0) return false;
    span.firstRow = StoredRow(first.pageRow, true);
    span.lastRow = StoredRow(end.pageRow, false);
    span.firstColumn = std::min(first.column, end.column);
    span.lastColumn = std::max(first.column, end.column);
    return true;
}

wxString ResultPane::TextToCopy() {
    const ResultTable* table = m_table ? m_table() : nullptr;
    if (!table) return wxString();
    CellSpan span;
    const bool selected = m_selection && !m_selection->IsEmpty();
    if (selected && !SelectedCells(*table, span)) return SelectionToText();
    const std::string text = TabSeparated(*table, span);
    return wxString::FromUTF8(text.data(), text.size());
}

bool ResultPane::CopyResult() {
    const wxString text = TextToCopy();
    if (text.empty()) return false;
    wxClipboardLocker clipboard;
    if (!clipboard) return false;
    wxTheClipboard->UsePrimarySelection(false);
    return wxTheClipboard->SetData(new wxTextDataObject(text));
}

void ResultPane::OnContextMenu(wxContextMenuEvent&) {
    wxMenu menu;
    menu.Append(ID_COPY_RESULT, wxGetTranslation("&Copy"));
    menu.Append(ID_EXPORT_CSV, wxGetTranslation(L"&Export result as CSV\u2026"));
    const bool haveResult = m_table && m_table() != nullptr;
    menu.Enable(ID_COPY_RESULT, haveResult);
    menu.Enable(ID_EXPORT_CSV, haveResult);
    PopupMenu(&menu);
}

#include "query/result_page.h"

std::string BuildErrorPage(const char* error) {
    std::string page = "<html><body bgcolor=#c0c0c0><font color=red>";
    if (error) AppendEscaped(page, error, false);
    page += "</font></body></html>";
    return page;
}

bool IsNumericCell(const std::string& text) {
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || ch == '-')) return false;
    }
    return true;
}

std::string BuildTablePage(const ResultTable& table) {
    std::string page = "<html><body bgcolor=#c0c0c0><table border=0 cellpadding=0 cellspacing=2>";
    page.reserve(64 * (table.m_rowCount + 1) * (table.m_columnCount + 1));
    for (int r = 0; r < table.m_rowCount; ++r) {
        if (r == 0) {
            page += "<tr bgcolor=#f0f0f0>";
        } else {
            // Data rows come in bands of two, starting dark.
            page += ((r + 1) & 2) ? "<tr bgcolor=#b0b0b0>" : "<tr bgcolor=#d0d0d0>";
        }
        for (int c = 0; c < table.m_columnCount; ++c) {
            const std::string& cell = table.Cell(r, c);
            if (r == 0) {
                // Header cells are stored raw, so they are escaped here.
                page += "<td align=center><b>";
                AppendEscaped(page, cell.c_str(), false);
                page += "</b></td>";
            } else {
                page += IsNumericCell(cell) ? "<td align=right>" : "<td>";
                page += cell;
                page += "</td>";
            }
        }
        page += "</tr>";
    }
    page += "</table><br clear=all>";
    page += table.m_notice;
    page += "</body></html>";
    return page;
}

#include "query/result_table.h"

#include <new>

ResultTable::ResultTable() : m_cells(kMaxRows * kMaxColumns) {}

void ResultTable::Clear() {
    m_columnCount = 0;
    m_rowCount = 0;
    m_notice.clear();
    for (std::string& cell : m_cells) {
        // A cell that held a large value gives its memory back, so that one
        // such result does not keep it for the life of the window.
        if (cell.capacity() > kKeptCellCapacity) {
            std::string().swap(cell);
        } else {
            cell.clear();
        }
    }
}

void ResultTable::ResetCounts() {
    m_rowCount = 0;
    m_columnCount = 0;
}

void AppendEscaped(std::string& out, const char* text, bool lineFeedsAsBreaks) {
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\n':
                if (lineFeedsAsBreaks) {
                    out += "<br>";
                    break;
                }
                [[fallthrough]];
            default:
                out += *p;
        }
    }
}

std::string EscapeHtml(const char* text) {
    std::string out;
    AppendEscaped(out, text, false);
    return out;
}

namespace {

void StoreValue(std::string& cell, const char* value) {
    if (value == nullptr) {
        cell = ResultTable::kNullMarkup;
        return;
    }
    cell.clear();
    AppendEscaped(cell, value, true);
}

}  // namespace

int ResultTable::CollectRow(void* context, int columnCount, char** values, char** names) {
    // With "PRAGMA empty_result_callbacks" the engine reports an empty result
    // by a call without values: that is no row.
    if (values == nullptr) return 0;
    try {
        return StoreRow(*static_cast<ResultTable*>(context), columnCount, values, names);
    } catch (const std::bad_alloc&) {
        // No exception may cross the engine: stop the statement instead. The
        // row that did not fit is not counted.
        return 1;
    }
}

int ResultTable::StoreRow(ResultTable& table, int columnCount, char** values, char** names) {
    const int stored = columnCount > kMaxColumns ? kMaxColumns : columnCount;
    if (table.m_rowCount == 0) {
        if (columnCount > kMaxColumns) table.m_notice = kTooWideNotice;
        table.m_columnCount = stored;
        // Column names stay exactly as the engine gives them: the chapter
        // checks compare them; the page escapes them when it shows them.
        for (int c = 0; c < stored; ++c) table.Cell(0, c) = names[c] ? names[c] : "";
        table.m_rowCount = 1;
    }
    for (int c = 0; c < stored; ++c) StoreValue(table.Cell(table.m_rowCount, c), values[c]);
    ++table.m_rowCount;
    if (table.m_rowCount == kMaxRows) {
        table.m_notice += kTooLargeNotice;
        return 1;
    }
    return 0;
}

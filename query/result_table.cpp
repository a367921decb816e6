#include "query/result_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "query/translated.h"

ResultTable::ResultTable() : m_cells(kMaxRows * kMaxColumns) {}

namespace {

// A cell that held a large value gives its memory back, so that one such
// result does not keep it for the life of the window.
void EmptyCell(std::string& cell, std::size_t keptCapacity) {
    if (cell.capacity() > keptCapacity) {
        std::string().swap(cell);
    } else {
        cell.clear();
    }
}

}  // namespace

void ResultTable::Clear() {
    m_columnCount = 0;
    m_rowCount = 0;
    m_notice.clear();
    m_storedBytes = 0;
    m_cutValues = 0;
    for (std::string& cell : m_cells) EmptyCell(cell, kKeptCellCapacity);
}

void ResultTable::ClearUsed() {
    for (int r = 0; r < m_rowCount; ++r) {
        for (int c = 0; c < m_columnCount; ++c) EmptyCell(Cell(r, c), kKeptCellCapacity);
    }
    m_columnCount = 0;
    m_rowCount = 0;
    m_notice.clear();
    m_storedBytes = 0;
    m_cutValues = 0;
}

void ResultTable::ResetCounts() {
    m_rowCount = 0;
    m_columnCount = 0;
    m_storedBytes = 0;
    m_cutValues = 0;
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

bool AppendEscapedBounded(std::string& out, const char* text, bool lineFeedsAsBreaks,
                          std::size_t limit) {
    const std::size_t start = out.size();
    const char* p = text;
    for (; *p; ++p) {
        const char* piece = nullptr;
        switch (*p) {
            case '&':
                piece = "&amp;";
                break;
            case '<':
                piece = "&lt;";
                break;
            case '>':
                piece = "&gt;";
                break;
            case '\n':
                if (lineFeedsAsBreaks) piece = "<br>";
                break;
            default:
                break;
        }
        const std::size_t length = piece ? std::strlen(piece) : 1;
        if (out.size() - start + length > limit) break;
        if (piece) {
            out += piece;
        } else {
            out += *p;
        }
    }
    if (*p == '\0') return false;
    // Not inside a character: a UTF-8 continuation byte where the text was
    // cut means the bytes before it that began its character go too.
    if ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) {
        for (int i = 0; i < 3 && out.size() > start; ++i) {
            const auto byte = static_cast<unsigned char>(out.back());
            if ((byte & 0x80) == 0) break;
            out.pop_back();
            if ((byte & 0xC0) != 0x80) break;
        }
    }
    return true;
}

std::string EscapeHtml(const char* text) {
    std::string out;
    AppendEscaped(out, text, false);
    return out;
}

namespace {

void StoreValue(ResultTable& table, std::string& cell, const char* value) {
    if (value == nullptr) {
        cell = ResultTable::kNullMarkup;
        return;
    }
    cell.clear();
    const std::size_t left = table.m_storedBytes < ResultTable::kMaxStoredBytes
                                 ? ResultTable::kMaxStoredBytes - table.m_storedBytes
                                 : 0;
    const std::size_t limit =
        std::max(ResultTable::kAlwaysWholeBytes, std::min(ResultTable::kMaxStoredCellBytes, left));
    // An escape is at most five bytes for one: a value that short is stored
    // whole without counting as it goes.
    const std::size_t length = std::strlen(value);
    if (length <= limit / 5) {
        AppendEscaped(cell, value, true);
    } else {
        cell.reserve(std::min(length, limit));
        if (AppendEscapedBounded(cell, value, true, limit)) ++table.m_cutValues;
    }
    table.m_storedBytes += cell.size();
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
        if (columnCount > kMaxColumns) table.m_notice = Tr(kTooWideNotice);
        table.m_columnCount = stored;
        // Column names stay exactly as the engine gives them: the chapter
        // checks compare them; the page escapes them when it shows them.
        for (int c = 0; c < stored; ++c) table.Cell(0, c) = names[c] ? names[c] : "";
        table.m_rowCount = 1;
    }
    for (int c = 0; c < stored; ++c) StoreValue(table, table.Cell(table.m_rowCount, c), values[c]);
    ++table.m_rowCount;
    if (table.m_rowCount == kMaxRows) {
        table.m_notice += Tr(kTooLargeNotice);
        return 1;
    }
    return 0;
}

/*
 * Turns a stored result table back into plain delimited text. Both public writers pass through one
 * routine that clips the span, writes the header and then the data rows. Each data cell is first
 * unescaped, then repaired to valid UTF-8, then quoted if needed. The table is only read, so
 * values cut while it was filled stay cut, and a separate text tells of them.
 */
#include "query/result_export.h"

#include <algorithm>
#include <cstring>

#include "query/result_page.h"

namespace {

// The table's own escapes (result_table.cpp) and what they stand for.
const struct {
    const char* stored;
    char value;
} kEscapes[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"<br>", '\n'}};

enum class Quoting { kTabs, kCommas };

bool NeedsQuotes(const std::string& value, Quoting quoting) {
    const char* special = quoting == Quoting::kTabs ? "\t\r\n\"" : ",\r\n\"";
    return value.find_first_of(special) != std::string::npos;
}

// Takes its own copy because the repair works in place. For example, a"b comes out as "a""b".
void AppendField(std::string& out, std::string value, Quoting quoting) {
    MakeValidUtf8(value);
    if (!NeedsQuotes(value, quoting)) {
        out += value;
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string Write(const ResultTable& table, const CellSpan& span, Quoting quoting) {
    std::string out;
    if (table.m_columnCount <= 0 || table.m_rowCount <= 0) return out;
    const int firstColumn = std::max(0, span.firstColumn);
    const int lastColumn = std::min(table.m_columnCount - 1, span.lastColumn);
    // Row 0 is the header, which is written separately; starting at 1 or later keeps it from
    // appearing twice.
    const int firstRow = std::max(1, span.firstRow);
    const int lastRow = std::min(table.m_rowCount - 1, span.lastRow);
    if (firstColumn > lastColumn) return out;
    const char separator = quoting == Quoting::kTabs ? '\t' : ',';
    const char* lineEnd = quoting == Quoting::kTabs ? "\n" : "\r\n";
    const auto appendRow = [&](int row) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn) out += separator;
            // The header row holds the names as the engine gave them.
            AppendField(out, row == 0 ? table.Cell(0, c) : StoredValue(table.Cell(row, c)),
                        quoting);
        }
        out += lineEnd;
    };
    appendRow(0);
    // When the clipped rows are empty, the output is the header line alone.
    for (int r = firstRow; r <= lastRow; ++r) appendRow(r);
    return out;
}

}  // namespace

std::string StoredValue(const std::string& stored, bool* isNull) {
    // A text value that spells this markup was escaped when stored, so it cannot be mistaken for
    // NULL.
    const bool null = stored == ResultTable::kNullMarkup;
    if (isNull) *isNull = null;
    if (null) return std::string();
    std::string value;
    value.reserve(stored.size());
    // One pass, never rescanning what it produced: "&amp;lt;" gives "&lt;", not "<".
    for (std::size_t at = 0; at < stored.size();) {
        bool undone = false;
        if (stored[at] == '&' || stored[at] == '<') {
            for (const auto& escape : kEscapes) {
                const std::size_t length = std::strlen(escape.stored);
                if (stored.compare(at, length, escape.stored) == 0) {
                    value += escape.value;
                    at += length;
                    undone = true;
                    break;
                }
            }
        }
        if (!undone) value += stored[at++];
    }
    return value;
}

std::string TabSeparated(const ResultTable& table, const CellSpan& span) {
    return Write(table, span, Quoting::kTabs);
}

std::string CommaSeparated(const ResultTable& table) {
    return Write(table, CellSpan(), Quoting::kCommas);
}

std::string ExportShortfall(const ResultTable& table) {
    std::string said;
    // Cut values are only counted in the table, while m_notice tells of dropped rows or columns,
    // so both are needed.
    if (table.m_cutValues > 0) said += CutValuesNotice(table.m_cutValues);
    if (!table.m_notice.empty()) {
        if (!said.empty()) said += "\n";
        said += table.m_notice;
    }
    return said;
}

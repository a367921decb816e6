// The stored result as text for other programs: tab-separated cells for the
// clipboard, CSV (RFC 4180) for a file. Both read the stored table, never the
// page, so values come out as the engine gave them, up to the table's bounds.
#pragma once

#include <string>

#include "query/result_table.h"

// The value a stored cell holds, with the table's escapes and line breaks
// undone; `isNull` (when given) tells a NULL, whose text is empty.
std::string StoredValue(const std::string& stored, bool* isNull = nullptr);

// The data rows `firstRow` to `lastRow` (1 is the first data row) and the
// columns `firstColumn` to `lastColumn` (0 is the first); the default span is
// the whole table. A span is clipped to the table.
struct CellSpan {
    int firstRow = 1;
    int lastRow = ResultTable::kMaxRows;
    int firstColumn = 0;
    int lastColumn = ResultTable::kMaxColumns;
};

// 1. The header row, then one line per row, cells separated by tabs, each
//    line ended by a line feed; nothing at all for a table without columns.
// 2. A value holding a tab, a line break or a double quote is quoted as in
//    CSV, which is how spreadsheets read such a cell back when it is pasted.
// 3. NULL is an empty field; bytes that are not UTF-8 become U+FFFD.
std::string TabSeparated(const ResultTable& table, const CellSpan& span = CellSpan());

// 1. RFC 4180: the header row, then the rows, fields separated by commas and
//    lines ended by CR LF; a field holding a comma, a quote, CR or LF is
//    quoted, its quotes doubled.
// 2. UTF-8 (bytes that are not become U+FFFD); NULL is an empty field.
// 3. Empty text for a table without columns.
std::string CommaSeparated(const ResultTable& table);

// What an export leaves out, for the learner to be told: the values cut to
// the table's bound on a value, and the rows or columns the table could not
// hold. Empty when nothing was left out.
std::string ExportShortfall(const ResultTable& table);

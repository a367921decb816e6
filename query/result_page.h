// HTML pages of the result pane.
#pragma once

#include <string>

#include "query/result_table.h"

inline constexpr const char* kNoRowsPage =
    "<html><body bgcolor=#c0c0c0>Query ok - no rows returned</body></html>";

// The engine's error text in red; `error` may be null.
std::string BuildErrorPage(const char* error);
// The stored rows as a banded table, followed by the table's notice.
std::string BuildTablePage(const ResultTable& table);
// True when every character is a decimal digit or '-' (so the empty text is).
bool IsNumericCell(const std::string& text);

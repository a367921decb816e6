// HTML pages of the result pane. Every page is valid UTF-8, whatever bytes
// the cells hold, because the window converts it as UTF-8.
#pragma once

#include <cstddef>
#include <string>

#include "query/result_table.h"
#include "query/translated.h"

// The line of a run whose statements returned no rows.
inline constexpr const char* kNoRowsLine = TrMark("Query ok - no rows returned");
// Under the truncation notice, when the row limit left statements unrun.
inline constexpr const char* kStatementsSkippedNotice =
    TrMark("The statements after this result were not run.");
// Under the engine's text when the learner stopped the query.
inline constexpr const char* kStoppedNotice = TrMark("The query was stopped with Esc.");

// A data cell shows at most this many bytes of its text, then kValueCutNote
// (in red, after "... ");
// the stored cell keeps the whole value.
inline constexpr std::size_t kMaxShownCellBytes = 4000;
inline constexpr const char* kValueCutNote = TrMark("[value cut]");
// A page shows at most this many bytes of cell text: the pane lays pages out
// at a few megabytes a second, with the window held meanwhile. The rows past
// it are left out and the page says how many it shows; the stored table keeps
// them all.
inline constexpr std::size_t kMaxShownPageBytes = 1000000;
// "Only the first 250 rows are shown: the others hold too much text for one page."
std::string RowsLeftOutNotice(int rowsShown);
// Each table has one header row, in the header colour: the result pane
// keeps it in sight while the table scrolls (ui/pinned_header).
inline constexpr const char* kHeaderRowStart = "<tr bgcolor=#f0f0f0>";
// "2 values were kept only in part: a result keeps at most 65536 bytes of a
// value." (`count` > 0)
std::string CutValuesNotice(int count);

// The pane after File > Radical operations made a new galaxy of `stars`
// stars: the page of the last run spoke of the galaxy before it.
std::string RegeneratedPage(int stars);

// The engine's error text in red; `error` may be null.
std::string BuildErrorPage(const char* error);
// The stored rows as a banded table, followed by the table's notice and, when
// `statementsSkipped`, kStatementsSkippedNotice.
std::string BuildTablePage(const ResultTable& table, bool statementsSkipped = false);
// Appends the banded table of `table` and the notices under it (the table's,
// rows left out, values cut). `shownBytes` is the cell text the page shows
// so far, against kMaxShownPageBytes; every table shows at least one row.
void AppendTable(std::string& page, const ResultTable& table, std::size_t& shownBytes);
// The page's opening and closing tags.
inline constexpr const char* kPageStart = "<html><body bgcolor=#c0c0c0>";
inline constexpr const char* kPageEnd = "</body></html>";
// `statement` escaped, in a fixed font, with the token at byte `offset`
// marked (at its end: the end marked); -1 marks nothing. A long statement
// shows only the part around the mark.
std::string MarkedStatement(const std::string& statement, int offset);
// True when every character is a decimal digit or '-' (so the empty text is).
bool IsNumericCell(const std::string& text);

// Replaces every byte sequence of `text` that is not UTF-8 (a stray byte, a
// cut or overlong sequence, a surrogate, a code point beyond U+10FFFF) by
// U+FFFD, one for each maximal part of a sequence; valid text is unchanged.
void MakeValidUtf8(std::string& text);

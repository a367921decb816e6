// The rows of one SQL execution, held as text in a fixed grid.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "query/translated.h"

class ResultTable {
  public:
    static constexpr int kMaxColumns = 32;
    // The header row plus 1000 data rows.
    static constexpr int kMaxRows = 1001;
    static constexpr const char* kNullMarkup = "<font color=red>NULL</font>";
    static constexpr const char* kTooWideNotice = TrMark("Dataset too wide. Columns truncated. ");
    static constexpr const char* kTooLargeNotice = TrMark("Dataset too large. Results truncated.");
    // What one fill stores is bounded: a value keeps at most its first 64 KB
    // (the page shows 4000 bytes of it), and once 16 MB are stored a value
    // keeps what is left of them. Values of up to 1024 bytes, every number
    // and name, are always stored whole; a fill thus holds at most
    // 16 MB + 32032 x 1 KB. Bytes are counted as stored, escaped.
    static constexpr std::size_t kMaxStoredCellBytes = 65536;
    static constexpr std::size_t kMaxStoredBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kAlwaysWholeBytes = 1024;

    ResultTable();

    // Empties counts, notice and every cell.
    void Clear();
    // Empties the counts only; cells and notice keep their texts.
    void ResetCounts();
    // Empties counts, notice and the cells inside the counts: all of Clear
    // for a table whose other cells are empty.
    void ClearUsed();

    // Row callback for sqlite3_exec; `table` is the ResultTable to fill.
    // Returns 1 to stop at the row limit, and also when a value cannot be
    // stored for want of memory: a stop before the table is full is that.
    // A call without values (an empty result) stores nothing.
    static int CollectRow(void* table, int columnCount, char** values, char** names);

    const std::string& Cell(int row, int column) const {
        return m_cells[row * kMaxColumns + column];
    }
    std::string& Cell(int row, int column) { return m_cells[row * kMaxColumns + column]; }

    int m_rowCount = 0;
    int m_columnCount = 0;
    // Row-major, allocated once with the table and never resized.
    std::vector<std::string> m_cells;
    std::string m_notice;
    // Bytes stored since the counts were last emptied, and the values of
    // them that were cut to fit the bounds above.
    std::size_t m_storedBytes = 0;
    int m_cutValues = 0;

  private:
    // Cells holding more than this give their memory back when cleared.
    static constexpr std::size_t kKeptCellCapacity = 4096;
    static int StoreRow(ResultTable& table, int columnCount, char** values, char** names);
};

// Appends `text` with '&', '<' and '>' escaped, so that engine text shows as
// text in a page; line feeds optionally become line breaks.
void AppendEscaped(std::string& out, const char* text, bool lineFeedsAsBreaks);
// The same, but `out` grows by at most `limit` bytes, ended before an escape
// or a character that would not fit whole; returns whether it was cut.
bool AppendEscapedBounded(std::string& out, const char* text, bool lineFeedsAsBreaks,
                          std::size_t limit);
std::string EscapeHtml(const char* text);

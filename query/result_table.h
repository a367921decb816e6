// The rows of one SQL execution, held as text in a fixed grid.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ResultTable {
  public:
    static constexpr int kMaxColumns = 32;
    // The header row plus 1000 data rows.
    static constexpr int kMaxRows = 1001;
    static constexpr const char* kNullMarkup = "<font color=red>NULL</font>";
    static constexpr const char* kTooWideNotice = "Dataset too wide. Columns truncated. ";
    static constexpr const char* kTooLargeNotice = "Dataset too large. Results truncated.";

    ResultTable();

    // Empties counts, notice and every cell.
    void Clear();
    // Empties the counts only; cells and notice keep their texts.
    void ResetCounts();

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

  private:
    // Cells holding more than this give their memory back when cleared.
    static constexpr std::size_t kKeptCellCapacity = 4096;
    static int StoreRow(ResultTable& table, int columnCount, char** values, char** names);
};

// Appends `text` with '&', '<' and '>' escaped, so that engine text shows as
// text in a page; line feeds optionally become line breaks.
void AppendEscaped(std::string& out, const char* text, bool lineFeedsAsBreaks);
std::string EscapeHtml(const char* text);

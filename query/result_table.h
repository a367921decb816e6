// The rows of one SQL execution, held as text in a fixed grid.
#pragma once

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
};

// Appends `text` with '&', '<' and '>' escaped, so that engine text shows as
// text in a page; line feeds optionally become line breaks.
void AppendEscaped(std::string& out, const char* text, bool lineFeedsAsBreaks);
std::string EscapeHtml(const char* text);

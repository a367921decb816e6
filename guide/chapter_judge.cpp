/*
 * Compares what the learner made with what the task wants, in two ways. The ChapterJudge checks
 * build SQL text around a set of stars and read one count back, while UserHasRowsOf and RowsNote
 * compare sorted rows in memory. Checks run through ChapterJudge share m_check, so one replaces
 * what the last left there. The SQL pieces are spliced in as they stand, so a set must be a bare
 * SELECT of starid without a closing semicolon.
 */
#include "guide/chapter_judge.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "guide/column_readers.h"
#include "query/translated.h"

namespace {

// Read from the main schema: a TEMP table vanishes when the program ends,
// and the galaxy is what orbitra.db holds.
constexpr const char* kStarsInDatabase = "SELECT COUNT(*) FROM main.stars";

// What a page shows of a difference of rows: the first few, each cell cut.
constexpr size_t kShownRows = 3;
constexpr size_t kShownCellBytes = 60;

// Folds only `text`, so `expected` must be in lower case already: "StarID" matches "starid", but
// nothing matches "StarID".
bool EqualsIgnoringAsciiCase(const std::string& text, const char* expected) {
    size_t i = 0;
    for (; i < text.size() && expected[i]; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return i == text.size() && expected[i] == '\0';
}

}  // namespace

std::string RowText(const std::string& row) {
    // The cells are stored escaped for the page already.
    std::string text;
    size_t from = 0;
    // A separator ends each cell, the last one too: "1\x1f2\x1f" becomes (1, 2).
    for (size_t end = row.find('\x1f'); end != std::string::npos;
         from = end + 1, end = row.find('\x1f', from)) {
        std::string cell = row.substr(from, end - from);
        if (cell.size() > kShownCellBytes) {
            // Steps back to the start of a UTF-8 character: when one fills bytes 59 and 60, the
            // cut falls at 59 and leaves it out whole.
            size_t cut = kShownCellBytes;
            while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80) --cut;
            cell = cell.substr(0, cut) + "..";
        }
        text += (from == 0 ? "" : ", ") + cell;
    }
    return "<tt>(" + text + ")</tt>";
}

std::string RowsNote(const std::vector<std::string>& wanted, const std::vector<std::string>& given,
                     std::vector<std::string>* missing, std::vector<std::string>* extra) {
    std::vector<std::string> gone;
    std::vector<std::string> added;
    // Both lists must be sorted alike. Duplicates count: a row wanted twice and given once is
    // missing once.
    std::set_difference(wanted.begin(), wanted.end(), given.begin(), given.end(),
                        std::back_inserter(gone));
    std::set_difference(given.begin(), given.end(), wanted.begin(), wanted.end(),
                        std::back_inserter(added));
    // The header takes one of the table's rows, so a result this long may have been cut.
    const size_t kept = ResultTable::kMaxRows - 1;
    std::string note =
        "<p><b>" + std::string(Tr("I compared")) + "</b>: " +
        (given.size() >= kept
             ? Said(Tr("the task wants %zu row(s); your result has %zu (or more: the pane keeps "
                       "%zu)."),
                    wanted.size(), given.size(), kept)
             : Said(Tr("the task wants %zu row(s); your result has %zu."), wanted.size(),
                    given.size()));
    const auto list = [&note](const char* what, const std::vector<std::string>& rows) {
        if (rows.empty()) return;
        note += std::string("<br>") + Tr(what) + " (" + std::to_string(rows.size()) + "): ";
        for (size_t i = 0; i < rows.size() && i < kShownRows; ++i) {
            note += (i == 0 ? "" : " ") + RowText(rows[i]);
        }
        if (rows.size() > kShownRows) note += " ..";
    };
    list(TrMark("Missing"), gone);
    list(TrMark("Not asked for"), added);
    note += "</p>";
    // Moved only now, since the note above still reads both lists.
    if (missing != nullptr) *missing = std::move(gone);
    if (extra != nullptr) *extra = std::move(added);
    return note;
}

bool HeaderIs(const ResultTable& table, std::initializer_list<const char*> names) {
    int c = 0;
    for (const char* name : names) {
        if (!EqualsIgnoringAsciiCase(table.Cell(0, c++), name)) return false;
    }
    return true;
}

int ChapterJudge::StarsInDatabase() { return CheckCount(m_runCheck, m_check, kStarsInDatabase); }

bool ChapterJudge::UserHasRowsOf(const char* sql) {
    Check(sql);
    // Every answer of these chapters has rows; none fills the table.
    if (m_check.m_rowCount < 2 || m_check.m_rowCount == ResultTable::kMaxRows) return false;
    // SortedRows is compared whole, so row order is ignored but a repeated row still counts.
    if (m_user.m_columnCount != m_check.m_columnCount) return false;
    return SortedRows(m_user) == SortedRows(m_check);
}

int ChapterJudge::HighlightedOutside(const char* set) {
    // The join drops highlights of stars that do not exist.
    return Count(std::string("SELECT COUNT(*) FROM main.hilight h JOIN main.stars s ON s.starid = "
                             "h.starid WHERE h.starid NOT IN (") +
                 set + ")");
}

int ChapterJudge::MissingFromHighlights(const char* set) {
    // Without the NULL filter, one NULL highlight would make NOT IN true for no star, and the
    // count would be 0.
    return Count(std::string("SELECT COUNT(*) FROM (") + set +
                 ") WHERE starid NOT IN (SELECT starid FROM main.hilight WHERE starid IS NOT "
                 "NULL)");
}

// Adds both directions: rows 1, 2, 9 and NULL against the set 1, 2, 3 give 2 + 1 = 3. Repeats of a
// star in the set add nothing, hence EachStarOnce.
int ChapterJudge::Difference(const std::string& table, const char* set) {
    return Count("SELECT (SELECT COUNT(*) FROM " + table + " WHERE starid IS NULL OR starid " +
                 "NOT IN (" + set + ")) + (SELECT COUNT(*) FROM (" + set +
                 ") WHERE starid NOT IN (SELECT starid FROM " + table +
                 " WHERE starid IS NOT NULL))");
}

// A NULL starid counts on the left only and gives false; an empty table gives true.
bool ChapterJudge::EachStarOnce(const std::string& table) {
    return Count("SELECT COUNT(*) = COUNT(DISTINCT starid) FROM " + table) == 1;
}

// `name` must be in lower case, as only the stored name is folded.
int ChapterJudge::Exists(const char* type, const char* name) {
    return Count(std::string("SELECT COUNT(*) FROM main.sqlite_master WHERE type = '") + type +
                 "' AND lower(name) = '" + name + "'");
}

// `names` is a list of quoted lower-case SQL strings; a table that does not exist gives 0.
int ChapterJudge::ColumnsNamed(const char* table, const char* names) {
    return Count(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table +
                 "', 'main') WHERE lower(name) IN (" + names + ")");
}

// If no star is bright enough, an empty table passes too; HasTheBrightestStars tells that case
// apart.
bool ChapterJudge::HoldsTheBrightestStars() {
    return Difference("main.expedition", kBrightestStars) == 0 && EachStarOnce("main.expedition");
}

bool ChapterJudge::HasTheBrightestStars() {
    return Count(std::string("SELECT COUNT(*) FROM (") + kBrightestStars + ")") > 0;
}

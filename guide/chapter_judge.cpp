#include "guide/chapter_judge.h"

#include <string>

#include "guide/column_readers.h"

namespace {

// Read from the main schema: a TEMP table vanishes when the program ends,
// and the galaxy is what orbitra.db holds.
constexpr const char* kStarsInDatabase = "SELECT COUNT(*) FROM main.stars";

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
    if (m_user.m_columnCount != m_check.m_columnCount) return false;
    return SortedRows(m_user) == SortedRows(m_check);
}

int ChapterJudge::HighlightedOutside(const char* set) {
    return Count(std::string("SELECT COUNT(*) FROM main.hilight h JOIN main.stars s ON s.starid = "
                             "h.starid WHERE h.starid NOT IN (") +
                 set + ")");
}

int ChapterJudge::MissingFromHighlights(const char* set) {
    return Count(std::string("SELECT COUNT(*) FROM (") + set +
                 ") WHERE starid NOT IN (SELECT starid FROM main.hilight WHERE starid IS NOT "
                 "NULL)");
}

int ChapterJudge::Difference(const std::string& table, const char* set) {
    return Count("SELECT (SELECT COUNT(*) FROM " + table + " WHERE starid IS NULL OR starid " +
                 "NOT IN (" + set + ")) + (SELECT COUNT(*) FROM (" + set +
                 ") WHERE starid NOT IN (SELECT starid FROM " + table +
                 " WHERE starid IS NOT NULL))");
}

bool ChapterJudge::EachStarOnce(const std::string& table) {
    return Count("SELECT COUNT(*) = COUNT(DISTINCT starid) FROM " + table) == 1;
}

int ChapterJudge::Exists(const char* type, const char* name) {
    return Count(std::string("SELECT COUNT(*) FROM main.sqlite_master WHERE type = '") + type +
                 "' AND lower(name) = '" + name + "'");
}

int ChapterJudge::ColumnsNamed(const char* table, const char* names) {
    return Count(std::string("SELECT COUNT(*) FROM pragma_table_info('") + table +
                 "', 'main') WHERE lower(name) IN (" + names + ")");
}

bool ChapterJudge::HoldsTheBrightestStars() {
    return Difference("main.expedition", kBrightestStars) == 0 && EachStarOnce("main.expedition");
}

bool ChapterJudge::HasTheBrightestStars() {
    return Count(std::string("SELECT COUNT(*) FROM (") + kBrightestStars + ")") > 0;
}

// Chapter 4. WHERE and ORDER BY: the stars with starid up to 100 and x not negative, by y.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "query/translated.h"

namespace {

// Every star that chapter 4's task lists.
constexpr const char* kChapter4Stars =
    "SELECT starid, x, y, z FROM main.stars WHERE starid <= 100 AND x >= 0";

// The cell `column` of a row as SortedRows holds it, read as a number.
double RowNumber(const std::string& row, int column) {
    size_t from = 0;
    for (int c = 0; c < column && from != std::string::npos; ++c) {
        from = row.find('\x1f', from);
        if (from != std::string::npos) ++from;
    }
    return from == std::string::npos ? 0.0 : std::atof(row.c_str() + from);
}

// The one mistake that the missing stars show, where they show one: every
// one of them at x = 0, or star 100 alone (and not at x = 0). Star 100
// alone at x = 0 may be either, and gets no hint.
std::string MissingHint(const std::vector<std::string>& missing) {
    if (missing.empty()) return "";
    const bool star100Alone = missing.size() == 1 && RowNumber(missing[0], 0) == 100.0;
    const bool allAtZero =
        !star100Alone && std::all_of(missing.begin(), missing.end(), [](const std::string& row) {
            return RowNumber(row, 1) == 0.0;
        });
    if (allAtZero) {
        return "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
               Said(Tr("every missing star lies at x = 0. Not negative is %s: %s leaves them out."),
                    "<tt>x &gt;= 0</tt>", "<tt>x &gt; 0</tt>") +
               "</p>";
    }
    if (star100Alone && RowNumber(missing[0], 1) != 0.0) {
        return "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
               Said(Tr("star 100 is missing. At most 100 is %s: %s leaves it out."),
                    "<tt>starid &lt;= 100</tt>", "<tt>&lt; 100</tt>") +
               "</p>";
    }
    return "";
}

class Chapter04 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // The rows must be exactly the stars the task defines on the galaxy as
    // it is now, each once, sorted by y.
    Verdict WhereOrderBy() {
        if (m_user.m_columnCount != 4 || !HeaderIs(m_user, {"starid", "x", "y", "z"})) {
            // A result without rows names no columns, so it lands here too.
            return Fail(kGuru04WrongColumns);
        }
        if (NoStars()) return Fail(kGuru04NoStars);
        Check(kChapter4Stars);
        const std::vector<std::string> wanted = SortedRows(m_check);
        const std::vector<std::string> given = SortedRows(m_user);
        std::vector<std::string> missing;
        const std::string note = RowsNote(wanted, given, &missing);
        if (ColumnMin(m_user, 1) < 0.0f) return Fail(kGuru04No2, note);
        if (ColumnMax(m_user, 0) > 100.0f) return Fail(kGuru04No3, note);
        if (!std::includes(wanted.begin(), wanted.end(), given.begin(), given.end())) {
            return Fail(kGuru04No5, note);
        }
        if (given.size() != wanted.size()) return Fail(kGuru04No1, note + MissingHint(missing));
        if (ColumnAscending(m_user, 2)) return Pass(kGuru04Ok);
        return Fail(kGuru04No4);
    }
};

}  // namespace

Verdict JudgeWhereOrderBy(const JudgeInput& input) { return Chapter04(input).WhereOrderBy(); }

// Chapter 4. WHERE and ORDER BY: the stars with starid up to 100 and x not negative, by y.
#include <algorithm>
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"

namespace {

// Every star that chapter 4's task lists.
constexpr const char* kChapter4Stars =
    "SELECT starid, x, y, z FROM main.stars WHERE starid <= 100 AND x >= 0";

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
        if (ColumnMin(m_user, 1) < 0.0f) return Fail(kGuru04No2);
        if (ColumnMax(m_user, 0) > 100.0f) return Fail(kGuru04No3);
        Check(kChapter4Stars);
        const std::vector<std::string> wanted = SortedRows(m_check);
        const std::vector<std::string> given = SortedRows(m_user);
        if (!std::includes(wanted.begin(), wanted.end(), given.begin(), given.end())) {
            return Fail(kGuru04No5);
        }
        if (given.size() != wanted.size()) return Fail(kGuru04No1);
        if (ColumnAscending(m_user, 2)) return Pass(kGuru04Ok);
        return Fail(kGuru04No4);
    }
};

}  // namespace

Verdict JudgeWhereOrderBy(const JudgeInput& input) { return Chapter04(input).WhereOrderBy(); }

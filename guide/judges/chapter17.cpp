// Chapter 17. GROUP BY .. HAVING: the classes with more than 1800 stars.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

// GroupBy also wraps this query in a subselect to count its rows, so it must stay one SELECT with
// no semicolon at its end.
constexpr const char* kPopularClasses =
    "SELECT class, COUNT(*) FROM main.stars GROUP BY class HAVING COUNT(*) > 1800";

// The answers of two mistakes the fail page can name.
constexpr const char* kClassesOfAtLeast1800 =
    "SELECT class, COUNT(*) FROM main.stars GROUP BY class HAVING COUNT(*) >= 1800";
// The filter is right and only the two columns are swapped, so these rows pass the column count
// check and need a comparison of their own.
constexpr const char* kPopularClassesCountFirst =
    "SELECT COUNT(*), class FROM main.stars GROUP BY class HAVING COUNT(*) > 1800";

constexpr const char* kAllClasses = "SELECT class, COUNT(*) FROM main.stars GROUP BY class";
// On trial the popular class with the fewest stars gets a class number of
// its own: the answer changes, a typed-in one stays as it was.
constexpr const char* kLeastPopularClassRenamed =
    "UPDATE OR ABORT main.stars SET class = 99 WHERE class = (SELECT class FROM main.stars GROUP "
    "BY "
    "class HAVING COUNT(*) > 1800 ORDER BY COUNT(*) LIMIT 1)";

class Chapter17 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict GroupBy() {
        // With no popular class in the galaxy, an empty answer would match the wanted rows, so the
        // judge stops before comparing anything.
        if (Count("SELECT COUNT(*) FROM (" + std::string(kPopularClasses) + ")") <= 0) {
            return Fail(kNot25k);
        }
        if (m_user.m_columnCount != 2) return Fail(kGuru17No2);
        // Matching rows are not yet a pass: the same numbers could have been typed in. The trial
        // renames a class and compares again.
        if (UserHasRowsOf(kPopularClasses)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kLeastPopularClassRenamed}, kPopularClasses, kGuru17Ok, kGuru17No4});
        }
        if (UserHasRowsOf(kAllClasses)) {
            // Check leaves the wanted rows in m_check, where RowsNote reads them beside the
            // learner's.
            Check(kPopularClasses);
            return Fail(kGuru17No1, RowsNote(SortedRows(m_check), SortedRows(m_user)));
        }
        std::string hint;
        // The two queries differ only if some class has exactly 1800 stars: such a class meets >=
        // 1800 but not > 1800. Without one, the right answer has already returned above.
        if (UserHasRowsOf(kClassesOfAtLeast1800) && !UserHasRowsOf(kPopularClasses)) {
            hint =
                "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
                Said(Tr("your classes are those with at least 1800 stars. The task asks for more "
                        "than 1800: %s."),
                     "<tt>COUNT(*) &gt; 1800</tt>") +
                "</p>";
        } else if (UserHasRowsOf(kPopularClassesCountFirst)) {
            hint = "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
                   Tr("your rows hold the count first. The class comes first, its count second.") +
                   "</p>";
        }
        // The comparisons above ran other queries, so the wanted rows are fetched again for the
        // note. The hint stays empty when neither known mistake fits.
        Check(kPopularClasses);
        return Fail(kGuru17No3, RowsNote(SortedRows(m_check), SortedRows(m_user)) + hint);
    }
};

}  // namespace

Verdict JudgeGroupBy(const JudgeInput& input) { return Chapter17(input).GroupBy(); }

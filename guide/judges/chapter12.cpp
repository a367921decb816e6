// Chapter 12. LEFT JOIN: the highlighted stars with their planets, or none.
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

// The LEFT JOIN keeps a highlighted star that has no planets as one row with NULL for the planet's
// name; a star with three planets gives three rows.
constexpr const char* kPlanetsOfHighlighted =
    "SELECT s.name, p.name FROM main.hilight h JOIN main.stars s ON s.starid = h.starid "
    "LEFT JOIN main.planets p ON p.starid = s.starid";

// The likely mistake, a plain JOIN: the same rows, except that stars without planets drop out.
constexpr const char* kPlanetsOfHighlightedInner =
    "SELECT s.name, p.name FROM main.hilight h JOIN main.stars s ON s.starid = h.starid "
    "JOIN main.planets p ON p.starid = s.starid";
// On trial a highlighted star with planets is no longer highlighted: the
// answer changes, a typed-in one stays as it was.
constexpr const char* kOneHighlightWithPlanetsLess =
    "DELETE FROM main.hilight WHERE starid = (SELECT MIN(starid) FROM main.hilight WHERE "
    "starid IN (SELECT starid FROM main.planets))";

class Chapter12 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict LeftJoin() {
        if (Count("SELECT COUNT(*) FROM main.planets WHERE starid BETWEEN 1 AND 10") <= 0 ||
            Count("SELECT COUNT(*) FROM main.stars WHERE starid BETWEEN 1 AND 10") != 10) {
            return Fail(kNot25k);
        }
        // Ten rows, ten different starids, lowest 1 and highest 10: among whole numbers only 1 to
        // 10 fit. A duplicate or a NULL lowers the distinct count to 9 or less.
        if (Count("SELECT COUNT(*) = 10 AND COUNT(DISTINCT starid) = 10 AND MIN(starid) = 1 AND "
                  "MAX(starid) = 10 FROM main.hilight") != 1) {
            return Fail(kGuru12No3);
        }
        // This comparison must come before the one with the plain JOIN: if each highlighted star
        // had a planet, both queries would give the same rows, and a right answer would fail.
        if (UserHasRowsOf(kPlanetsOfHighlighted)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kOneHighlightWithPlanetsLess}, kPlanetsOfHighlighted, kGuru12Ok, kGuru12No4});
        }
        if (UserHasRowsOf(kPlanetsOfHighlightedInner)) {
            // The note is built from m_check, so it must hold the full answer here; the rows it
            // finds missing are those of the stars without planets.
            Check(kPlanetsOfHighlighted);
            return Fail(kGuru12No1, RowsNote(SortedRows(m_check), SortedRows(m_user)));
        }
        return Fail(kGuru12No2, Difference());
    }

  private:
    // The rows wanted against the learner's, and a hint for what the
    // difference shows: the columns, rows not asked for, or rows missing.
    std::string Difference() {
        Check(kPlanetsOfHighlighted);
        std::vector<std::string> missing;
        std::vector<std::string> extra;
        std::string note = RowsNote(SortedRows(m_check), SortedRows(m_user), &missing, &extra);
        // The column count goes first: with one column or three, no row can equal a wanted one, so
        // missing and extra rows would say nothing about the joins.
        if (m_user.m_columnCount != 2) {
            return note + "<p><b>" + Tr("Hint") + "</b>: " +
                   Said(Tr("your result has %d column(s); two are asked for, %s, in that order."),
                        m_user.m_columnCount, "<tt>s.name, p.name</tt>") +
                   "</p>";
        }
        // Extra rows are looked at before missing ones, since a wrong ON can cause both, and the
        // hint below holds only when no row is extra.
        if (!extra.empty()) {
            return note + "<p><b>" + Tr("Hint") + "</b>: " +
                   Said(Tr("some rows are not asked for. Does the ON pair each planet with its own "
                           "star, %s? Are only the highlighted stars kept, those whose starid is "
                           "in hilight?"),
                        "<tt>ON p.starid = s.starid</tt>") +
                   "</p>";
        }
        if (!missing.empty()) {
            note += "<p><b>" + std::string(Tr("Hint")) + "</b>: " +
                    Tr("every row of yours is asked for, but some are missing: a LIMIT, or a "
                       "condition the task does not name?") +
                    "</p>";
        }
        return note;
    }
};

}  // namespace

Verdict JudgeLeftJoin(const JudgeInput& input) { return Chapter12(input).LeftJoin(); }

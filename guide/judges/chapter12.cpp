// Chapter 12. LEFT JOIN: the highlighted stars with their planets, or none.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

constexpr const char* kPlanetsOfHighlighted =
    "SELECT s.name, p.name FROM main.hilight h JOIN main.stars s ON s.starid = h.starid "
    "LEFT JOIN main.planets p ON p.starid = s.starid";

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
        if (Count("SELECT COUNT(*) = 10 AND COUNT(DISTINCT starid) = 10 AND MIN(starid) = 1 AND "
                  "MAX(starid) = 10 FROM main.hilight") != 1) {
            return Fail(kGuru12No3);
        }
        if (UserHasRowsOf(kPlanetsOfHighlighted)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kOneHighlightWithPlanetsLess}, kPlanetsOfHighlighted, kGuru12Ok, kGuru12No4});
        }
        if (UserHasRowsOf(kPlanetsOfHighlightedInner)) return Fail(kGuru12No1);
        return Fail(kGuru12No2);
    }
};

}  // namespace

Verdict JudgeLeftJoin(const JudgeInput& input) { return Chapter12(input).LeftJoin(); }

// Chapter 10. A join with DISTINCT: the classes of the stars with big planets.
#include <algorithm>
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"

namespace {

// The answers the learner's own results are held against. Each is worked out
// on the learner's database as it is now, so that earlier changes (deleted
// stars, say) change the answer and the learner's query alike.
constexpr const char* kBigPlanetClasses =
    "SELECT DISTINCT s.class FROM main.stars s JOIN main.planets p ON p.starid = s.starid "
    "WHERE p.radius > 99.99";
// On trial a planet above 99.99 for a star of another class: the answer
// changes, a typed-in one stays as it was.
constexpr const char* kAnotherClassWithABigPlanet =
    "UPDATE OR ABORT main.planets SET radius = 100 WHERE planetid = (SELECT MIN(p.planetid) FROM "
    "main.planets p JOIN main.stars s ON s.starid = p.starid WHERE s.class NOT IN (SELECT "
    "DISTINCT s.class FROM main.stars s JOIN main.planets p ON p.starid = s.starid WHERE "
    "p.radius > 99.99))";

bool HasDuplicateRows(const ResultTable& table) {
    const std::vector<std::string> rows = SortedRows(table);
    return std::adjacent_find(rows.begin(), rows.end()) != rows.end();
}

class Chapter10 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict DistinctJoin() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (m_user.m_rowCount == 0) return Fail(kGuru10No3);
        if (m_user.m_columnCount != 1) return Fail(kGuru10No1);
        if (HasDuplicateRows(m_user)) return Fail(kGuru10No2, Difference());
        if (UserHasRowsOf(kBigPlanetClasses)) {
            return ResultFollowsTheGalaxy(
                m_lastRun, m_runCheck, m_check,
                {{kAnotherClassWithABigPlanet}, kBigPlanetClasses, kGuru10Ok, kGuru10No4});
        }
        return Fail(kGuru10No3, Difference());
    }

  private:
    std::string Difference() {
        Check(kBigPlanetClasses);
        return RowsNote(SortedRows(m_check), SortedRows(m_user));
    }
};

}  // namespace

Verdict JudgeDistinctJoin(const JudgeInput& input) { return Chapter10(input).DistinctJoin(); }

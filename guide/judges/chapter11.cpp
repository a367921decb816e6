// Chapter 11. A subquery: the stars with the most planets highlighted.
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

// Sets of stars, each a SELECT of one column named starid.
constexpr const char* kMostPlanets =
    "SELECT s.starid AS starid FROM main.stars s JOIN main.planets p ON p.starid = s.starid "
    "GROUP BY s.starid HAVING COUNT(*) = (SELECT MAX(n) FROM (SELECT COUNT(*) AS n "
    "FROM main.stars s JOIN main.planets p ON p.starid = s.starid GROUP BY s.starid))";

class Chapter11 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Subquery() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (Count("SELECT COUNT(*) FROM main.hilight") <= 0) return Fail(kGuru11No1);
        if (HighlightedOutside(kMostPlanets) != 0)
            return Fail(kGuru11No2, OldHighlightsHint(m_lastRun));
        if (MissingFromHighlights(kMostPlanets) != 0) return Fail(kGuru11No3);
        return FoundByASubquery();
    }

    // The task asks for the greatest number to be found, not typed in: on
    // trial, a star that had fewer gets one planet more than any, and the
    // learner's highlighting, run again, must highlight it alone.
    Verdict FoundByASubquery() {
        const std::vector<std::string> work = HighlightWork(m_lastRun);
        if (work.empty()) return Fail(kGuru11No4);
        CheckTrial trial(m_runCheck, m_check, CheckTrial::Runs::TheLearnersWrites);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        ReadTheMainTables(m_runCheck, m_check);
        const int star = Count("SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (" +
                               std::string(kMostPlanets) + ")");
        const int planets = Count("SELECT COUNT(*) FROM main.planets");
        const std::string given = std::to_string(star);
        trial.Try(
            "INSERT OR ABORT INTO main.planets (starid, orbitdistance, name, color, radius) "
            "SELECT " +
            given +
            ", orbitdistance, name, color, radius FROM main.planets WHERE starid = "
            "(SELECT MIN(starid) FROM (" +
            kMostPlanets + ")) UNION ALL SELECT " + given + ", 1, 'guru', 1, 1");
        // Where the galaxy refuses the change, the way cannot be seen: the
        // highlights decide.
        bool found = star < 0 || Count("SELECT COUNT(*) FROM main.planets") <= planets;
        if (!found) {
            trial.Try("DELETE FROM main.hilight");
            for (const std::string& statement : work) trial.Try(statement);
            found = HighlightedOutside(kMostPlanets) == 0 &&
                    MissingFromHighlights(kMostPlanets) == 0 &&
                    Count("SELECT COUNT(*) FROM main.hilight WHERE starid = " + given) > 0;
        }
        if (trial.Unfinished()) return trial.UnfinishedVerdict();
        return found ? Pass(kGuru11Ok) : Fail(kGuru11No4);
    }
};

}  // namespace

Verdict JudgeSubquery(const JudgeInput& input) { return Chapter11(input).Subquery(); }

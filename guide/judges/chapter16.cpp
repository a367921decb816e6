// Chapter 16. ALTER TABLE: the expedition counts the planets of each star.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

class Chapter16 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict AlterTable() {
        if (!HasPlanets()) return Fail(kNot25k);
        if (ColumnsNamed("expedition", "'planets'") != 1) return Fail(kGuru16No1);
        if (Count("SELECT COUNT(*) FROM main.expedition WHERE planets IS NULL") != 0) {
            return Fail(kGuru16No2);
        }
        // The planets are counted once per star and joined, not once per
        // row: the learner's table may be long and the index on planets gone.
        if (ExpeditionRows() <= 0 ||
            Count("SELECT COUNT(*) FROM main.expedition e LEFT JOIN (SELECT starid, COUNT(*) AS n "
                  "FROM "
                  "main.planets GROUP BY starid) c ON c.starid = e.starid WHERE e.planets IS NOT "
                  "ifnull(c.n, 0)") != 0) {
            return Fail(kGuru16No3);
        }
        return FilledByOneUpdate(m_lastRun, m_runCheck, m_check);
    }
};

}  // namespace

Verdict JudgeAlterTable(const JudgeInput& input) { return Chapter16(input).AlterTable(); }

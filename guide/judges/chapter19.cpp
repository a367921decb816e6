// Chapter 19. Triggers: every new highlight logged in sightings once.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"

namespace {

class Chapter19 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // Whether highlighting a star that is not highlighted yet writes one row
    // into sightings, and that row with its starid.
    bool LogsOnce(CheckTrial& trial) {
        const int star = Count(
            "SELECT coalesce((SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (SELECT "
            "starid "
            "FROM main.hilight WHERE starid IS NOT NULL)), (SELECT MAX(starid) + 1 FROM "
            "main.hilight), 1)");
        if (star < 0) return false;
        const std::string own =
            "SELECT COUNT(*) FROM main.sightings WHERE starid = " + std::to_string(star);
        constexpr const char* kAll = "SELECT COUNT(*) FROM main.sightings";
        const int ownBefore = Count(own);
        const int allBefore = Count(kAll);
        trial.Try("INSERT OR ABORT INTO main.hilight (starid) VALUES (" + std::to_string(star) +
                  ")");
        return ownBefore >= 0 && Count(own) == ownBefore + 1 && Count(kAll) == allBefore + 1;
    }

    Verdict Trigger() {
        if (Count("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'trigger' AND "
                  "lower(tbl_name) = 'hilight'") <= 0) {
            return Fail(kGuru19No1);
        }
        CheckTrial trial(m_runCheck, m_check);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        // Two stars, one after the other: a trigger that logs every
        // highlight again writes the first star anew with the second.
        const bool logged = LogsOnce(trial) && LogsOnce(trial);
        if (trial.LostTheLearnersTransaction()) return trial.Lost();
        if (!logged) return Fail(kGuru19No2);
        return Pass(kGuru19Ok);
    }
};

}  // namespace

Verdict JudgeTrigger(const JudgeInput& input) { return Chapter19(input).Trigger(); }

// Chapter 15. Constraints: the expedition table refuses what does not belong.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"

namespace {

class Chapter15 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // Whether the expedition table takes the row that `insert` tries to add.
    bool Takes(CheckTrial& trial, const std::string& insert) {
        const int before = ExpeditionRows();
        trial.Try(insert);
        return before >= 0 && ExpeditionRows() == before + 1;
    }

    Verdict Constraints() {
        if (!HasTheBrightestStars()) return Fail(kNot25k);
        if (Exists("table", "expedition") <= 0 ||
            ColumnsNamed("expedition", "'starid', 'note'") != 2 || !HoldsTheBrightestStars()) {
            return Fail(kGuru15No1);
        }
        if (Count("SELECT COUNT(*) FROM pragma_table_info('expedition', 'main') WHERE pk > 0") <=
            0) {
            return Fail(kGuru15No2);
        }
        // "OR ABORT" overrides a conflict clause of the table's own, so that
        // a refused row never takes the learner's transaction with it.
        constexpr const char* kUnusedStar =
            "(SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (SELECT starid FROM "
            "main.expedition "
            "WHERE starid IS NOT NULL))";
        CheckTrial trial(m_runCheck, m_check);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        const bool good =
            Takes(trial, std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                     "SELECT ") +
                             kUnusedStar + ", 'guru'");
        const bool null = Takes(
            trial, "INSERT OR ABORT INTO main.expedition (starid, note) VALUES (NULL, 'guru')");
        // Another note than the good row's: a UNIQUE over starid and note
        // together would refuse the same pair, yet let a star in twice.
        const bool twice = Takes(
            trial,
            "INSERT OR ABORT INTO main.expedition (starid, note) SELECT MIN(starid), 'guru again' "
            "FROM main.expedition");
        const bool empty =
            Takes(trial, std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                     "SELECT ") +
                             kUnusedStar + ", ''");
        const bool noNote =
            Takes(trial, std::string("INSERT OR ABORT INTO main.expedition (starid, note) "
                                     "SELECT ") +
                             kUnusedStar + ", NULL");
        if (trial.Unfinished()) return trial.UnfinishedVerdict();
        if (!good) return Fail(kGuru15No1);
        if (null) return Fail(kGuru15No3);
        if (twice) return Fail(kGuru15No4);
        if (empty) return Fail(kGuru15No5);
        if (noNote) return Fail(kGuru15No6);
        return Pass(kGuru15Ok);
    }
};

}  // namespace

Verdict JudgeConstraints(const JudgeInput& input) { return Chapter15(input).Constraints(); }

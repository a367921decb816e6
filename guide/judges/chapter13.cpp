// Chapter 13. CREATE VIEW: the bright stars, and the highlights read from them.
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

constexpr const char* kBrightStars = "SELECT starid FROM main.stars WHERE intensity > 0.18";

constexpr const char* kBrightClass0 =
    "SELECT starid FROM main.stars WHERE intensity > 0.18 AND class = 0";

class Chapter13 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict View() {
        if (Exists("view", "bright") <= 0) return Fail(kGuru13No1);
        if (Difference("main.bright", kBrightStars) != 0 || !EachStarOnce("main.bright")) {
            return Fail(kGuru13No2);
        }
        const int outside = HighlightedOutside(kBrightClass0);
        const int missing = MissingFromHighlights(kBrightClass0);
        if (Count("SELECT COUNT(*) FROM main.hilight") <= 0 || outside != 0 || missing != 0) {
            // The extra stars and the missing ones, each named apart.
            std::string note;
            if (outside > 0) {
                note += "<p><b>" + std::string(Tr("I counted")) + "</b>: " +
                        Said(Tr("%d highlighted star(s) that are not bright stars of class 0."),
                             outside) +
                        "</p>" + OldHighlightsHint(m_lastRun);
            }
            if (missing > 0) {
                note += "<p><b>" + std::string(Tr("I counted")) + "</b>: " +
                        Said(Tr("%d bright star(s) of class 0 not highlighted."), missing) + "</p>";
            }
            return Fail(kGuru13No3, note);
        }
        return FromTheView();
    }

    // The task asks for the highlights to be read from the view, not from a
    // copy of its WHERE: on trial, the view leaves out one bright star of
    // class 0, and the learner's highlighting, run again, must leave it out
    // too. A TEMP view bright is dropped on trial: the one judged is in
    // orbitra.db.
    Verdict FromTheView() {
        const std::vector<std::string> work = HighlightWork(m_lastRun);
        if (work.empty()) return Fail(kGuru13No4);
        CheckTrial trial(m_runCheck, m_check, CheckTrial::Runs::TheLearnersWrites);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        ReadTheMainTables(m_runCheck, m_check);
        const std::string left =
            std::to_string(Count("SELECT MIN(starid) FROM (" + std::string(kBrightClass0) + ")"));
        const std::string changed = std::string(kBrightClass0) + " AND starid <> " + left;
        trial.Try("DROP VIEW main.bright");
        trial.Try(
            "CREATE VIEW main.bright AS SELECT * FROM main.stars WHERE intensity > 0.18 "
            "AND starid <> " +
            left);
        // Where the galaxy refuses the change, the way cannot be seen: the
        // highlights decide.
        bool fromTheView = Count("SELECT COUNT(*) FROM main.bright WHERE starid = " + left) != 0;
        if (!fromTheView) {
            trial.Try("DELETE FROM main.hilight");
            for (const std::string& statement : work) trial.Try(statement);
            fromTheView = HighlightedOutside(changed.c_str()) == 0 &&
                          MissingFromHighlights(changed.c_str()) == 0;
        }
        if (trial.Unfinished()) return trial.UnfinishedVerdict();
        return fromTheView ? Pass(kGuru13Ok) : Fail(kGuru13No4);
    }
};

}  // namespace

Verdict JudgeView(const JudgeInput& input) { return Chapter13(input).View(); }

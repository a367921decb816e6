// Chapter 19. Triggers: every new highlight logged in sightings once.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "query/translated.h"

namespace {

class Chapter19 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // Whether highlighting a star that is not highlighted yet writes one row
    // into sightings, and that row with its starid; otherwise `m_saw` says
    // what it wrote.
    bool LogsOnce(CheckTrial& trial) {
        // Picks the lowest star not highlighted yet: with stars 1 to 5 and highlights 1 and 2,
        // that is 3. If every star is highlighted, it takes one past the highest highlight, and 1
        // if both tables are empty. The IS NOT NULL matters, because a single NULL in the list
        // would make NOT IN true for no star.
        const int star = Count(
            "SELECT coalesce((SELECT MIN(starid) FROM main.stars WHERE starid NOT IN (SELECT "
            "starid "
            "FROM main.hilight WHERE starid IS NOT NULL)), (SELECT MAX(starid) + 1 FROM "
            "main.hilight), 1)");
        if (star < 0) return false;
        const std::string own =
            "SELECT COUNT(*) FROM main.sightings WHERE starid = " + std::to_string(star);
        constexpr const char* kAll = "SELECT COUNT(*) FROM main.sightings";
        // Sightings may hold rows from earlier highlights, so both counts are taken before the
        // insert and only their growth is judged.
        const int ownBefore = Count(own);
        const int allBefore = Count(kAll);
        // A negative count means the query failed. Counting by starid needs both the table and
        // that column, while the plain count would not notice a missing column.
        if (ownBefore < 0) {
            m_saw = Tr("there is no table sightings with a column starid.");
            return false;
        }
        trial.Try("INSERT OR ABORT INTO main.hilight (starid) VALUES (" + std::to_string(star) +
                  ")");
        const int ownRows = Count(own) - ownBefore;
        // What the table gained beyond the star's own rows belongs to other stars. A trigger that
        // copies all highlights, run when 1 and 2 are highlighted and 3 is added, writes three
        // rows: one own, two others.
        const int otherRows = Count(kAll) - allBefore - ownRows;
        if (ownRows == 1 && otherRows == 0) return true;
        if (ownRows == 0 && otherRows == 0) {
            m_saw = Said(Tr("highlighting star %d wrote no row into sightings. Does a trigger "
                            "AFTER INSERT ON hilight insert into sightings?"),
                         star);
        } else if (ownRows == 0) {
            m_saw = Said(Tr("highlighting star %d wrote %d row(s) into sightings, none with its "
                            "starid %d. Insert %s."),
                         star, otherRows, star, "<tt>NEW.starid</tt>");
        } else if (otherRows == 0) {
            m_saw = Said(Tr("highlighting star %d wrote %d rows with its starid %d, not one. Two "
                            "triggers that both log, or one that inserts twice?"),
                         star, ownRows, star);
        } else {
            m_saw = Said(Tr("highlighting star %d wrote %d row(s) with its starid %d and %d for "
                            "other stars. A SELECT of every highlighted star logs the old ones "
                            "again each time: write only %s."),
                         star, ownRows, star, otherRows, "<tt>NEW.starid</tt>");
        }
        return false;
    }

    Verdict Trigger() {
        // SQLite ignores case in table names but stores them as written, so the name is lowered
        // before comparing. This only shows that some trigger exists; what it does is left to the
        // trial.
        if (Count("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'trigger' AND "
                  "lower(tbl_name) = 'hilight'") <= 0) {
            return Fail(kGuru19No1);
        }
        CheckTrial trial(m_runCheck, m_check);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        // Two stars, one after the other: a trigger that logs every
        // highlight again writes the first star anew with the second.
        const bool logged = LogsOnce(trial) && LogsOnce(trial);
        // Asked before the result is used: a trial that broke off can also make LogsOnce return
        // false, and the learner's trigger would get the blame.
        if (trial.Unfinished()) return trial.UnfinishedVerdict();
        if (!logged) return Fail(kGuru19No2, SawNote(m_saw));
        return Pass(kGuru19Ok);
    }

  private:
    // Set by LogsOnce when it fails and read by Trigger for the note. The second star is tried
    // only if the first succeeded, so the text describes the first failure.
    std::string m_saw;
};

}  // namespace

Verdict JudgeTrigger(const JudgeInput& input) { return Chapter19(input).Trigger(); }

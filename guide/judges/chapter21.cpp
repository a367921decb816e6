// Chapter 21. LIMIT and OFFSET, and ties: the stars ranked 11 to 20 by
// brightness, ties settled by starid.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/reads_on_trial.h"
#include "query/translated.h"

namespace {

constexpr const char* kSecondPage =
    "SELECT starid, intensity FROM main.stars ORDER BY intensity DESC, starid LIMIT 10 OFFSET 10";
constexpr const char* kFirstPage =
    "SELECT starid, intensity FROM main.stars ORDER BY intensity DESC, starid LIMIT 10";
// The ranks where a tie decides what the page holds: the two around each
// end of the page, then the page's own.
constexpr const char* kTiedPair =
    "WITH r AS (SELECT starid, intensity, ROW_NUMBER() OVER (ORDER BY intensity DESC, starid) AS "
    "n FROM main.stars) SELECT a.starid, b.starid, a.intensity FROM r a JOIN r b ON b.n = a.n + 1 "
    "AND b.intensity = a.intensity WHERE a.n BETWEEN 10 AND 20 ORDER BY a.n = 20 DESC, a.n = 10 "
    "DESC, a.n LIMIT 1";
// On trial three stars just past the page become the brightest of all:
// every star of the page moves down three ranks.
constexpr const char* kThreeStarsBrighter =
    "UPDATE main.stars SET intensity = (SELECT MAX(intensity) FROM main.stars) + 0.01 WHERE "
    "starid IN (SELECT starid FROM main.stars ORDER BY intensity DESC, starid LIMIT 3 OFFSET 30)";

class Chapter21 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Ranked() {
        if (Count("SELECT COUNT(*) FROM main.stars") < 31) return Fail(kNot25k);
        const ResultRows wanted = RowsOfQuery(m_runCheck, m_check, kSecondPage);
        const ResultRows given = RowsInOrder(m_user);
        if (given != wanted) return NotThePage(wanted, given);

        const TrialReads backwards =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check, StarsStoredBackwards(), kSecondPage);
        if (backwards.bar != CheckTrial::Bar::None) return backwards.refusal;
        if (backwards.lost) return backwards.unfinished;
        if (backwards.given != backwards.wanted) return Fail(kGuru21No1, TiedPair());

        const TrialReads hidden =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check, {kThreeStarsBrighter}, kSecondPage);
        if (hidden.bar != CheckTrial::Bar::None) return hidden.refusal;
        if (hidden.lost) return hidden.unfinished;
        if (!hidden.wanted.rows.empty() && hidden.given != hidden.wanted) return Fail(kGuru21No4);
        return Pass(kGuru21Ok);
    }

  private:
    Verdict NotThePage(const ResultRows& wanted, const ResultRows& given) {
        if (given.columns == 2 && given.SameSetAs(RowsOfQuery(m_runCheck, m_check, kFirstPage))) {
            return Fail(kGuru21No2);
        }
        // The intensities of the page, in its order, with other stars:
        // ties settled some other way, or not at all.
        if (given.columns == 2 && given.rows.size() == wanted.rows.size() && SameIntensities()) {
            return Fail(kGuru21No1, TiedPair());
        }
        const int columns = m_user.m_columnCount;
        return Fail(
            kGuru21No3,
            SawNote(Said(columns == 1 ? Tr("%zu rows of %d column; the task asks for 10 rows of 2 "
                                           "columns.")
                                      : Tr("%zu rows of %d columns; the task asks for 10 rows of 2 "
                                           "columns."),
                         given.rows.size(), columns)));
    }

    // Whether the learner's second column holds the page's intensities in
    // the page's order.
    bool SameIntensities() {
        Check(kSecondPage);
        if (m_check.m_rowCount != m_user.m_rowCount) return false;
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            if (m_user.Cell(r, 1) != m_check.Cell(r, 1)) return false;
        }
        return true;
    }

    // Two stars of equal intensity whose ranks a tie decides, as a note.
    std::string TiedPair() {
        Check(kTiedPair);
        if (m_check.m_rowCount < 2) return "";
        return "<p><b>" + std::string(Tr("Two stars that may swap")) + "</b>: " +
               Said(Tr("star %s and star %s are equally bright (intensity %s). Sorted by "
                       "intensity alone, either may come first."),
                    m_check.Cell(1, 0).c_str(), m_check.Cell(1, 1).c_str(),
                    m_check.Cell(1, 2).c_str()) +
               "</p>";
    }
};

}  // namespace

Verdict JudgeLimitOffset(const JudgeInput& input) { return Chapter21(input).Ranked(); }

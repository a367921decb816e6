// Chapter 23. WITH RECURSIVE: the stars counted in eight rings around the
// galaxy's centre, the empty rings with 0.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/reads_on_trial.h"
#include "query/result_table.h"
#include "query/translated.h"

namespace {

#define RING_DISTANCE "sqrt(s.x * s.x + s.y * s.y)"
constexpr const char* kRingCounts =
    "WITH RECURSIVE rings(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM rings WHERE n < 7) "
    "SELECT r.n, COUNT(s.starid) FROM rings r LEFT JOIN main.stars s ON " RING_DISTANCE
    " >= r.n * 0.25 AND " RING_DISTANCE " < (r.n + 1) * 0.25 GROUP BY r.n ORDER BY r.n";
// The rings that hold stars, as a plain GROUP BY finds them.
constexpr const char* kFilledRings =
    "SELECT CAST(" RING_DISTANCE
    " / 0.25 AS INTEGER) AS n, COUNT(*) FROM main.stars s WHERE " RING_DISTANCE
    " < 2 GROUP BY n ORDER BY n";
// On trial every seventh star moves out by half as far again: the outer
// rings fill, the inner ones lose stars.
constexpr const char* kStarsMovedOut =
    "UPDATE main.stars SET x = x * 1.5, y = y * 1.5 WHERE starid % 7 = 3";

class Chapter23 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Rings() {
        const ResultRows wanted = RowsOfQuery(m_runCheck, m_check, kRingCounts);
        const ResultRows filled = RowsOfQuery(m_runCheck, m_check, kFilledRings);
        // The task's point needs stars, and empty rings beside them.
        if (filled.rows.empty() || filled.rows.size() >= wanted.rows.size()) return Fail(kNot25k);
        const ResultRows given = RowsInOrder(m_user);
        if (given == wanted) return OnHiddenData();
        if (given.SameSetAs(filled)) return Fail(kGuru23No1);
        if (EmptyRingsCountSomething()) return Fail(kGuru23No2);
        if (given.SameSetAs(wanted)) {
            return Fail(
                kGuru23No3,
                SawNote(Tr("the eight rings with their counts, but not in the rings' order, "
                           "ring 0 first.")));
        }
        return Fail(kGuru23No3,
                    SawNote(Said(m_user.m_columnCount == 1
                                     ? Tr("%zu rows of %d column; the task asks for 8 rows of 2 "
                                          "columns, ring 0 first.")
                                     : Tr("%zu rows of %d columns; the task asks for 8 rows of 2 "
                                          "columns, ring 0 first."),
                                 given.rows.size(), m_user.m_columnCount)));
    }

  private:
    Verdict OnHiddenData() {
        const TrialReads hidden =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check, {kStarsMovedOut}, kRingCounts);
        if (hidden.bar != CheckTrial::Bar::None) return hidden.refusal;
        if (hidden.lost) return hidden.unfinished;
        if (!hidden.wanted.rows.empty() && hidden.given != hidden.wanted) return Fail(kGuru23No4);
        return Pass(kGuru23Ok);
    }

    // Whether the learner's eight rings are the task's, but an empty ring
    // shows NULL or 1 where it should show 0.
    bool EmptyRingsCountSomething() {
        Check(kRingCounts);
        if (m_user.m_rowCount != m_check.m_rowCount || m_user.m_columnCount != 2) return false;
        bool countsEmpty = false;
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            if (m_user.Cell(r, 0) != m_check.Cell(r, 0)) return false;
            if (m_user.Cell(r, 1) == m_check.Cell(r, 1)) continue;
            if (m_check.Cell(r, 1) != "0") return false;
            countsEmpty = true;
        }
        return countsEmpty;
    }
};

}  // namespace

Verdict JudgeRecursive(const JudgeInput& input) { return Chapter23(input).Rings(); }

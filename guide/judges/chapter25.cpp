// Chapter 25. Running totals and the row before: the planets of star 112
// outwards, each with the moons counted so far and its distance to the
// planet before.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/reads_on_trial.h"
#include "query/result_table.h"
#include "query/translated.h"

namespace {

constexpr const char* kPlanetsOutwards =
    "SELECT p.planetid, p.orbitdistance, SUM(COUNT(m.moonid)) OVER (ORDER BY p.orbitdistance), "
    "p.orbitdistance - LAG(p.orbitdistance) OVER (ORDER BY p.orbitdistance) FROM main.planets p "
    "LEFT JOIN main.moons m ON m.planetid = p.planetid WHERE p.starid = 112 GROUP BY p.planetid "
    "ORDER BY p.orbitdistance";
// On trial the nearest planet gets a moon more and the farthest moves out:
// every running count and the last distance change.
constexpr const char* kMoonAdded =
    "INSERT INTO main.moons (planetid, orbitdistance, name, color, radius) SELECT planetid, 100, "
    "'Trial', 1, 1 FROM main.planets WHERE starid = 112 ORDER BY orbitdistance LIMIT 1";
constexpr const char* kFarthestMovedOut =
    "UPDATE main.planets SET orbitdistance = orbitdistance + 1234.5 WHERE planetid = (SELECT "
    "planetid FROM main.planets WHERE starid = 112 ORDER BY orbitdistance DESC LIMIT 1)";

class Chapter25 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Running() {
        const ResultRows wanted = RowsOfQuery(m_runCheck, m_check, kPlanetsOutwards);
        if (wanted.rows.size() < 2) return Fail(kNot25k);
        const ResultRows given = RowsInOrder(m_user);
        if (given == wanted) return OnHiddenData();
        if (m_user.m_columnCount == 4 && m_user.m_rowCount == m_check.m_rowCount) {
            // The planets in their order: which column differs.
            Check(kPlanetsOutwards);
            if (SameColumns({0, 1, 3})) return Fail(kGuru25No1);
            if (SameColumns({0, 1, 2})) return Fail(kGuru25No2);
        }
        if (given.SameSetAs(wanted)) {
            return Fail(kGuru25No3,
                        SawNote(Tr("the right rows, but not the nearest planet first.")));
        }
        return Fail(
            kGuru25No3,
            SawNote(Said(m_user.m_columnCount == 1
                             ? Tr("%d rows of %d column; the task asks for one row for each "
                                  "of the %zu planets of star 112, nearest first, in 4 "
                                  "columns.")
                             : Tr("%d rows of %d columns; the task asks for one row for each "
                                  "of the %zu planets of star 112, nearest first, in 4 "
                                  "columns."),
                         m_user.m_rowCount - 1, m_user.m_columnCount, wanted.rows.size())));
    }

  private:
    // Whether the learner's columns `columns` are the check's, row by row.
    bool SameColumns(std::initializer_list<int> columns) {
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            for (int c : columns) {
                if (m_user.Cell(r, c) != m_check.Cell(r, c)) return false;
            }
        }
        return true;
    }

    Verdict OnHiddenData() {
        const TrialReads hidden = ReadAgainOnTrial(
            m_lastRun, m_runCheck, m_check, {kMoonAdded, kFarthestMovedOut}, kPlanetsOutwards);
        if (hidden.bar != CheckTrial::Bar::None) return hidden.refusal;
        if (hidden.lost) return hidden.unfinished;
        if (!hidden.wanted.rows.empty() && hidden.given != hidden.wanted) return Fail(kGuru25No4);
        return Pass(kGuru25Ok);
    }
};

}  // namespace

Verdict JudgeRunningTotal(const JudgeInput& input) { return Chapter25(input).Running(); }

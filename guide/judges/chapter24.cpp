// Chapter 24. Window functions: the three brightest stars of each class,
// ties by starid.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/reads_on_trial.h"
#include "query/result_table.h"
#include "query/translated.h"

namespace {

constexpr const char* kTopThree =
    "SELECT class, starid, intensity FROM (SELECT class, starid, intensity, ROW_NUMBER() OVER "
    "(PARTITION BY class ORDER BY intensity DESC, starid) AS r FROM main.stars) WHERE r <= 3";
constexpr const char* kClasses = "SELECT COUNT(DISTINCT class) FROM main.stars";
// The intensity of each class's third brightest star.
constexpr const char* kThirdOfEachClass =
    "SELECT class, intensity FROM (SELECT class, intensity, ROW_NUMBER() OVER (PARTITION BY "
    "class ORDER BY intensity DESC) AS r FROM main.stars) WHERE r = 3";
// On trial the star with the greatest starid of each class becomes its
// brightest: every class's three change.
constexpr const char* kLastOfEachClassBrighter =
    "UPDATE main.stars SET intensity = intensity + 1 WHERE starid IN (SELECT MAX(starid) FROM "
    "main.stars GROUP BY class)";

// The class and intensity of each row, sorted: the same for two results that
// differ only in which of equally bright stars they keep.
std::vector<std::string> ClassesAndIntensities(const ResultTable& table) {
    std::vector<std::string> pairs;
    for (int r = 1; r < table.m_rowCount; ++r) {
        pairs.push_back(table.Cell(r, 0) + '\x1f' + table.Cell(r, 2));
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

class Chapter24 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Ranked() {
        const int classes = Count(kClasses);
        const ResultRows wanted = RowsOfQuery(m_runCheck, m_check, kTopThree);
        // Each class needs three stars for the task to mean what it says.
        if (classes < 2 || static_cast<int>(wanted.rows.size()) != 3 * classes) {
            return Fail(kNot25k);
        }
        const ResultRows given = RowsInOrder(m_user);
        if (given.SameSetAs(wanted)) return OnTrial();
        const int rows = m_user.m_rowCount - 1;
        if (rows == classes && m_user.m_columnCount >= 2 && EachClassOnce(classes)) {
            return Fail(kGuru24No1);
        }
        if (m_user.m_columnCount == 3 && rows > 3 * classes && AmongTheBrightest()) {
            return Fail(kGuru24No2,
                        SawNote(Said(Tr("%d rows, where three for each of the %d classes make %d."),
                                     rows, classes, 3 * classes)));
        }
        if (m_user.m_columnCount == 3 && rows == 3 * classes && SameClassesAndIntensities()) {
            return Fail(kGuru24No2);
        }
        return Fail(kGuru24No3,
                    SawNote(Said(m_user.m_columnCount == 1
                                     ? Tr("%d rows of %d column; the task asks for %d rows of 3 "
                                          "columns.")
                                     : Tr("%d rows of %d columns; the task asks for %d rows of 3 "
                                          "columns."),
                                 rows, m_user.m_columnCount, 3 * classes)));
    }

  private:
    // Whether the learner's first column names every class once.
    bool EachClassOnce(int classes) {
        std::set<std::string> seen;
        for (int r = 1; r < m_user.m_rowCount; ++r) seen.insert(m_user.Cell(r, 0));
        return static_cast<int>(seen.size()) == classes &&
               Count("SELECT COUNT(DISTINCT class) FROM main.stars") == classes;
    }

    // Whether the learner's rows are as many as the stars as bright as the
    // third of their class or brighter, and each of them is: every tie of
    // the first three kept, as RANK keeps them.
    bool AmongTheBrightest() {
        const int kept =
            Count(std::string("SELECT COUNT(*) FROM main.stars s JOIN (") + kThirdOfEachClass +
                  ") t ON t.class = s.class AND s.intensity >= t.intensity");
        // A result cut at the pane's limit holds the first of them.
        const int rows = m_user.m_rowCount - 1;
        if (m_user.m_rowCount == ResultTable::kMaxRows ? kept < rows : kept != rows) return false;
        Check(kThirdOfEachClass);
        std::map<std::string, double> third;
        for (int r = 1; r < m_check.m_rowCount; ++r) {
            third[m_check.Cell(r, 0)] = CellNumber(m_check, r, 1);
        }
        for (int r = 1; r < m_user.m_rowCount; ++r) {
            const auto found = third.find(m_user.Cell(r, 0));
            if (found == third.end() || CellNumber(m_user, r, 2) < found->second) return false;
        }
        return true;
    }

    bool SameClassesAndIntensities() {
        Check(kTopThree);
        return ClassesAndIntensities(m_user) == ClassesAndIntensities(m_check);
    }

    Verdict OnTrial() {
        const TrialReads backwards =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check, StarsStoredBackwards(), kTopThree);
        if (backwards.bar != CheckTrial::Bar::None) return backwards.refusal;
        if (backwards.lost) return backwards.unfinished;
        if (!backwards.given.SameSetAs(backwards.wanted)) return Fail(kGuru24No2);
        const TrialReads hidden =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check, {kLastOfEachClassBrighter}, kTopThree);
        if (hidden.bar != CheckTrial::Bar::None) return hidden.refusal;
        if (hidden.lost) return hidden.unfinished;
        if (!hidden.wanted.rows.empty() && !hidden.given.SameSetAs(hidden.wanted)) {
            return Fail(kGuru24No4);
        }
        return Pass(kGuru24Ok);
    }
};

}  // namespace

Verdict JudgeWindowRank(const JudgeInput& input) { return Chapter24(input).Ranked(); }

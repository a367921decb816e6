// Chapter 5. Aggregates: the sum of y/x over every star.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"
#include "query/translated.h"

namespace {

constexpr const char* kSumOfRatios = "SELECT SUM(y/x) FROM main.stars";

// The numbers of the mistakes a fail page can name, in the order of the
// hints below: the quotient the other way round, the mean instead of the
// sum, the quotient of the sums.
constexpr const char* kMistakenNumbers = "SELECT SUM(x/y), AVG(y/x), SUM(y)/SUM(x) FROM main.stars";
constexpr const char* kMistakeHints[] = {
    TrMark("your number is the sum of <tt>x / y</tt>: the quotient the other way round. Divide y "
           "by x."),
    TrMark("your number is <tt>AVG(y / x)</tt>, the mean of the quotients. The task asks for "
           "their sum."),
    TrMark("your number is <tt>SUM(y) / SUM(x)</tt>, the quotient of two sums. Add up the "
           "quotients instead: <tt>SUM(y / x)</tt>."),
};

// On trial one star moves: the sum changes, a typed-in number does not.
constexpr const char* kOneStarMoved =
    "UPDATE OR ABORT main.stars SET y = y + 1 WHERE starid = (SELECT MIN(starid) FROM main.stars "
    "WHERE x <> 0)";

class Chapter05 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Aggregates() {
        if (NoStars()) return Fail(kGuru05NoStars);
        Check(kSumOfRatios);
        const double given = CellNumber(m_user, 1, 0);
        if (m_user.m_rowCount >= 2 && CellNumber(m_check, 1, 0) == given) return WorkedOut();
        return Fail(kGuru05No, MistakeNamed(given));
    }

  private:
    // The hint for the mistake whose number the learner gave; none when the
    // number is none of them.
    std::string MistakeNamed(double given) {
        if (m_user.m_rowCount < 2) return "";
        Check(kMistakenNumbers);
        if (m_check.m_rowCount != 2) return "";
        for (int c = 0; c < m_check.m_columnCount && c < 3; ++c) {
            if (m_check.Cell(1, c) != ResultTable::kNullMarkup &&
                CellNumber(m_check, 1, c) == given) {
                return "<p><b>" + std::string(Tr("I checked")) + "</b>: " + Tr(kMistakeHints[c]) +
                       "</p>";
            }
        }
        return "";
    }

    // The task asks for the sum to be worked out: on trial a star moves, and
    // the learner's last SELECT, run again, must give the new sum.
    Verdict WorkedOut() {
        const std::string read = LastReadingStatement(m_lastRun.sql);
        if (read.empty()) return Pass(kGuru05Ok);
        CheckTrial trial(m_runCheck, m_check, CheckTrial::Runs::TheLearnersReads);
        if (trial.Barred() != CheckTrial::Bar::None) return trial.Refusal();
        ReadTheMainTables(m_runCheck, m_check);
        Check(kSumOfRatios);
        const std::string before = m_check.Cell(1, 0);
        trial.Try(kOneStarMoved);
        Check(kSumOfRatios);
        const std::string wanted = m_check.Cell(1, 0);
        // Where the galaxy refuses the change, the way cannot be seen: the
        // number decides.
        bool worked = m_check.m_rowCount != 2 || wanted == before;
        if (!worked) {
            Check(read);
            worked = m_check.m_rowCount >= 2 && m_check.Cell(1, 0) == wanted;
        }
        if (trial.Unfinished()) return trial.UnfinishedVerdict();
        return worked ? Pass(kGuru05Ok) : Fail(kGuru05No2);
    }
};

}  // namespace

Verdict JudgeAggregates(const JudgeInput& input) { return Chapter05(input).Aggregates(); }

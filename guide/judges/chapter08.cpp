// Chapter 8. Transactions: the stars below 10000 deleted inside an open transaction.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"

namespace {

// The stars that chapter 8 deletes, and the ones it keeps.
constexpr const char* kStarsBelowAndFrom10000 =
    "SELECT (SELECT COUNT(*) FROM main.stars WHERE starid < 10000), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid >= 10000)";

// Fails without an open transaction, and then stops before its SELECT.
constexpr const char* kRollBackAndCount =
    "ROLLBACK;SELECT (SELECT COUNT(*) FROM main.stars WHERE starid < 10000), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid >= 10000)";

class Chapter08 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // Inside the learner's transaction the stars below 10000 must be gone
    // and every other star there; the rollback then shows how many the
    // transaction took from 10000 up, and that it took the ones below.
    Verdict Transactions() {
        // Without a journal the ROLLBACK below would take nothing back, and
        // the learner's DELETE would be kept for good.
        if (const std::string schema = SchemaWithoutJournal(m_runCheck, m_check); !schema.empty()) {
            return BarredTrial(CheckTrial::Bar::NoJournal, schema);
        }
        Check(kStarsBelowAndFrom10000);
        if (m_check.m_rowCount != 2) return Fail(kGuru08No1);
        const int below = CellInteger(m_check, 1, 0);
        const int kept = CellInteger(m_check, 1, 1);
        if (below + kept < 100) return Fail(kGuru08No1);
        if (below != 0) return Fail(kGuru08No2);
        Check(kRollBackAndCount);
        Verdict verdict = Fail(kGuru08No3);
        if (m_check.m_rowCount == 2 && CellInteger(m_check, 1, 0) > 0) {
            verdict = CellInteger(m_check, 1, 1) == kept ? Pass(kGuru08Ok) : Fail(kGuru08No4);
        }
        verdict.sceneChanged = true;
        return verdict;
    }
};

}  // namespace

Verdict JudgeTransactions(const JudgeInput& input) { return Chapter08(input).Transactions(); }

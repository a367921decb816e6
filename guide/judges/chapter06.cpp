// Chapter 6. INSERT INTO .. VALUES: five stars of class 7 highlighted.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"

namespace {

constexpr const char* kHighlightedClasses =
    "SELECT s.starid,s.class FROM main.stars AS s, main.hilight AS h WHERE h.starid=s.starid";

// Whether the whole hilight table is five rows of five stars: the join above
// passes over rows that name no star, and counts a star twice in a table
// made without UNIQUE.
constexpr const char* kFiveHighlights =
    "SELECT COUNT(*) = 5 AND COUNT(DISTINCT starid) = 5 FROM main.hilight";

class Chapter06 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict InsertValues() {
        if (NoStars()) return Fail(kGuru06NoStars);
        Check(kHighlightedClasses);
        if (m_check.m_rowCount == 0) return Fail(kGuru06No1);
        if (!ColumnAllEqual(m_check, 1, 7)) return Fail(kGuru06No2, OldHighlightsHint(m_lastRun));
        if (ColumnMin(m_check, 0) < 5000.0f || ColumnMax(m_check, 0) > 15000.0f) {
            return Fail(kGuru06No3, OldHighlightsHint(m_lastRun));
        }
        if (m_check.m_rowCount != 6) return Fail(kGuru06No4);
        Check(kFiveHighlights);
        if (CellInteger(m_check, 1, 0) == 1) return InsertedWithValues(m_lastRun);
        return Fail(kGuru06No4);
    }
};

}  // namespace

Verdict JudgeInsertValues(const JudgeInput& input) { return Chapter06(input).InsertValues(); }

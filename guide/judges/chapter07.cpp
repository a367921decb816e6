// Chapter 7. INSERT INTO .. SELECT: the stars from 10000 to 11000 highlighted.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/way_trials.h"

namespace {

// The whole table in one row: how many highlights; how many of them name no
// starid from 10000 to 11000 (NULL and text included); how many name a star
// twice or a starid no star has; and how many stars from 10000 to 11000 are
// not highlighted.
constexpr const char* kHighlightRange =
    "SELECT COUNT(*), SUM(CASE WHEN starid BETWEEN 10000 AND 11000 THEN 0 ELSE 1 END), "
    "COUNT(starid) - COUNT(DISTINCT starid) + "
    "SUM(CASE WHEN starid IN (SELECT starid FROM main.stars) THEN 0 ELSE 1 END), "
    "(SELECT COUNT(*) FROM main.stars WHERE starid BETWEEN 10000 AND 11000 AND starid NOT IN "
    "(SELECT starid FROM main.hilight WHERE starid IS NOT NULL)) FROM main.hilight";

class Chapter07 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    // Exactly the stars from 10000 to 11000 that exist, each once.
    Verdict InsertSelect() {
        if (NoStars()) return Fail(kGuru07NoStars);
        Check(kHighlightRange);
        // A failed query (no table hilight) leaves no row: nothing highlighted.
        const int highlights = m_check.m_rowCount == 2 ? CellInteger(m_check, 1, 0) : 0;
        if (highlights == 0) return Fail(kGuru07No4);
        if (CellInteger(m_check, 1, 1) != 0) return Fail(kGuru07No, OldHighlightsHint(m_lastRun));
        if (CellInteger(m_check, 1, 2) != 0) return Fail(kGuru07No3);
        if (CellInteger(m_check, 1, 3) != 0) return Fail(kGuru07No2);
        return InsertedWithOneSelect(m_lastRun);
    }
};

}  // namespace

Verdict JudgeInsertSelect(const JudgeInput& input) { return Chapter07(input).InsertSelect(); }

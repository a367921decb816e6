// Chapter 9. UPDATE: the band of stars from 10001 to 14999 flattened.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"

namespace {

// How thick the band 10001..14999 is against the rest, and by itself: the
// mean distance from the plane, |z|, of each. The plain mean of z would be
// near 0 on a disc that is symmetric about its plane, so any shift would
// pass. A band with a star missing (or none left) gives NULL, and so does a
// rest of thickness 0.
constexpr const char* kBandThickness =
    "SELECT CASE WHEN n1 = 4999 THEN a1/a2 END, a1 FROM "
    "(SELECT COUNT(*) AS n1, AVG(ABS(z)) AS a1 FROM main.stars "
    "WHERE starid > 10000 AND starid < 15000),"
    "(SELECT AVG(ABS(z)) AS a2 FROM main.stars WHERE starid < 10000 OR starid > 15000)";

// In the generated 25k galaxy the band lies 0.0308 from the plane on
// average, 1.378 times as far as the rest. Against the rest alone, a rest
// made thicker would pass; against the generated band alone, the whole
// galaxy shrunk would. Both hold when the band's z was scaled by about 0.56
// or less (the task asks for 0.5).
constexpr double kGeneratedBand = 0.0308;
constexpr double kGeneratedRatio = 1.378;
constexpr double kFlatEnough = 0.56;

class Chapter09 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Update() {
        if (StarsInDatabase() < 20000) return Fail(kTooFewStars);
        Check(kBandThickness);
        const bool measured =
            m_check.m_rowCount == 2 && m_check.Cell(1, 0) != ResultTable::kNullMarkup;
        if (measured && CellNumber(m_check, 1, 0) <= kGeneratedRatio * kFlatEnough &&
            CellNumber(m_check, 1, 1) <= kGeneratedBand * kFlatEnough) {
            return Pass(kGuru09Ok);
        }
        return Fail(kGuru09No1);
    }
};

}  // namespace

Verdict JudgeUpdate(const JudgeInput& input) { return Chapter09(input).Update(); }

// Chapter 18. Set operations: the stars with planets but no moons highlighted.
#include <string>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/way_trials.h"

namespace {

// IN yields each star once, however many planets it has. The set serves alone as the outer bound
// of the highlights and as the left side of EXCEPT.
constexpr const char* kStarsWithPlanets =
    "SELECT starid FROM main.stars WHERE starid IN (SELECT starid FROM main.planets)";

constexpr const char* kStarsWithMoons =
    "SELECT starid FROM main.stars WHERE starid IN (SELECT p.starid FROM main.planets p "
    "JOIN main.moons m ON m.planetid = p.planetid)";

class Chapter18 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict SetOperations() {
        // If stars 1, 2 and 3 have planets and star 2 has a moon, this leaves 1 and 3.
        const std::string withoutMoons =
            std::string(kStarsWithPlanets) + " EXCEPT " + kStarsWithMoons;
        if (Count("SELECT COUNT(*) FROM main.moons") <= 0 ||
            Count("SELECT COUNT(*) FROM (" + withoutMoons + ")") <= 0) {
            return Fail(kNot25k);
        }
        // Stars with moons have planets too, so the wider check that follows would let them
        // through. They must be caught here first.
        if (Count("SELECT COUNT(*) FROM main.hilight h WHERE h.starid IN (" +
                  std::string(kStarsWithMoons) + ")") != 0) {
            return Fail(kGuru18No1);
        }
        if (HighlightedOutside(kStarsWithPlanets) != 0)
            return Fail(kGuru18No2, OldHighlightsHint(m_lastRun));
        // Nothing forbidden is highlighted by now, so finding nothing missing makes the highlights
        // exactly the wanted set.
        if (MissingFromHighlights(withoutMoons.c_str()) != 0) return Fail(kGuru18No3);
        return InsertedWithExcept(m_lastRun);
    }
};

}  // namespace

Verdict JudgeSetOperations(const JudgeInput& input) { return Chapter18(input).SetOperations(); }

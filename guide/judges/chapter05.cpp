// Chapter 5. Aggregates: the sum of y/x over every star.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"

namespace {

constexpr const char* kSumOfRatios = "SELECT SUM(y/x) FROM main.stars";

class Chapter05 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Aggregates() {
        if (NoStars()) return Fail(kGuru05NoStars);
        Check(kSumOfRatios);
        if (CellNumber(m_check, 1, 0) == CellNumber(m_user, 1, 0)) return Pass(kGuru05Ok);
        return Fail(kGuru05No);
    }
};

}  // namespace

Verdict JudgeAggregates(const JudgeInput& input) { return Chapter05(input).Aggregates(); }

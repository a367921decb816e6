// Chapter 3. SELECT .. FROM: the x, y and z of every star.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"

namespace {

class Chapter03 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict SelectFrom() {
        if (m_user.m_columnCount >= 4) return Fail(kGuru03No1);
        if (NoStars()) return Fail(kGuru03NoStars);
        if (m_user.m_rowCount == 0) return Fail(kGuru03NoResults);
        if (!HeaderIs(m_user, {"x", "y", "z"})) return Fail(kNotRight);
        // Every star: the result holds as many rows as there are stars, or
        // as many as the table keeps.
        const int stars = StarsInDatabase();
        const int kept = ResultTable::kMaxRows - 1;
        if (m_user.m_rowCount - 1 != (stars < kept ? stars : kept)) return Fail(kGuru03No2);
        return Pass(kGuru03Ok);
    }
};

}  // namespace

Verdict JudgeSelectFrom(const JudgeInput& input) { return Chapter03(input).SelectFrom(); }

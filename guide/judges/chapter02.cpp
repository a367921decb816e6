// Chapter 2. SELECT without a table: the seconds of a day, worked out.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/column_readers.h"
#include "guide/learner_text.h"

namespace {

class Chapter02 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Select() {
        if (!CellIsNumber(m_user, 1, 0, 86400)) return Fail(kGuru02No);
        if (!Multiplies(m_lastRun.sql)) return Fail(kGuru02No2);
        return Pass(kGuru02Ok);
    }
};

}  // namespace

Verdict JudgeSelect(const JudgeInput& input) { return Chapter02(input).Select(); }

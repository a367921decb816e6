// Chapter 1. Welcome: the Guru greets the learner, and the button moves on.
#include "guide/chapter_judge.h"
#include "guide/chapters.h"

namespace {

class Chapter01 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict Welcome() { return Pass(kGuru01Ok); }
};

}  // namespace

Verdict JudgeWelcome(const JudgeInput& input) { return Chapter01(input).Welcome(); }

// The judges of the chapters, one for each chapter with an exercise (in
// guide/judges/, a file a chapter).
#pragma once

#include "guide/chapter_judge.h"

// These share the signature of ChapterJudgeFunction, so a row of kChapters can hold each one's
// address and JudgeExercise can call it from there. guide/chapters.h declares them again, and both
// declarations must agree. JudgeWelcome is also compared by address, which lets its chapter pass
// over the check for a failed last run.
Verdict JudgeWelcome(const JudgeInput& input);
Verdict JudgeSelect(const JudgeInput& input);
Verdict JudgeSelectFrom(const JudgeInput& input);
Verdict JudgeWhereOrderBy(const JudgeInput& input);
Verdict JudgeAggregates(const JudgeInput& input);
Verdict JudgeInsertValues(const JudgeInput& input);
Verdict JudgeInsertSelect(const JudgeInput& input);
Verdict JudgeTransactions(const JudgeInput& input);
Verdict JudgeUpdate(const JudgeInput& input);
Verdict JudgeDistinctJoin(const JudgeInput& input);
Verdict JudgeSubquery(const JudgeInput& input);
Verdict JudgeLeftJoin(const JudgeInput& input);
Verdict JudgeView(const JudgeInput& input);
Verdict JudgeCreateTable(const JudgeInput& input);
Verdict JudgeConstraints(const JudgeInput& input);
Verdict JudgeAlterTable(const JudgeInput& input);
Verdict JudgeGroupBy(const JudgeInput& input);
Verdict JudgeSetOperations(const JudgeInput& input);
Verdict JudgeTrigger(const JudgeInput& input);
Verdict JudgeIndex(const JudgeInput& input);

// Judging the exercises of chapters 10 to 20: joins, subqueries, views, the
// learner's own tables, constraints, grouping, set operations, triggers and
// indexes.
#pragma once

#include "guide/chapter_checks.h"

// Judges chapter `index` (0-based: 9 is chapter 10) from the learner's last
// result and check queries of its own. Chapters with no exercise (the last
// entry, no selection, or an earlier chapter) pass without a page and without
// a check query. A check that tries statements does so inside a savepoint that
// it rolls back, so the learner's data stays as it was.
// `lastRun` is the learner's last run, which a check may run again on trial
// to see the learner's way.
Verdict JudgeLaterChapter(int index, const ResultTable& user, const LastRun& lastRun,
                          ResultTable& check, const CheckQuery& runCheck);

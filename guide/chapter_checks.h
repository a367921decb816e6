// Judging the exercise of a chapter: the learner's last result, the star count
// and the Guru's own check queries in, the verdict out.
#pragma once

#include <functional>

#include "query/result_table.h"

struct sqlite3;

struct Verdict {
    bool passed = true;
    // Archive entry of the verdict page; null keeps what the Guru pane shows.
    const char* page = nullptr;
    // A check rolled back the learner's transaction: the view must reload.
    bool sceneChanged = false;
};

// Runs one check query, collecting its rows into `into` (whose counts the
// judgement has already reset).
using CheckQuery = std::function<void(const char* sql, ResultTable& into)>;

// Judges chapter `index` (0-based, -1 for no selection). `user` is the
// learner's last result, `check` the table the check queries fill, `starCount`
// the number of stars the view holds.
Verdict JudgeExercise(int index, const ResultTable& user, ResultTable& check, int starCount,
                      const CheckQuery& runCheck);

// A check query on a connection; the result code is not looked at, and a
// null connection leaves the table without rows.
void RunCheckQuery(sqlite3* db, const char* sql, ResultTable& into);

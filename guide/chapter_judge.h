// What every chapter's judge is built from: the learner's last result and
// run, the check queries and the trial, and the checks that several
// chapters ask in the same words. A chapter's judge (guide/judges/) is a
// small class on this base with one method that gives the verdict.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/check_trial.h"
#include "guide/verdicts.h"

// What a judge is handed: the learner's last result and how that run ended,
// the table the check queries fill and the way to run one.
struct JudgeInput {
    const ResultTable& user;
    const LastRun& lastRun;
    ResultTable& check;
    const CheckQuery& runCheck;
};

// A chapter's judge: gives the verdict on the exercise from what it is handed.
using ChapterJudgeFunction = Verdict (*)(const JudgeInput& input);

// Sets of stars that more than one chapter reads, each a SELECT of one
// column named starid: the stars the expedition visits.
inline constexpr const char* kBrightestStars =
    "SELECT starid FROM main.stars WHERE intensity > 0.195";

class ChapterJudge {
  public:
    explicit ChapterJudge(const JudgeInput& input)
        : m_user(input.user),
          m_lastRun(input.lastRun),
          m_check(input.check),
          m_runCheck(input.runCheck) {}

  protected:
    void Check(const std::string& sql) {
        m_check.ResetCounts();
        m_runCheck(sql.c_str(), m_check);
    }
    int Count(const std::string& sql) { return CheckCount(m_runCheck, m_check, sql); }

    // The stars in the database, whatever the view could read of them; -1
    // without a stars table.
    int StarsInDatabase();
    bool NoStars() { return StarsInDatabase() <= 0; }
    bool HasPlanets() { return Count("SELECT COUNT(*) FROM main.planets") > 0; }

    // Whether the learner's last result holds the rows of `sql`, in any order.
    bool UserHasRowsOf(const char* sql);
    // Highlighted stars that exist but are not in `set`; -1 when it cannot tell.
    int HighlightedOutside(const char* set);
    // Stars of `set` that are not highlighted; -1 when it cannot tell.
    int MissingFromHighlights(const char* set);
    // Rows of `table` whose starid is not in `set`, plus stars of `set` that
    // are not in it; -1 when it cannot tell.
    int Difference(const std::string& table, const char* set);
    // Whether no star stands in more than one row of `table`.
    bool EachStarOnce(const std::string& table);
    int Exists(const char* type, const char* name);
    int ColumnsNamed(const char* table, const char* names);

    // The expedition table holds each of the brightest stars once.
    bool HoldsTheBrightestStars();
    // Whether the galaxy still has the stars that the expedition visits.
    bool HasTheBrightestStars();
    // Rows of the expedition table; -1 when it cannot tell.
    int ExpeditionRows() { return Count("SELECT COUNT(*) FROM main.expedition"); }

    const ResultTable& m_user;
    const LastRun& m_lastRun;
    ResultTable& m_check;
    const CheckQuery& m_runCheck;
};

// What a fail page of a chapter judged on its result shows of the
// difference: how many rows the task wants and the result gave, and the
// first few rows missing and extra, from the check's own comparison of
// sorted rows (as SortedRows gives them). `missing` and `extra`, when
// given, receive every row missing and extra.
std::string RowsNote(const std::vector<std::string>& wanted, const std::vector<std::string>& given,
                     std::vector<std::string>* missing = nullptr,
                     std::vector<std::string>* extra = nullptr);
// One row as SortedRows holds it, as a page shows it: its cells, cut short.
std::string RowText(const std::string& row);

// Whether the first cells of the table's header row are `names`, ASCII
// letters in any case.
bool HeaderIs(const ResultTable& table, std::initializer_list<const char*> names);

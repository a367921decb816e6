/*
 * Runs queries inside a trial and keeps their results as lists of joined rows that can be
 * compared. All queries share the one table `check`, so each result is copied into a ResultRows
 * before the next query overwrites it. ReadAgainOnTrial passes its work to OnTrial, which calls it
 * only when nothing bars the trial.
 */
#include "guide/reads_on_trial.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "guide/way_trials.h"
#include "query/result_table.h"

std::vector<const char*> StarsStoredBackwards() {
    return {"CREATE TEMP TABLE stars AS SELECT * FROM main.stars ORDER BY starid DESC",
            "CREATE INDEX main.guru_trial_backwards ON stars (intensity)"};
}

bool ResultRows::SameSetAs(const ResultRows& other) const {
    if (columns != other.columns || rows.size() != other.rows.size()) return false;
    // Sorted copies keep duplicates, so a, a, b does not equal a, b, b.
    std::vector<std::string> mine = rows;
    std::vector<std::string> theirs = other.rows;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    return mine == theirs;
}

ResultRows RowsInOrder(const ResultTable& table) {
    ResultRows result;
    // Row 0 holds no data. A result without data rows keeps columns at 0, so two empty results are
    // equal whatever their widths.
    if (table.m_rowCount < 2) return result;
    result.columns = table.m_columnCount;
    for (int r = 1; r < table.m_rowCount; ++r) {
        std::string row;
        // A unit separator between the cells: no cell text of the galaxy holds one.
        for (int c = 0; c < table.m_columnCount; ++c) row += table.Cell(r, c) + '\x1f';
        result.rows.push_back(std::move(row));
    }
    return result;
}

ResultRows RowsOfQuery(const CheckQuery& runCheck, ResultTable& check, const std::string& sql) {
    check.ResetCounts();
    runCheck(sql.c_str(), check);
    return RowsInOrder(check);
}

TrialEnd OnTrial(const CheckQuery& runCheck, ResultTable& check,
                 const std::function<void(CheckTrial& trial)>& work, CheckTrial::Runs runs) {
    TrialEnd end;
    CheckTrial trial(runCheck, check, runs);
    end.bar = trial.Barred();
    if (end.bar != CheckTrial::Bar::None) {
        end.refusal = trial.Refusal();
        return end;
    }
    // This comes before `work` because it drops TEMP tables, and `work` may make one of its own,
    // as the changes of StarsStoredBackwards do.
    ReadTheMainTables(runCheck, check);
    work(trial);
    end.lost = trial.Unfinished();
    if (end.lost) end.unfinished = trial.UnfinishedVerdict();
    return end;
}

TrialReads ReadAgainOnTrial(const LastRun& runs, const CheckQuery& runCheck, ResultTable& check,
                            const std::vector<const char*>& changes, const std::string& answer) {
    TrialReads reads;
    const TrialEnd end = OnTrial(runCheck, check, [&](CheckTrial& trial) {
        for (const char* statement : changes) trial.Try(statement);
        if (trial.Unfinished()) return;
        reads.wanted = RowsOfQuery(runCheck, check, answer);
        for (const std::string& statement : SplitStatements(runs.sql)) {
            if (!OnlyReads(statement)) continue;
            ResultRows rows = RowsOfQuery(runCheck, check, statement);
            // A read without rows leaves the earlier one in place: after reads of 5 and 0 rows,
            // the 5 rows stay.
            if (!rows.rows.empty()) reads.given = std::move(rows);
        }
    });
    reads.bar = end.bar;
    reads.refusal = end.refusal;
    reads.lost = end.lost;
    reads.unfinished = end.unfinished;
    return reads;
}

// The learner's SQL run on a thread of its own, so that the window stays live
// (it repaints, the galaxy turns, Esc is seen at once) however long one engine
// step takes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "query/query_runner.h"

struct sqlite3;

// 1. The constructor starts RunQuery(db, sql, ...) on a new thread. Until
//    Finish() returns, nobody else touches `db`. The rows go to a table of
//    the run's own, which Finish() swaps into `table`: until then `table`
//    keeps what it held. The run's table can be a spare of the caller's,
//    handed back by TakeSpare() once the run has ended, holding what `table`
//    held: a table is a thousand rows of cells, made and freed in about half
//    a millisecond, a third of a quick run.
// 2. Stop() may be called at any time from the owner's thread: it ends the
//    running statement with the engine's own interrupt, and the statements
//    between two of them through the run's stop hook.
// 3. Finish() waits for the thread and hands over the outcome once. A run
//    that failed inside the program (RunQuery threw) has an error page that
//    says so, with the exception's text.
// 3a. A follow-up, when given, runs on the thread after the statements with
//    the connection still the run's: `decide` before the outcome is handed
//    over, and `work`, if it said so, after it. TakeOutcome() hands the
//    outcome over as soon as the statements have ended, while `work` goes on;
//    Finish() then waits for `work` too. Stop() ends statements only, never
//    the follow-up's.
// 3b. When no thread can be had, the run has ended at once, its outcome a
//    page that says so; nothing touched `db`.
// 4. The destructor stops a run still going and waits for it, so the
//    connection outlives every use the thread makes of it.
// 5. LeaveToProcessEnd() gives up on a run that no stop ends: its thread
//    goes on, on the run's own members only, until the process ends.
class BackgroundRun {
  public:
    using Clock = std::chrono::steady_clock;
    // What the thread runs; RunQuery, or a stand-in in a test.
    using RunFunction = std::function<QueryOutcome(sqlite3*, const std::string&, ResultTable&,
                                                   const std::function<bool()>&)>;

    struct FollowUp {
        std::function<bool(sqlite3*, const QueryOutcome&)> decide;
        std::function<void(sqlite3*)> work;
    };

    BackgroundRun(sqlite3* db, std::string sql, ResultTable& table, RunFunction run = RunFunction(),
                  FollowUp followUp = FollowUp(), std::unique_ptr<ResultTable> spare = nullptr);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Waits at most `milliseconds`; whether the run has ended, its
    // follow-up included.
    bool WaitFor(int milliseconds);
    bool Done() const { return m_done.load(); }
    // The same for the statements alone: their outcome can be taken.
    bool WaitForOutcome(int milliseconds);
    bool OutcomeReady() const { return m_outcomeReady.load(); }
    // Waits for the statements and hands their outcome over, and the rows
    // into the caller's table, while the follow-up may go on; Finish() then
    // gives an empty outcome.
    QueryOutcome TakeOutcome();
    // Once the outcome is ready: whether the follow-up's work runs.
    bool FollowingUp() const { return m_followingUp.load(); }
    void Stop();
    bool StopRequested() const { return m_stop.load(); }
    // Since the run began.
    Clock::duration Elapsed() const { return Clock::now() - m_start; }
    QueryOutcome Finish();
    // After Finish(): the run's table, for the next run; null once taken.
    std::unique_ptr<ResultTable> TakeSpare();
    // Leaves `run`'s thread running, and `run` with it, to the process's end.
    static void LeaveToProcessEnd(std::unique_ptr<BackgroundRun> run);

  private:
    void Run(std::string sql, RunFunction run, FollowUp followUp);
    bool WaitUntil(const std::atomic<bool>& flag, int milliseconds);

    sqlite3* m_db;
    ResultTable& m_callersTable;
    // The thread's until the outcome is handed over; never null until then.
    std::unique_ptr<ResultTable> m_table;
    Clock::time_point m_start;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_outcomeReady{false};
    std::atomic<bool> m_followingUp{false};
    bool m_outcomeTaken = false;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    QueryOutcome m_outcome;
    std::thread m_thread;
};

// The learner's SQL run on a thread of its own, so that the window stays live
// (it repaints, the galaxy turns, Esc is seen at once) however long one engine
// step takes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "query/query_runner.h"

struct sqlite3;

// 1. The constructor starts RunQuery(db, sql, table) on a new thread. Until
//    Finish() returns, nobody else touches `db` or `table`.
// 2. Stop() may be called at any time from the owner's thread: it ends the
//    running statement with the engine's own interrupt, and the statements
//    between two of them through the run's stop hook.
// 3. Finish() waits for the thread and hands over the outcome once.
// 4. The destructor stops a run still going and waits for it, so the
//    connection and the table outlive every use the thread makes of them.
class BackgroundRun {
  public:
    using Clock = std::chrono::steady_clock;

    BackgroundRun(sqlite3* db, std::string sql, ResultTable& table);
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // Waits at most `milliseconds`; whether the run has ended.
    bool WaitFor(int milliseconds);
    bool Done() const { return m_done.load(); }
    void Stop();
    bool StopRequested() const { return m_stop.load(); }
    // Since the run began.
    Clock::duration Elapsed() const { return Clock::now() - m_start; }
    QueryOutcome Finish();

  private:
    void Run(std::string sql, ResultTable& table);

    sqlite3* m_db;
    Clock::time_point m_start;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::condition_variable m_ended;
    QueryOutcome m_outcome;
    std::thread m_thread;
};

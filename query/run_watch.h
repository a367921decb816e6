// Bounds and stops the statements run on a connection, through the engine's
// progress handler: the only way to end a statement from the thread that
// runs it.
#pragma once

#include <chrono>
#include <functional>

struct sqlite3;

struct RunLimits {
    // Engine steps over all statements run while the watch lives; 0: none.
    long long maxSteps = 0;
    // Milliseconds since the watch began; 0: none.
    int maxMilliseconds = 0;
    // Asked every few milliseconds of running; true stops the statement.
    std::function<bool()> shouldStop;
};

// Installs the progress handler on `db` (which may be null) for its
// lifetime. A statement it stops fails with SQLITE_INTERRUPT.
class RunWatch {
  public:
    // Steps between two calls of the handler.
    static constexpr int kStepsPerCall = 1000;
    // How often `shouldStop` is asked: often enough for a key press, rarely
    // enough that asking costs nothing beside the statement.
    static constexpr int kPollMilliseconds = 15;

    RunWatch(sqlite3* db, RunLimits limits);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // `shouldStop` ended a statement.
    bool Stopped() const { return m_stopped; }
    // Between two statements: whether `shouldStop` asks to stop, asked as
    // often as while they run; true from then on. A statement too short for
    // the progress handler is never stopped while it runs, so a text of
    // many such statements is stopped here.
    bool StopAskedBetweenStatements();
    // A limit ended a statement.
    bool OverBudget() const { return m_overBudget; }

  private:
    using Clock = std::chrono::steady_clock;
    static int OnProgress(void* watch);
    // Asks `shouldStop` when kPollMilliseconds have passed since it was last
    // asked (or since the start).
    bool PollStop(Clock::time_point now);

    sqlite3* m_db;
    RunLimits m_limits;
    Clock::time_point m_start;
    Clock::time_point m_lastPoll;
    long long m_steps = 0;
    bool m_stopped = false;
    bool m_overBudget = false;
};

/*
 * Limits a run from inside SQLite's progress callback, where a non-zero answer interrupts the
 * running statement. Each callback adds its steps, tests the step and time limits, and asks the
 * stop hook last, through the same throttled poll that callers use between statements. Both
 * outcomes are flags that stay set, so one watch covers a whole run.
 */
#include "query/run_watch.h"

#include <sqlite3.h>

#include <utility>

RunWatch::RunWatch(sqlite3* db, RunLimits limits)
    : m_db(db), m_limits(std::move(limits)), m_start(Clock::now()), m_lastPoll(m_start) {
    // The engine keeps this raw pointer until the destructor clears it, so the watch must not
    // outlive the connection.
    if (m_db) sqlite3_progress_handler(m_db, kStepsPerCall, &RunWatch::OnProgress, this);
}

RunWatch::~RunWatch() {
    if (m_db) sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

int RunWatch::OnProgress(void* context) {
    auto& watch = *static_cast<RunWatch*>(context);
    // Once stopped, every later statement of the same run stops too.
    if (watch.m_stopped || watch.m_overBudget) return 1;
    watch.m_steps += kStepsPerCall;
    const RunLimits& limits = watch.m_limits;
    if (limits.maxSteps > 0 && watch.m_steps > limits.maxSteps) {
        watch.m_overBudget = true;
        return 1;
    }
    if (limits.maxMilliseconds <= 0 && !limits.shouldStop) return 0;
    const Clock::time_point now = Clock::now();
    if (limits.maxMilliseconds > 0 &&
        now - watch.m_start > std::chrono::milliseconds(limits.maxMilliseconds)) {
        watch.m_overBudget = true;
        return 1;
    }
    return watch.PollStop(now) ? 1 : 0;
}

bool RunWatch::PollStop(Clock::time_point now) {
    if (m_stopped) return true;
    if (!m_limits.shouldStop || now - m_lastPoll < std::chrono::milliseconds(kPollMilliseconds))
        return false;
    // Noted before the hook runs, so one that throws is also left alone for the full interval.
    m_lastPoll = now;
    // The hook is the window's; nothing it throws may cross the engine.
    try {
        m_stopped = m_limits.shouldStop();
    } catch (...) {
        m_stopped = false;
    }
    return m_stopped;
}

bool RunWatch::StopAskedBetweenStatements() { return PollStop(Clock::now()); }

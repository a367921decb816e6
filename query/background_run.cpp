#include "query/background_run.h"

#include <sqlite3.h>

#include <utility>

BackgroundRun::BackgroundRun(sqlite3* db, std::string sql, ResultTable& table)
    : m_db(db), m_start(Clock::now()) {
    // Started last: every member it reads is in place.
    m_thread = std::thread(&BackgroundRun::Run, this, std::move(sql), std::ref(table));
}

BackgroundRun::~BackgroundRun() {
    if (!m_thread.joinable()) return;
    Stop();
    m_thread.join();
}

void BackgroundRun::Run(std::string sql, ResultTable& table) {
    QueryOutcome outcome;
    try {
        outcome = RunQuery(m_db, sql, table, [this] { return m_stop.load(); });
    } catch (...) {
        // RunQuery reports its own failures as pages; nothing may end the
        // thread with an exception, which would end the program.
        outcome = QueryOutcome{};
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = std::move(outcome);
        m_done = true;
    }
    m_ended.notify_all();
}

bool BackgroundRun::WaitFor(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [this] { return m_done.load(); });
}

void BackgroundRun::Stop() {
    m_stop = true;
    // Between two statements there is nothing to interrupt; the stop hook,
    // asked every few milliseconds of running, ends the next one.
    if (m_db && !m_done) sqlite3_interrupt(m_db);
}

QueryOutcome BackgroundRun::Finish() {
    if (m_thread.joinable()) m_thread.join();
    return std::move(m_outcome);
}

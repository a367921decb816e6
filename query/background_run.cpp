#include "query/background_run.h"

#include <sqlite3.h>

#include <exception>
#include <system_error>
#include <utility>

#include "query/result_page.h"
#include "query/translated.h"

namespace {

// The page of a run that ended in the program's own code, not the engine's.
QueryOutcome FailedInsideTheProgram(const char* what) {
    QueryOutcome outcome;
    outcome.error = std::string("the run failed inside the program") +
                    (what && *what ? std::string(": ") + what : std::string());
    outcome.page = BuildErrorPage(
        ((what && *what ? Said(Tr("The run failed inside Orbitra itself, not because of your "
                                  "SQL. The program's message: %s"),
                               what)
                        : std::string(Tr("The run failed inside Orbitra itself, not because "
                                         "of your SQL. The program gave no message."))) +
         Tr(" Statements that ran before it keep their effect."))
            .c_str());
    return outcome;
}

// The page of a run that never began: no thread could be had for it.
QueryOutcome NotStarted(const char* what) {
    QueryOutcome outcome;
    outcome.error = std::string("the run could not start: ") + what;
    outcome.page = BuildErrorPage(
        Said(Tr("The run could not start (%s); none of your SQL ran. Try again in a moment."), what)
            .c_str());
    // Nothing ran: the galaxy is as it was.
    outcome.mayHaveChanged = false;
    return outcome;
}

}  // namespace

BackgroundRun::BackgroundRun(sqlite3* db, std::string sql, ResultTable& table, RunFunction run,
                             FollowUp followUp, std::unique_ptr<ResultTable> spare)
    : m_db(db),
      m_callersTable(table),
      m_table(spare ? std::move(spare) : std::make_unique<ResultTable>()),
      m_start(Clock::now()) {
    if (!run)
        run = [](sqlite3* d, const std::string& s, ResultTable& t,
                 const std::function<bool()>& stop) { return RunQuery(d, s, t, stop); };
    // Started last: every member it reads is in place.
    try {
        m_thread = std::thread(&BackgroundRun::Run, this, std::move(sql), std::move(run),
                               std::move(followUp));
    } catch (const std::system_error& failure) {
        // No thread to be had (a limit on them): the run ends here, having
        // touched nothing.
        m_outcome = NotStarted(failure.what());
        m_outcomeReady = true;
        m_done = true;
    }
}

BackgroundRun::~BackgroundRun() {
    if (!m_thread.joinable()) return;
    Stop();
    m_thread.join();
}

void BackgroundRun::Run(std::string sql, RunFunction run, FollowUp followUp) {
    QueryOutcome outcome;
    // Nothing may end the thread with an exception, which would end the
    // program; RunQuery reports the engine's failures as pages itself.
    try {
        try {
            outcome = run(m_db, sql, *m_table, [this] { return m_stop.load(); });
        } catch (const std::exception& failure) {
            outcome = FailedInsideTheProgram(failure.what());
        } catch (...) {
            outcome = FailedInsideTheProgram(nullptr);
        }
    } catch (...) {
        // Not even the page could be made: the window shows its own.
        outcome = QueryOutcome{};
    }
    bool follow = false;
    if (followUp.decide && followUp.work) {
        try {
            follow = followUp.decide(m_db, outcome);
        } catch (...) {
            follow = false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outcome = std::move(outcome);
        m_followingUp = follow;
        m_outcomeReady = true;
    }
    m_ended.notify_all();
    if (follow) {
        try {
            followUp.work(m_db);
        } catch (...) {
            // The follow-up's own to report; the run's outcome stands.
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
}

bool BackgroundRun::WaitUntil(const std::atomic<bool>& flag, int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [&flag] { return flag.load(); });
}

bool BackgroundRun::WaitFor(int milliseconds) { return WaitUntil(m_done, milliseconds); }

bool BackgroundRun::WaitForOutcome(int milliseconds) {
    return WaitUntil(m_outcomeReady, milliseconds);
}

void BackgroundRun::Stop() {
    // Under the lock that hands the outcome over: once the statements have
    // ended, the follow-up's statements are not interrupted.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    // Between two statements there is nothing to interrupt; the stop hook,
    // asked every few milliseconds of running, ends the next one. An
    // interrupt that finds no statement running is cleared by the engine
    // when the next one starts.
    if (m_db && !m_outcomeReady) sqlite3_interrupt(m_db);
}

QueryOutcome BackgroundRun::TakeOutcome() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ended.wait(lock, [this] { return m_outcomeReady.load(); });
    }
    if (m_outcomeTaken) return QueryOutcome{};
    m_outcomeTaken = true;
    // The table the run filled becomes the caller's; the caller's old one
    // is the run's, the spare of the next. The thread writes neither from
    // here on.
    std::swap(*m_table, m_callersTable);
    return std::move(m_outcome);
}

QueryOutcome BackgroundRun::Finish() {
    if (m_thread.joinable()) m_thread.join();
    return TakeOutcome();
}

std::unique_ptr<ResultTable> BackgroundRun::TakeSpare() {
    if (m_thread.joinable()) m_thread.join();
    return std::move(m_table);
}

void BackgroundRun::LeaveToProcessEnd(std::unique_ptr<BackgroundRun> run) {
    if (!run) return;
    run->Stop();
    if (run->m_thread.joinable()) run->m_thread.detach();
    // The thread still uses the object; only the process's end frees it.
    static_cast<void>(run.release());
}

#include "guide/check_trial.h"

#include <algorithm>

#include "guide/archive_entries.h"
#include "guide/column_readers.h"
#include "guide/verdicts.h"
#include "query/translated.h"

namespace {

constexpr const char* kSavepoint = "SAVEPOINT guru_trial";
// Both halves run even when the first fails (no savepoint open): a trial
// never leaves a transaction of its own behind.
constexpr const char* kRollBackTrial = "ROLLBACK TO guru_trial";
constexpr const char* kReleaseTrial = "RELEASE guru_trial";
// BEGIN fails inside a transaction, and then the SELECT does not run; with
// none open, the ROLLBACK ends the one that BEGIN opened.
constexpr const char* kNoTransactionOpen = "BEGIN; ROLLBACK; SELECT 1";
// Triggers that can roll back, the learner's temporary ones too. Text is the
// only way to tell beforehand; a trigger merely naming both words is refused
// as well, which costs the learner a COMMIT and nothing else. GLOB on the
// lower-cased text, since PRAGMA case_sensitive_like changes what LIKE
// matches.
constexpr const char* kRollbackTriggers =
    "SELECT COUNT(*) FROM (SELECT sql FROM main.sqlite_master WHERE type = 'trigger' UNION ALL "
    "SELECT sql FROM sqlite_temp_master WHERE type = 'trigger') WHERE lower(sql) GLOB "
    "'*raise*rollback*'";
// Triggers that a trial row may fire: those of orbitra.db and the TEMP ones
// (a trigger of an attached file fires only on its own tables, which no
// trial writes).
constexpr const char* kTriggers =
    "SELECT COUNT(*) FROM (SELECT name FROM main.sqlite_master WHERE type = 'trigger' UNION ALL "
    "SELECT name FROM sqlite_temp_master WHERE type = 'trigger')";
// Without a journal, ROLLBACK TO takes nothing back of what was written in
// that schema: the trial's rows would stay. MEMORY, WAL and the rest of the
// modes roll back. TEMP is listed once it is in use.
constexpr const char* kSchemaWithoutJournal =
    "SELECT d.name FROM pragma_database_list d, pragma_journal_mode(d.name) j WHERE "
    "j.journal_mode = 'off' ORDER BY d.seq LIMIT 1";
// A statement quoted on a page is cut at this many bytes.
constexpr size_t kQuotedBytes = 300;
constexpr const char* kQueryOnly = "PRAGMA query_only";
constexpr const char* kChecksIgnored = "PRAGMA ignore_check_constraints";

std::string OpenTransactionNote(const char* reason) {
    return "<p><b>" + std::string(Tr("What I would have run")) + "</b>: " + Tr(reason) + "</p>";
}

}  // namespace

int CheckCount(const CheckQuery& runCheck, ResultTable& check, const std::string& sql) {
    check.ResetCounts();
    runCheck(sql.c_str(), check);
    if (check.m_rowCount < 2 || check.m_columnCount < 1) return -1;
    return CellInteger(check, 1, 0);
}

CheckTrial::CheckTrial(const CheckQuery& runCheck, ResultTable& check, Runs runs)
    : m_runCheck(runCheck), m_check(check) {
    m_learnersTransaction = !NoTransactionOpen();
    m_bar = FindBar(runs);
    if (m_bar == Bar::None) Check(kSavepoint);
}

CheckTrial::~CheckTrial() {
    if (m_bar != Bar::None) return;
    // A destructor lets nothing escape; a check that cannot run leaves the
    // savepoint to the learner's next ROLLBACK or COMMIT.
    try {
        Check(kRollBackTrial);
        Check(kReleaseTrial);
    } catch (...) {
    }
}

CheckTrial::Bar CheckTrial::FindBar(Runs runs) {
    m_schema = SchemaWithoutJournal(m_runCheck, m_check);
    if (!m_schema.empty()) return Bar::NoJournal;
    if (CheckCount(m_runCheck, m_check, kQueryOnly) != 0) return Bar::QueryOnly;
    if (CheckCount(m_runCheck, m_check, kChecksIgnored) != 0) return Bar::ChecksIgnored;
    if (!m_learnersTransaction) return Bar::None;
    if (CheckCount(m_runCheck, m_check, kRollbackTriggers) != 0) return Bar::RollbackTrigger;
    if (runs == Runs::TheLearnersWrites) return Bar::WritesInTransaction;
    if (CheckCount(m_runCheck, m_check, kTriggers) != 0) return Bar::TriggerInTransaction;
    return Bar::None;
}

bool CheckTrial::TimeLeft() {
    if (!m_outOfTime) {
        m_outOfTime =
            std::chrono::steady_clock::now() - m_start > std::chrono::milliseconds(kMilliseconds);
    }
    return !m_outOfTime;
}

void CheckTrial::Try(const std::string& sql) {
    if (m_bar != Bar::None || !m_lostBy.empty() || !TimeLeft()) return;
    ++m_tried;
    Check(sql.c_str());
    if (!NoTransactionOpen()) return;
    if (m_learnersTransaction) {
        m_lostBy = sql;
    } else {
        // The rollback refused the row as it would refuse the learner's;
        // the rows still to come need a savepoint, or they would be kept.
        Check(kSavepoint);
    }
}

Verdict CheckTrial::UnfinishedVerdict() const {
    if (m_lostBy.empty()) {
        return Fail(kTrialTimedOut,
                    "<p><b>" + std::string(Tr("I ran")) + "</b>: " +
                        Said(Tr("%d statement(s) on trial in %d seconds, and had more to run."),
                             static_cast<int>(m_tried), static_cast<int>(kMilliseconds / 1000)) +
                        "</p>");
    }
    // Quoted cut short, not inside a character.
    size_t cut = std::min(m_lostBy.size(), kQuotedBytes);
    while (cut > 0 && cut < m_lostBy.size() &&
           (static_cast<unsigned char>(m_lostBy[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return Verdict{false, kTrialRolledBack, true,
                   "<p><b>" + std::string(Tr("The statement that ended it")) + "</b>: <tt>" +
                       EscapeHtml(m_lostBy.substr(0, cut).c_str()) +
                       (cut < m_lostBy.size() ? " .." : "") + "</tt></p>"};
}

Verdict CheckTrial::Refusal() const { return BarredTrial(m_bar, m_schema); }

bool CheckTrial::NoTransactionOpen() {
    return CheckCount(m_runCheck, m_check, kNoTransactionOpen) == 1;
}

void CheckTrial::Check(const char* sql) {
    m_check.ResetCounts();
    m_runCheck(sql, m_check);
}

std::string SchemaWithoutJournal(const CheckQuery& runCheck, ResultTable& check) {
    check.ResetCounts();
    runCheck(kSchemaWithoutJournal, check);
    if (check.m_rowCount < 2 || check.m_columnCount < 1) return "";
    return check.Cell(1, 0);
}

Verdict BarredTrial(CheckTrial::Bar bar, const std::string& schema) {
    std::string setting;
    switch (bar) {
        case CheckTrial::Bar::NoJournal: {
            const std::string name = EscapeHtml(schema.c_str());
            const std::string mode = "<tt>PRAGMA " + name + ".journal_mode</tt>";
            const std::string run = "<tt>PRAGMA " + name +
                                    ".journal_mode = " + (schema == "main" ? "DELETE" : "MEMORY") +
                                    "</tt>";
            const std::string in = "<tt>" + name + "</tt>";
            setting = schema == "main" || schema == "temp"
                          ? Said(Tr("%s is <tt>OFF</tt>: without a journal nothing written in %s "
                                    "can be taken back. Run %s."),
                                 mode.c_str(), in.c_str(), run.c_str())
                          : Said(Tr("%s is <tt>OFF</tt>: without a journal nothing written in %s "
                                    "can be taken back. Run %s, or %s."),
                                 mode.c_str(), in.c_str(), run.c_str(),
                                 ("<tt>DETACH " + name + "</tt>").c_str());
            break;
        }
        case CheckTrial::Bar::QueryOnly:
            setting = Said(Tr("%s is on: no row can be written. Run %s."),
                           "<tt>PRAGMA query_only</tt>", "<tt>PRAGMA query_only = OFF</tt>");
            break;
        case CheckTrial::Bar::ChecksIgnored:
            setting = Said(Tr("%s is on: your CHECK constraints would let every row in. Run %s."),
                           "<tt>PRAGMA ignore_check_constraints</tt>",
                           "<tt>PRAGMA ignore_check_constraints = OFF</tt>");
            break;
        case CheckTrial::Bar::RollbackTrigger:
            return Fail(kTrialRefused, OpenTransactionNote(TrMark(
                                           "rows of my own, and a trigger of yours can end a "
                                           "transaction with <tt>RAISE(ROLLBACK, ..)</tt>.")));
        case CheckTrial::Bar::TriggerInTransaction:
            return Fail(kTrialRefused, OpenTransactionNote(TrMark(
                                           "rows of my own, and a trigger of yours would fire "
                                           "on them. Had it run too long, I could only have "
                                           "stopped it.")));
        case CheckTrial::Bar::WritesInTransaction:
            return Fail(kTrialRefused,
                        OpenTransactionNote(TrMark("your own statements again, on a galaxy changed "
                                                   "for the trial. Had they run too long, I could "
                                                   "only have stopped them.")));
        case CheckTrial::Bar::None:
            return Verdict{};
    }
    return Fail(kTrialSetting,
                "<p><b>" + std::string(Tr("The setting")) + "</b>: " + setting + "</p>");
}

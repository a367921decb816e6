#include "guide/check_trial.h"

#include "guide/archive_entries.h"
#include "guide/column_readers.h"
#include "guide/verdicts.h"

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
// Without a journal, ROLLBACK TO takes nothing back: the trial's rows would
// stay in the learner's tables.
constexpr const char* kJournalOff = "SELECT 1 FROM pragma_journal_mode WHERE journal_mode = 'off'";
constexpr const char* kQueryOnly = "PRAGMA query_only";
constexpr const char* kChecksIgnored = "PRAGMA ignore_check_constraints";

}  // namespace

int CheckCount(const CheckQuery& runCheck, ResultTable& check, const std::string& sql) {
    check.ResetCounts();
    runCheck(sql.c_str(), check);
    if (check.m_rowCount < 2 || check.m_columnCount < 1) return -1;
    return CellInteger(check, 1, 0);
}

CheckTrial::Bar CheckTrial::Begin() {
    m_learnersTransaction = !NoTransactionOpen();
    m_lost = false;
    const Bar setting = SettingBar();
    if (setting != Bar::None) return setting;
    if (m_learnersTransaction && CheckCount(m_runCheck, m_check, kRollbackTriggers) != 0) {
        return Bar::RollbackTrigger;
    }
    Check(kSavepoint);
    return Bar::None;
}

CheckTrial::Bar CheckTrial::SettingBar() {
    if (JournalOff(m_runCheck, m_check)) return Bar::NoJournal;
    if (CheckCount(m_runCheck, m_check, kQueryOnly) != 0) return Bar::QueryOnly;
    if (CheckCount(m_runCheck, m_check, kChecksIgnored) != 0) return Bar::ChecksIgnored;
    return Bar::None;
}

void CheckTrial::Try(const std::string& sql) {
    if (m_lost) return;
    Check(sql.c_str());
    if (!NoTransactionOpen()) return;
    if (m_learnersTransaction) {
        m_lost = true;
    } else {
        // The rollback refused the row as it would refuse the learner's;
        // the rows still to come need a savepoint, or they would be kept.
        Check(kSavepoint);
    }
}

void CheckTrial::End() {
    Check(kRollBackTrial);
    Check(kReleaseTrial);
}

bool CheckTrial::NoTransactionOpen() {
    return CheckCount(m_runCheck, m_check, kNoTransactionOpen) == 1;
}

void CheckTrial::Check(const char* sql) {
    m_check.ResetCounts();
    m_runCheck(sql, m_check);
}

bool JournalOff(const CheckQuery& runCheck, ResultTable& check) {
    return CheckCount(runCheck, check, kJournalOff) != -1;
}

Verdict BarredTrial(CheckTrial::Bar bar) {
    const char* setting = nullptr;
    switch (bar) {
        case CheckTrial::Bar::NoJournal:
            setting =
                "<tt>PRAGMA journal_mode</tt> is <tt>OFF</tt>: without a journal nothing "
                "can be taken back. Run <tt>PRAGMA journal_mode = DELETE</tt>.";
            break;
        case CheckTrial::Bar::QueryOnly:
            setting =
                "<tt>PRAGMA query_only</tt> is on: no row can be written. Run "
                "<tt>PRAGMA query_only = OFF</tt>.";
            break;
        case CheckTrial::Bar::ChecksIgnored:
            setting =
                "<tt>PRAGMA ignore_check_constraints</tt> is on: your CHECK constraints "
                "would let every row in. Run <tt>PRAGMA ignore_check_constraints = OFF</tt>.";
            break;
        default:
            return Fail(kTrialRefused);
    }
    return Fail(kTrialSetting, std::string("<p><b>The setting</b>: ") + setting + "</p>");
}

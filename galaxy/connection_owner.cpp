/*
 * Counts the loans of one connection and refuses whatever would clash with them. Borrow and
 * LendToRun raise a counter and return a Loan, whose destructor lowers it again through Return.
 * Replace and Take go ahead only once both counters are zero and no run was left behind.
 */
#include "galaxy/connection_owner.h"

#include <sqlite3.h>

#include <utility>

ConnectionOwner::Loan::~Loan() { Return(); }

// Emptying the source keeps its destructor from returning the same loan twice.
ConnectionOwner::Loan::Loan(Loan&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)),
      m_db(std::exchange(other.m_db, nullptr)),
      m_run(other.m_run) {}

ConnectionOwner::Loan& ConnectionOwner::Loan::operator=(Loan&& other) noexcept {
    if (this == &other) return *this;
    // The loan held so far goes back first, or its count would never come down.
    Return();
    m_owner = std::exchange(other.m_owner, nullptr);
    m_db = std::exchange(other.m_db, nullptr);
    m_run = other.m_run;
    return *this;
}

void ConnectionOwner::Loan::Return() {
    if (!m_owner) return;
    if (m_run) {
        --m_owner->m_runLoans;
    } else {
        --m_owner->m_borrows;
    }
    m_owner = nullptr;
    m_db = nullptr;
}

ConnectionOwner::ConnectionOwner(DatabaseConnection db, Closing closing)
    : m_db(std::move(db)), m_closing(closing) {}

ConnectionOwner::~ConnectionOwner() {
    // A thread may still be running on it; the process's end closes it.
    if (m_closing == Closing::KeptByCaller || m_leftBehind) m_db.release();
}

// Open borrows are not checked, which is what lets them nest.
ConnectionOwner::Loan ConnectionOwner::Borrow() {
    if (m_runLoans > 0 || m_leftBehind || !m_db) return Loan();
    ++m_borrows;
    return Loan(this, m_db.get(), false);
}

ConnectionOwner::Loan ConnectionOwner::LendToRun() {
    if (Lent() || !m_db) return Loan();
    ++m_runLoans;
    return Loan(this, m_db.get(), true);
}

bool ConnectionOwner::Replace(sqlite3* fresh) {
    if (Lent()) {
        if (fresh != m_db.get()) sqlite3_close_v2(fresh);
        return false;
    }
    // Released first, so that reset does not close a handle that belongs to the caller.
    if (m_closing == Closing::KeptByCaller && fresh != m_db.get()) m_db.release();
    m_db.reset(fresh);
    return true;
}

DatabaseConnection ConnectionOwner::Take() {
    if (Lent()) return DatabaseConnection();
    return std::move(m_db);
}

void ConnectionOwner::LeaveToProcessEnd(Loan loan) {
    // Any other loan is returned as usual when the parameter goes.
    if (!loan.m_run || loan.m_owner != this) return;
    m_leftBehind = true;
    // Never returned: the count stays, and Lent() stays true.
    loan.m_owner = nullptr;
    loan.m_db = nullptr;
}

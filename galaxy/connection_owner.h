// The galaxy connection's one owner: it lends the handle, never hands it out,
// so that no two threads ever use the connection at once.
#pragma once

#include "galaxy/database_connection.h"

struct sqlite3;

// 1. Borrow() lends the handle to the owner's thread for the loan's scope.
//    While a run holds the connection it lends nothing: the loan is null.
//    Borrows may nest.
// 2. LendToRun() lends the handle to a run on a thread of its own, only
//    while nothing else is lent; the run's loan is null otherwise. Until it
//    is returned (the loan goes), every Borrow() is null.
// 3. Replace() and Take() are refused while anything is lent, so that no
//    loan ever outlives its handle.
// 4. A run's loan left to the process's end (LeaveToProcessEnd) is never
//    returned: the handle is never closed nor replaced from then on, since
//    the run's thread may still use it.
// Every call is made on the owner's thread; only a run's loan crosses to
// another thread, and it is made and returned on the owner's.
class ConnectionOwner {
  public:
    // Whether the owner closes its handle when it goes.
    enum class Closing { Closes, KeptByCaller };

    // A handle lent for the loan's scope; null when nothing could be lent.
    class Loan {
      public:
        Loan() = default;
        ~Loan();
        Loan(Loan&& other) noexcept;
        Loan& operator=(Loan&& other) noexcept;
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;

        sqlite3* get() const { return m_db; }
        explicit operator bool() const { return m_db != nullptr; }

      private:
        friend class ConnectionOwner;
        Loan(ConnectionOwner* owner, sqlite3* db, bool run)
            : m_owner(owner), m_db(db), m_run(run) {}
        void Return();

        ConnectionOwner* m_owner = nullptr;
        sqlite3* m_db = nullptr;
        bool m_run = false;
    };

    explicit ConnectionOwner(DatabaseConnection db = {}, Closing closing = Closing::Closes);
    ~ConnectionOwner();
    ConnectionOwner(const ConnectionOwner&) = delete;
    ConnectionOwner& operator=(const ConnectionOwner&) = delete;

    Loan Borrow();
    Loan LendToRun();
    // A run holds the connection.
    bool LentToRun() const { return m_runLoans > 0; }

    // Makes `fresh` (possibly null) the connection, taking it over and
    // closing the previous one unless it is `fresh`; false, with `fresh`
    // closed instead, while anything is lent.
    bool Replace(sqlite3* fresh);
    // Hands the connection over, leaving none until a Replace; an empty one
    // while anything is lent.
    DatabaseConnection Take();

    // The run's `loan` is never returned: its thread is left running until
    // the process ends.
    void LeaveToProcessEnd(Loan loan);
    bool RunLeftBehind() const { return m_leftBehind; }

    // The handle whoever holds it, for the application's tests to look at the
    // engine from outside; never for the program's own use.
    sqlite3* Handle() const { return m_db.get(); }

  private:
    bool Lent() const { return m_borrows > 0 || m_runLoans > 0 || m_leftBehind; }

    DatabaseConnection m_db;
    Closing m_closing;
    int m_borrows = 0;
    int m_runLoans = 0;
    bool m_leftBehind = false;
};

// The galaxy connection's owner: what it lends, to whom and when, and that a
// handle a run may still use is never closed under it.
#include "galaxy/connection_owner.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

sqlite3* OpenFile(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    return db;
}

// Whether another connection to `path` can start writing: not while a
// connection that is still open holds a transaction that wrote.
bool FileFreeForWriting(const std::string& path) {
    sqlite3* other = OpenFile(path);
    const bool free =
        sqlite3_exec(other, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return free;
}

struct Owned {
    Owned() : owner(DatabaseConnection(OpenFile(dir / "g.db"))) { db = owner.Handle(); }
    support::TempDir dir{"orbitra-owner"};
    ConnectionOwner owner;
    sqlite3* db = nullptr;
};

}  // namespace

TEST(ConnectionOwner, BorrowsNestOnTheOwnersThread) {
    Owned o;
    ConnectionOwner::Loan outer = o.owner.Borrow();
    ASSERT_EQ(outer.get(), o.db);
    {
        const ConnectionOwner::Loan inner = o.owner.Borrow();
        EXPECT_EQ(inner.get(), o.db);
    }
    // A run is never lent a connection that a borrower still uses.
    EXPECT_FALSE(o.owner.LendToRun());
    EXPECT_FALSE(o.owner.Replace(nullptr));
    EXPECT_EQ(o.owner.Handle(), o.db);
    outer = ConnectionOwner::Loan();
    EXPECT_EQ(o.owner.LendToRun().get(), o.db);
}

// Every way to the handle while a run holds it gives nothing, and each comes
// back once the run's loan is returned.
TEST(ConnectionOwner, LendsNothingWhileARunHoldsIt) {
    Owned o;
    {
        const ConnectionOwner::Loan run = o.owner.LendToRun();
        ASSERT_EQ(run.get(), o.db);
        EXPECT_TRUE(o.owner.LentToRun());
        EXPECT_FALSE(o.owner.Borrow());
        EXPECT_FALSE(o.owner.LendToRun());
        EXPECT_FALSE(o.owner.Take());
        sqlite3* fresh = OpenFile(o.dir / "other.db");
        EXPECT_FALSE(o.owner.Replace(fresh));
        EXPECT_EQ(o.owner.Handle(), o.db);
    }
    EXPECT_FALSE(o.owner.LentToRun());
    EXPECT_EQ(o.owner.Borrow().get(), o.db);
    // A moved loan is returned once, by the loan it moved to.
    ConnectionOwner::Loan moved;
    {
        ConnectionOwner::Loan first = o.owner.LendToRun();
        moved = std::move(first);
    }
    EXPECT_FALSE(o.owner.Borrow());
    moved = ConnectionOwner::Loan();
    EXPECT_TRUE(o.owner.Borrow());
    DatabaseConnection taken = o.owner.Take();
    EXPECT_EQ(taken.get(), o.db);
    EXPECT_FALSE(o.owner.Borrow());
}

// A run left to the process's end keeps the connection open, with its
// transaction, even once the owner is gone; otherwise the owner closes it.
TEST(ConnectionOwner, NeverClosesAHandleARunWasLeftOn) {
    struct Case {
        const char* what;
        bool leave;
        ConnectionOwner::Closing closing;
        bool stillOpen;
    };
    const Case cases[] = {
        {"run returned", false, ConnectionOwner::Closing::Closes, false},
        {"run left behind", true, ConnectionOwner::Closing::Closes, true},
        {"kept by its caller", false, ConnectionOwner::Closing::KeptByCaller, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir dir("orbitra-owner");
        const std::string path = dir / "g.db";
        sqlite3* db = OpenFile(path);
        support::Exec(db, "CREATE TABLE t(x); BEGIN; INSERT INTO t VALUES (1)");
        {
            ConnectionOwner owner(DatabaseConnection(db), c.closing);
            ConnectionOwner::Loan run = owner.LendToRun();
            ASSERT_EQ(run.get(), db);
            if (c.leave) {
                owner.LeaveToProcessEnd(std::move(run));
                EXPECT_TRUE(owner.RunLeftBehind());
                EXPECT_FALSE(owner.Borrow());
                EXPECT_FALSE(owner.Replace(nullptr));
            }
        }
        EXPECT_EQ(FileFreeForWriting(path), !c.stillOpen);
        if (c.stillOpen) sqlite3_close(db);
    }
}

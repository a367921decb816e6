// Whether a galaxy file survives the process's end while a run may be
// halfway through a statement on it: a writer of this process that another
// connection stands in for, in each journal mode.
#include "galaxy/file_at_rest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/test_support.h"

TEST(FileAtRest, OnlyAWriteWithoutAJournalOnDiskIsNotLeft) {
    struct Case {
        const char* what;
        const char* mode;    // the run's connection's journal mode
        const char* writes;  // what it has done when it is asked about
        const char* sql;     // the run's text
        bool survives;
    };
    const Case cases[] = {
        {"reading, journal deleted", "delete", "BEGIN; SELECT count(*) FROM t", "SELECT 1", true},
        {"writing, journal deleted", "delete", "BEGIN; UPDATE t SET x = x + 1", "UPDATE", true},
        {"writing, journal kept", "persist", "BEGIN; UPDATE t SET x = x + 1", "UPDATE", true},
        {"writing, write-ahead log", "wal", "BEGIN; UPDATE t SET x = x + 1", "UPDATE", true},
        {"writing, no journal", "off", "BEGIN; UPDATE t SET x = x + 1", "UPDATE", false},
        {"writing, journal in memory", "memory", "BEGIN; UPDATE t SET x = x + 1", "UPDATE", false},
        {"not writing, no journal", "off", "", "SELECT 1", true},
        {"writing, the run turns the journal off", "delete", "BEGIN; UPDATE t SET x = x + 1",
         "PRAGMA Journal_Mode = OFF; UPDATE t SET x = 2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::TempDir dir("orbitra-at-rest");
        const std::string path = dir / "orbitra.db";
        sqlite3* run = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &run), SQLITE_OK);
        support::Exec(run, std::string("PRAGMA journal_mode = ") + c.mode +
                               "; CREATE TABLE t(x); INSERT INTO t VALUES (1)");
        const RunFileState state = RunFileStateOf(run);
        EXPECT_EQ(state.path, path);
        support::Exec(run, c.writes);
        EXPECT_EQ(FileSurvivesProcessEnd(state, c.sql), c.survives);
        sqlite3_close(run);
    }
}

TEST(FileAtRest, NothingOnDiskHasNothingToLose) {
    const support::Db memory = support::OpenMemory();
    const RunFileState inMemory = RunFileStateOf(memory.get());
    EXPECT_EQ(inMemory.path, "");
    EXPECT_TRUE(FileSurvivesProcessEnd(inMemory, "UPDATE"));
    RunFileState removed;
    removed.path = "/nonexistent/orbitra.db";
    EXPECT_TRUE(FileSurvivesProcessEnd(removed, "UPDATE"));
}

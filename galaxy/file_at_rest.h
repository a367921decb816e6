// Whether the process may end in the middle of a statement on the galaxy's
// connection: a run that no stop ends is left to the process's end only when
// the file keeps its last commit through that.
#pragma once

#include <string>

struct sqlite3;

// What a connection's main database is written through, read on the owner's
// thread before a run is lent the connection.
struct RunFileState {
    // The main database's file; empty for one in memory (or no connection).
    std::string path;
    // Its journal mode keeps the journal in a file (delete, truncate,
    // persist, wal): a statement cut off anywhere is rolled back by the next
    // connection that opens the file, as after a crash.
    bool journalOnDisk = false;
};

RunFileState RunFileStateOf(sqlite3* db);

// Whether ending the process now leaves the file of `state` as it was at its
// last commit, while a run of `sql` may be halfway through a statement on it:
// 1. a database in memory, or a file no longer there, has nothing to lose;
// 2. a journal on disk keeps it, unless `sql` may have changed the journal
//    mode (it names journal_mode);
// 3. otherwise only when no connection writes to the file now (another
//    connection could begin writing it at once).
// Asked on the owner's thread while the run's thread may hold the file.
bool FileSurvivesProcessEnd(const RunFileState& state, const std::string& sql);

// How the program sets up the database engine before it opens a connection.
#pragma once

#include <sqlite3.h>

// Each connection is used by one thread at a time (the connection's owner
// lends it to the run thread or the scene loader, never to two at once), but
// several threads use the engine: its shared state (open files and their
// locks, the page cache, the allocator) keeps its locks, each connection's
// are spared. The program never reads the engine's memory statistics. Must
// run before the first connection is opened.
inline void SetUpEngine() {
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

// For a tool that runs every statement on its one thread (orbitra-gen).
inline void SetUpEngineForOneThread() {
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

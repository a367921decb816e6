// How the program sets up the database engine before it opens a connection.
#pragma once

#include <sqlite3.h>

// The program runs every statement on one thread and never reads the engine's
// memory statistics: spare each statement their locks. Must run before the
// first connection is opened.
inline void SetUpEngineForOneThread() {
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

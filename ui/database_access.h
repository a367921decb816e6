// How the main window reaches the galaxy connection without knowing who owns
// it: the application sets this up when it creates the window.
#pragma once

#include <functional>

#include "galaxy/database_connection.h"

struct sqlite3;

struct DatabaseAccess {
    // The connection as it is now; may be null after a failed regeneration.
    // Read it afresh at every use: a regeneration replaces it.
    std::function<sqlite3*()> current;
    // Makes `fresh` (possibly null) the connection, taking it over; the
    // previous one is closed unless it is `fresh`.
    std::function<void(sqlite3*)> replace;
    // Hands the connection over to the caller, leaving none until a replace.
    std::function<DatabaseConnection()> take = nullptr;
};

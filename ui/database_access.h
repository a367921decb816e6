// How the main window reaches the galaxy connection without knowing who owns
// it: the application sets this up when it creates the window.
#pragma once

#include <functional>

struct sqlite3;

struct DatabaseAccess {
    // The connection as it is now; may be null after a failed regeneration.
    // Read it afresh at every use: a regeneration replaces it.
    std::function<sqlite3*()> current;
    // Makes `fresh` (possibly null) the connection; the previous one is closed
    // unless it is `fresh`.
    std::function<void(sqlite3*)> replace;
};

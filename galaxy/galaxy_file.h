// The galaxy's file under the program's one connection: opening it, and
// following it when another program puts a new file in its place.
#pragma once

#include <string>

struct sqlite3;

// The galaxy's file, relative to the working directory.
inline constexpr const char* kGalaxyFile = "orbitra.db";

// Opens `path` into `db` the way the program opens its galaxy: a missing file
// becomes a new, empty database, and no text or blob value may exceed 4 MB.
// Returns the engine's result code; `db` may be set on a failure too and is
// then to be closed.
int OpenGalaxyFile(const std::string& path, sqlite3** db);
// Why an OpenGalaxyFile that returned `rc` failed, in the engine's words and
// the system's, as in "unable to open database file (Is a directory)". `db`
// is what the open left, possibly null.
std::string OpenFailureReason(sqlite3* db, int rc);

// True when the file that `db`'s main database was opened from is no longer
// the one at its name: another file was renamed over it, or it was removed
// or renamed. False for a null `db` and for a database in memory.
bool GalaxyFileMoved(sqlite3* db);

// What became of the file under the connection before a run.
struct FollowedGalaxy {
    // The connection to run on: the given one, or one on the file now at the
    // galaxy's name (the given one is then the caller's to close).
    sqlite3* db = nullptr;
    // One plain-text line for the result page; empty when the file is still
    // the one that `db` has open.
    std::string line;
};

// When the file under `db` has moved, opens the file now at `path` instead;
// if there is none (or it cannot be opened) `db` is kept and the line says so.
// While `db` has a transaction open it is kept too, with a line saying that
// the new file is used once the transaction ends.
// Costs one stat of the file when nothing has moved.
FollowedGalaxy FollowGalaxyFile(sqlite3* db, const std::string& path);

// `page` (an HTML page of the result pane) with `line` shown above what its
// body holds.
std::string WithLineAbove(const std::string& page, const std::string& line);

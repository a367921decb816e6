// Building a galaxy database from the generator's statement stream.
#pragma once

#include <string>

#include "galaxy/galaxy_generator.h"

struct sqlite3;

struct GalaxyBuildOutcome {
    bool succeeded = true;
    // What failed and why, for the user; empty on success.
    std::string message;
};

// Runs the whole stream of `mode` on `db`, each statement with its own
// sqlite3_exec. Stops at the first failing statement; an open transaction is
// then rolled back so that the connection stays usable.
GalaxyBuildOutcome FillGalaxy(sqlite3* db, int mode, const GalaxyProgress& progress);

// Replaces the database at `path` by a fresh galaxy: closes `db`, deletes the
// file, opens it anew into `db` and fills it. On every outcome `db` is either
// an open connection or null, never a closed handle:
// - the connection cannot be closed: `db` is left as it was, nothing else runs;
// - the file cannot be deleted, created or opened: `db` is null;
// - a statement fails: `db` is the new connection.
GalaxyBuildOutcome RebuildGalaxyFile(sqlite3*& db, const std::string& path, int mode,
                                     const GalaxyProgress& progress);

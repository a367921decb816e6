// Building a galaxy database from the generator's statement stream.
#pragma once

#include <functional>
#include <string>

#include "galaxy/database_connection.h"
#include "galaxy/galaxy_generator.h"

struct sqlite3;

struct GalaxyBuildOutcome {
    bool succeeded = true;
    // What failed and why, for the user; empty on success.
    std::string message;
};

// Runs the whole stream of `mode` on `db`: each table, index and transaction
// statement with its own sqlite3_exec, the rows through prepared INSERTs.
// Stops at the first failing statement; an open transaction is then rolled
// back so that the connection stays usable.
GalaxyBuildOutcome FillGalaxy(sqlite3* db, int mode, const GalaxyProgress& progress);

// The steps of a replacement, in their order.
enum class GalaxyStep { kCreateTemporary, kFill, kClose, kLock, kRename, kReopen };
// Makes the step it returns true for fail as the system would (an I/O error);
// lets the tests reach every failure path.
using GalaxyFault = std::function<bool(GalaxyStep)>;

// The message of a replacement refused because another program holds the old
// galaxy (a transaction of its own, or a connection in WAL mode).
inline constexpr const char* kGalaxyInUse = "the galaxy is in use by another program";

// The new galaxy's file is `<path>.new-` and a ReplacementFile's letters
// (with its "-journal" while it is filled) until it takes the galaxy's name.
inline constexpr const char* kGalaxyTemporaryTag = ".new-";

// Removes what regenerations of the galaxy at `path` killed midway left
// beside it (only those files, and only when no process holds them).
void RemoveGalaxyLeftovers(const std::string& path);

// How a replacement went, and the connection to go on with: the old one
// when the failure came before it was closed, else the old file reopened or
// the new galaxy; empty when even that could not be opened (the message
// then says so) or when the caller handed over none.
struct GalaxyReplacement {
    GalaxyBuildOutcome outcome;
    DatabaseConnection db;
    // Where the old galaxy went when it was damaged (galaxy_damage.h); empty
    // when it was sound, or is still at its name after a failure.
    std::string keptAside;
};

// Replaces the database at `path` by a fresh galaxy of `mode`, without ever
// leaving `path` half built or missing:
// 1. removes the leftovers of killed regenerations of `path`, and builds the
//    new galaxy into a temporary file beside `path` (beside the file that a
//    symbolic link at `path` leads to, which is the one replaced);
// 2. closes `old` (may be empty) with sqlite3_close; closing ends any
//    transaction open on it, and unfinished statements refuse it;
// 3. takes the old file's exclusive lock, so that no other program is reading
//    or writing it (a busy lock is waited for briefly, then refused);
// 4. renames the temporary file over `path`, and opens `path`. An old file
//    that the engine cannot read (GalaxyFileDamage) is first given a name of
//    its own beside it (KeepDamagedGalaxyAside): the learner may want it back;
//    unless `damaged` says to replace it as any other.
// On a failure the old file is as it was, the temporary file is gone and the
// message says which step failed.
// What becomes of an old file that the engine cannot read (step 4).
enum class DamagedGalaxy { kKeepAside, kReplace };
GalaxyReplacement ReplaceGalaxyFile(DatabaseConnection old, const std::string& path, int mode,
                                    const GalaxyProgress& progress,
                                    const GalaxyFault& fault = nullptr,
                                    DamagedGalaxy damaged = DamagedGalaxy::kKeepAside);

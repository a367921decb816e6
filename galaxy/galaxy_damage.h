// A galaxy file that the engine cannot read: found at start, said to the
// learner, and kept aside when a regeneration replaces it.
#pragma once

#include <string>

struct sqlite3;

// Where a damaged galaxy goes when a new one takes its place: beside it, as
// `<file>.damaged`, or `<file>.damaged-2` and on when that name is taken.
inline constexpr const char* kDamagedGalaxyTag = ".damaged";

// What is wrong with the file that `db`'s main database was opened from, in
// the engine's words ("file is not a database", "database disk image is
// malformed") or "not a regular file" (a link to a device); empty when it
// reads as a database (an empty one included), when `db` is null or in
// memory, and when it cannot be told now (another program holds the file, or
// the check ran past its bound of a quarter of a second).
std::string GalaxyDamage(sqlite3* db);
// The same for the file at `path`, read on a connection of its own.
std::string GalaxyFileDamage(const std::string& path);

// The one line that tells the learner: `name` is damaged (`damage`), and how
// to make a new galaxy. Plain text.
std::string DamagedGalaxyLine(const std::string& name, const std::string& damage);

// Gives the damaged galaxy at `path` a second name beside `target` (the file
// that a link at `path` leads to, `path` itself otherwise), so that it
// outlives the rename of a new galaxy over `target`: a hard link to a file, a
// copy of a link that leads to no file. Never takes a name in use. The name
// given (the whole path), or empty with errno set.
std::string KeepDamagedGalaxyAside(const std::string& path, const std::string& target);

#include "galaxy/galaxy_build.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

GalaxyBuildOutcome Failure(const std::string& what, const char* reason) {
    GalaxyBuildOutcome outcome;
    outcome.succeeded = false;
    outcome.message = what;
    if (!reason) reason = "unknown reason";
    if (*reason) outcome.message += std::string("\n") + reason;
    return outcome;
}

// A statement's first line is enough to say which one failed.
std::string FirstLine(const char* statement) {
    const char* end = std::strchr(statement, '\n');
    return end ? std::string(statement, end) : std::string(statement);
}

}  // namespace

GalaxyBuildOutcome FillGalaxy(sqlite3* db, int mode, const GalaxyProgress& progress) {
    if (!IsGalaxyMode(mode)) return Failure("Unknown galaxy mode " + std::to_string(mode), "");
    std::string failed;
    const bool done = GenerateGalaxy(
        mode,
        [db, &failed](const char* statement) {
            if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
            failed = FirstLine(statement);
            return false;
        },
        progress);
    if (done) return {};
    GalaxyBuildOutcome outcome = Failure("Statement failed: " + failed, sqlite3_errmsg(db));
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    return outcome;
}

GalaxyBuildOutcome RebuildGalaxyFile(sqlite3*& db, const std::string& path, int mode,
                                     const GalaxyProgress& progress) {
    if (!IsGalaxyMode(mode)) return Failure("Unknown galaxy mode " + std::to_string(mode), "");
    // A connection with unfinished statements stays open and usable.
    if (sqlite3_close(db) != SQLITE_OK) return Failure("Can't close " + path, sqlite3_errmsg(db));
    db = nullptr;
    // A missing file is what we want anyway.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT)
        return Failure("Can't delete " + path, std::strerror(errno));
    sqlite3* fresh = nullptr;
    if (sqlite3_open(path.c_str(), &fresh) != SQLITE_OK) {
        GalaxyBuildOutcome outcome =
            Failure("Can't create " + path, fresh ? sqlite3_errmsg(fresh) : "out of memory");
        sqlite3_close(fresh);
        return outcome;
    }
    db = fresh;
    return FillGalaxy(db, mode, progress);
}

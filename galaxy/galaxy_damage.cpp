/*
 * Judges whether a galaxy file reads as an SQLite database and gives a damaged one a second name.
 * GalaxyFileDamage opens a path read-only and hands the connection to GalaxyDamage, whose empty
 * result means that no damage was established, not that the file is sound. KeepDamagedGalaxyAside
 * works on names alone and must run before a new file is renamed over the old one.
 */
#include "galaxy/galaxy_damage.h"

#include <limits.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// The check reads every page of the file: some 10 ms for a 25k galaxy. A file
// far larger than any galaxy is left unjudged rather than holding the start.
constexpr std::chrono::milliseconds kCheckBound{250};
constexpr int kCheckStepsBetweenLooks = 1000;
constexpr int kMostAsideNames = 100;

// A non-zero return makes the engine abandon the running statement with SQLITE_INTERRUPT, which
// GalaxyDamage reports as no damage.
int PastTheBound(void* deadline) {
    return std::chrono::steady_clock::now() >
           *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

// Uses lstat, so a dangling link counts as taken; so does a name that cannot be examined, since
// only ENOENT means free.
bool NamedFree(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

std::string GalaxyDamage(sqlite3* db) {
    if (!db) return "";
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file) return "";
    struct stat info;
    // A link to /dev/zero reads as an empty database that takes every write
    // and keeps none.
    if (stat(file, &info) == 0 && !S_ISREG(info.st_mode)) return "not a regular file";

    auto deadline = std::chrono::steady_clock::now() + kCheckBound;
    sqlite3_progress_handler(db, kCheckStepsBetweenLooks, PastTheBound, &deadline);
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    std::string damage;
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const unsigned char* verdict = sqlite3_column_text(check, 0);
        // The check's own finding names pages and cells; the learner gets the
        // engine's words for what reading those pages gives.
        if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok")
            damage = sqlite3_errstr(SQLITE_CORRUPT);
    } else if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        // The low byte is the primary code: an extended 779 (11 + 3 * 256) becomes 11,
        // SQLITE_CORRUPT.
        damage = sqlite3_errstr(rc & 0xff);
    }
    sqlite3_finalize(check);
    // The handler points at the local `deadline`, so it must be removed before this function
    // returns.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return damage;
}

std::string GalaxyFileDamage(const std::string& path) {
    sqlite3* db = nullptr;
    std::string damage;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        damage = GalaxyDamage(db);
    // A failed open can still leave a handle to release; closing null does nothing.
    sqlite3_close(db);
    return damage;
}

std::string DamagedGalaxyLine(const std::string& name, const std::string& damage) {
    return "The galaxy file " + name + " is damaged (" + damage +
           "), so no star can be read from it. To make a new galaxy, choose File > Radical "
           "operations > Regenerate database; the damaged file is kept beside it as " +
           name + kDamagedGalaxyTag + ".";
}

std::string KeepDamagedGalaxyAside(const std::string& path, const std::string& target) {
    struct stat info;
    const bool file = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    std::string leadsTo;
    if (!file && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char buffer[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
        if (length < 0) return "";
        // readlink does not terminate the text, so its length is what ends it.
        leadsTo.assign(buffer, static_cast<std::size_t>(length));
    }
    const std::string base = (file ? target : path) + kDamagedGalaxyTag;
    for (int n = 1; n <= kMostAsideNames; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        if (!NamedFree(aside)) continue;
        const int rc = leadsTo.empty() ? link(file ? target.c_str() : path.c_str(), aside.c_str())
                                       : symlink(leadsTo.c_str(), aside.c_str());
        if (rc == 0) return aside;
        // EEXIST means another program took the name after NamedFree looked, so the next number is
        // tried; other errors end the search with errno intact.
        if (errno != EEXIST) return "";
    }
    // The last lstat may have succeeded and left errno stale.
    errno = EEXIST;
    return "";
}

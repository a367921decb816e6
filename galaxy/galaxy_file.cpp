#include "galaxy/galaxy_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>

#include "galaxy/bounded_functions.h"

// The longest text or blob one value of the galaxy's connection may hold: a
// learner's printf('%.*c', ...) or repeated || is refused at this size in one
// step instead of building gigabytes that no budget can stop.
constexpr int kLongestValue = 4000000;

int OpenGalaxyFile(const std::string& path, sqlite3** db) {
    const int rc = sqlite3_open(path.c_str(), db);
    if (rc != SQLITE_OK) return rc;
    sqlite3_limit(*db, SQLITE_LIMIT_LENGTH, kLongestValue);
    // No single step of the learner's may outlast Esc by more than a moment.
    InstallBoundedFunctions(*db);
    return rc;
}

std::string OpenFailureReason(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int system = db ? sqlite3_system_errno(db) : 0;
    if (system != 0) reason += std::string(" (") + std::strerror(system) + ")";
    return reason;
}

bool GalaxyFileMoved(sqlite3* db) {
    if (!db) return false;
    int moved = 0;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
           moved != 0;
}

FollowedGalaxy FollowGalaxyFile(sqlite3* db, const std::string& path) {
    FollowedGalaxy followed;
    followed.db = db;
    if (!GalaxyFileMoved(db)) return followed;
    const std::string kept = "; Orbitra goes on with the galaxy it had open.";
    // The learner's open transaction lives in the old file: it goes on there,
    // and the new file is taken at the first run after it has ended.
    if (sqlite3_get_autocommit(db) == 0) {
        followed.line = path +
                        " was replaced by another program. Your open transaction goes on in the "
                        "galaxy you had open; the new file is used once the transaction ends "
                        "(what it commits stays in the old galaxy, which is no longer at that "
                        "name).";
        return followed;
    }
    struct stat info;
    // Opening a missing name would make a new, empty galaxy of it.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        followed.line = path + " was removed or moved by another program" + kept;
        return followed;
    }
    sqlite3* fresh = nullptr;
    const int rc = OpenGalaxyFile(path, &fresh);
    if (rc != SQLITE_OK) {
        followed.line = path +
                        " was replaced by another program, but the new file could not be "
                        "opened (" +
                        (fresh ? sqlite3_errmsg(fresh) : sqlite3_errstr(rc)) + ")" + kept;
        sqlite3_close(fresh);
        return followed;
    }
    followed.line = path + " was replaced by another program; the galaxy now in it was opened.";
    followed.db = fresh;
    return followed;
}

std::string WithLineAbove(const std::string& page, const std::string& line) {
    const std::string shown = "<i>" + line + "</i><br><br>";
    const std::string::size_type body = page.find("<body");
    const std::string::size_type end = body == std::string::npos ? body : page.find('>', body);
    if (end == std::string::npos) return shown + page;
    return page.substr(0, end + 1) + shown + page.substr(end + 1);
}

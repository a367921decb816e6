#include "galaxy/galaxy_build.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "galaxy/file_replace.h"
#include "galaxy/galaxy_damage.h"
#include "galaxy/galaxy_file.h"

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

namespace {

// The three INSERTs of a fill, each prepared at its table's first row (so a
// statement refused while prepared fails where its row is, as a row of text
// would) and finalized with the fill.
class RowInserts {
  public:
    explicit RowInserts(sqlite3* db) : m_db(db) {}
    ~RowInserts() {
        for (sqlite3_stmt* statement : m_statements) sqlite3_finalize(statement);
    }

    // Binds the names and the decimal fractions as the texts they are: the
    // column's type turns a fraction into a number exactly as it turns the
    // same text in a statement, which strtod need not do to the last bit.
    // The whole numbers go into INTEGER columns and are stored the same
    // either way; binding them as numbers spares the conversion.
    bool Insert(const GalaxyRow& row) {
        sqlite3_stmt*& statement = m_statements[static_cast<int>(row.table)];
        if (!statement && sqlite3_prepare_v2(m_db, GalaxyInsertStatement(row.table).c_str(), -1,
                                             &statement, nullptr) != SQLITE_OK)
            return false;
        for (int i = 0; i < row.count; ++i) {
            if (row.kinds[i] == GalaxyValue::kInteger) {
                int number = 0;
                std::from_chars(row.values[i], row.values[i] + row.lengths[i], number);
                sqlite3_bind_int(statement, i + 1, number);
            } else {
                sqlite3_bind_text(statement, i + 1, row.values[i], row.lengths[i], SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    }

  private:
    sqlite3* m_db;
    sqlite3_stmt* m_statements[3] = {};
};

}  // namespace

GalaxyBuildOutcome FillGalaxy(sqlite3* db, int mode, const GalaxyProgress& progress) {
    if (!IsGalaxyMode(mode)) return Failure("Unknown galaxy mode " + std::to_string(mode), "");
    std::string failed;
    std::string reason;
    {
        RowInserts inserts(db);
        const bool done = GenerateGalaxyRows(
            mode,
            [db, &failed](const char* statement) {
                if (sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK)
                    return true;
                failed = FirstLine(statement);
                return false;
            },
            [&inserts, &failed](const GalaxyRow& row) {
                if (inserts.Insert(row)) return true;
                char statement[kStatementCapacity];
                failed = FirstLine(GalaxyRowStatement(row, statement, sizeof statement));
                return false;
            },
            progress);
        if (done) return {};
        // Before the statements are finalized, which may set the message anew.
        reason = sqlite3_errmsg(db);
    }
    GalaxyBuildOutcome outcome = Failure("Statement failed: " + failed, reason.c_str());
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    return outcome;
}

namespace {

bool Injected(const GalaxyFault& fault, GalaxyStep step) {
    if (!fault || !fault(step)) return false;
    errno = EIO;
    return true;
}

// Holds the old galaxy's exclusive lock while it is replaced: no other
// program is then in the middle of reading or writing it, and no journal of
// the old file is left to be played back into the new one.
class OldGalaxyLock {
  public:
    ~OldGalaxyLock() { sqlite3_close(m_db); }

    // False when another program holds the old galaxy; `busy` then says so,
    // else `error` holds the engine's reason.
    bool Take(const std::string& path, const GalaxyFault& fault, bool& busy, std::string& error) {
        busy = false;
        if (Injected(fault, GalaxyStep::kLock)) {
            error = sqlite3_errstr(SQLITE_IOERR);
            return false;
        }
        struct stat info;
        // Nothing to lock: the rename decides what becomes of the name.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
            return true;
        }
        sqlite3_busy_timeout(m_db, 500);
        // A damaged schema (the learner may write sqlite_master) must not
        // stand between the lock and a galaxy that replaces it: the engine
        // then leaves the schema it cannot parse alone, and the lock is taken
        // as on any other file, waiting for other programs alike.
        // A WAL file could be taken for the new file's: it is folded back into
        // the old file, which needs every other connection to be gone.
        for (const char* statement :
             {"pragma writable_schema = on", "pragma journal_mode = delete", "begin exclusive"}) {
            const int rc = sqlite3_exec(m_db, statement, nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) continue;
            // A file that is no database holds nothing to protect.
            if (rc == SQLITE_NOTADB) return true;
            busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            error = sqlite3_errmsg(m_db);
            return false;
        }
        return true;
    }

  private:
    sqlite3* m_db = nullptr;
};

// After a failure past the closing of the old connection: the old galaxy is
// opened again so that the program carries on with it. A caller that had no
// connection gets none, and no file is created.
GalaxyReplacement Reopened(GalaxyBuildOutcome outcome, bool hadConnection, const std::string& path,
                           const GalaxyFault& fault) {
    GalaxyReplacement replacement{std::move(outcome), {}, {}};
    if (!hadConnection) return replacement;
    sqlite3* old = nullptr;
    const int rc = Injected(fault, GalaxyStep::kReopen) ? SQLITE_IOERR : OpenGalaxyFile(path, &old);
    if (rc == SQLITE_OK) {
        replacement.db.reset(old);
        return replacement;
    }
    replacement.outcome.message += "\nThe old galaxy could not be opened again: ";
    replacement.outcome.message += old ? sqlite3_errmsg(old) : sqlite3_errstr(rc);
    sqlite3_close(old);
    return replacement;
}

}  // namespace

void RemoveGalaxyLeftovers(const std::string& path) {
    RemoveReplacementLeftovers(ReplacedFile(path), kGalaxyTemporaryTag, {"-journal"});
}

GalaxyReplacement ReplaceGalaxyFile(DatabaseConnection old, const std::string& path, int mode,
                                    const GalaxyProgress& progress, const GalaxyFault& fault,
                                    DamagedGalaxy ifDamaged) {
    // Before the old connection is closed, every failure hands it back as it was.
    const auto keepingOld = [&old](GalaxyBuildOutcome outcome) {
        return GalaxyReplacement{std::move(outcome), std::move(old), {}};
    };
    if (!IsGalaxyMode(mode))
        return keepingOld(Failure("Unknown galaxy mode " + std::to_string(mode), ""));

    // 1. The new galaxy, complete, in a file of its own. A link at the name
    // is kept and the file it leads to replaced, as a query file's is.
    const std::string target = ReplacedFile(path);
    const bool damaged = ifDamaged == DamagedGalaxy::kKeepAside && !GalaxyFileDamage(path).empty();
    ReplacementFile temporary(target, kGalaxyTemporaryTag, {"-journal"});
    if (Injected(fault, GalaxyStep::kCreateTemporary) || !temporary.Create())
        return keepingOld(
            Failure("Can't create a temporary file beside " + path, std::strerror(errno)));
    sqlite3* fresh = nullptr;
    if (sqlite3_open_v2(temporary.Path().c_str(), &fresh, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        GalaxyBuildOutcome outcome = Failure("Can't create " + temporary.Path(),
                                             fresh ? sqlite3_errmsg(fresh) : "out of memory");
        sqlite3_close(fresh);
        return keepingOld(outcome);
    }
    GalaxyBuildOutcome filled = FillGalaxy(fresh, mode, progress);
    if (filled.succeeded && Injected(fault, GalaxyStep::kFill))
        filled = Failure("Statement failed: commit", sqlite3_errstr(SQLITE_IOERR));
    if (sqlite3_close(fresh) != SQLITE_OK && filled.succeeded)
        filled = Failure("Can't finish " + temporary.Path(), sqlite3_errmsg(fresh));
    if (!filled.succeeded) return keepingOld(filled);

    // 2. The old connection; one with unfinished statements stays open and usable.
    if (Injected(fault, GalaxyStep::kClose))
        return keepingOld(Failure("Can't close " + path, sqlite3_errstr(SQLITE_BUSY)));
    const bool hadConnection = static_cast<bool>(old);
    std::string reason;
    if (!old.CloseNow(reason)) return keepingOld(Failure("Can't close " + path, reason.c_str()));

    // 3. and 4. The swap, under the old file's lock.
    OldGalaxyLock lock;
    bool busy = false;
    if (!lock.Take(target, fault, busy, reason)) {
        GalaxyBuildOutcome outcome =
            busy ? Failure("Can't replace " + path + ": " + kGalaxyInUse, "")
                 : Failure("Can't lock " + path, reason.c_str());
        return Reopened(outcome, hadConnection, path, fault);
    }
    std::string aside;
    if (damaged) {
        aside = KeepDamagedGalaxyAside(path, target);
        if (aside.empty())
            return Reopened(Failure("Can't keep the damaged " + path + " beside the new galaxy",
                                    std::strerror(errno)),
                            hadConnection, path, fault);
    }
    if (Injected(fault, GalaxyStep::kRename) || !temporary.Commit()) {
        const int failed = errno;
        // The old file is still at its name; it needs no second one.
        if (!aside.empty()) unlink(aside.c_str());
        return Reopened(Failure("Can't replace " + path, std::strerror(failed)), hadConnection,
                        path, fault);
    }

    sqlite3* opened = nullptr;
    if (OpenGalaxyFile(path, &opened) != SQLITE_OK) {
        GalaxyBuildOutcome outcome = Failure("Can't open the new " + path,
                                             opened ? sqlite3_errmsg(opened) : "out of memory");
        sqlite3_close(opened);
        return {outcome, {}, aside};
    }
    return {{}, DatabaseConnection(opened), aside};
}

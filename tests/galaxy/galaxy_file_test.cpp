// The galaxy file under an open connection: whether another program has put
// a new file at its name, and the connection and the page line that the run
// command then goes on with.
#include "galaxy/galaxy_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "galaxy/database_connection.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Every galaxy name in the database, joined by commas.
std::string Names(sqlite3* db) {
    std::string names = "(no answer)";
    sqlite3_exec(
        db, "select group_concat(name) from galaxy",
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) = row[0] ? row[0] : "NULL";
            return 0;
        },
        &names, nullptr);
    return names;
}

// A database at `path` that names its galaxy `name`.
void MakeGalaxy(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    support::Exec(db,
                  "create table galaxy (name text); insert into galaxy values ('" + name + "')");
    sqlite3_close(db);
}

}  // namespace

TEST(GalaxyFile, FollowsANewFileAtItsNameAndNothingElse) {
    support::TempDir dir("orbitra-galaxy-file");
    const std::string path = dir / "orbitra.db";
    const std::string replaced =
        path + " was replaced by another program; the galaxy now in it was opened.";
    const std::string gone = path +
                             " was removed or moved by another program; Orbitra goes on with the "
                             "galaxy it had open.";
    // As orbitra-gen does it: a complete file, renamed over the name.
    const auto renameOver = [&dir, path] {
        MakeGalaxy(dir / "new.db", "new");
        fs::rename(dir / "new.db", path);
    };
    struct Case {
        const char* what;
        const char* before;  // the connection's own statements first
        std::function<void()> change;
        bool moved;
        const char* names;  // what the connection gone on with reads
        std::string line;
    };
    const Case cases[] = {
        {"untouched", "", [] {}, false, "old", ""},
        {"written in place by another program", "",
         [path] {
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
             support::Exec(other, "update galaxy set name = 'changed'");
             sqlite3_close(other);
         },
         false, "changed", ""},
        {"renamed over", "", renameOver, true, "new", replaced},
        // The learner's transaction goes on in the old file until it ends.
        {"renamed over during an open transaction", "begin; insert into galaxy values ('mine')",
         renameOver, true, "old,mine",
         path + " was replaced by another program. Your open transaction goes on in the galaxy "
                "you had open; the new file is used once the transaction ends (what it commits "
                "stays in the old galaxy, which is no longer at that name)."},
        {"removed", "", [path] { fs::remove(path); }, true, "old", gone},
        {"renamed away", "", [&dir, path] { fs::rename(path, dir / "moved.db"); }, true, "old",
         gone},
        {"a folder in its place", "",
         [path] {
             fs::remove(path);
             fs::create_directory(path);
         },
         true, "old", gone},
    };
    for (const Case& c : cases) {
        for (const char* name : {"orbitra.db", "moved.db"}) fs::remove_all(dir / name);
        MakeGalaxy(path, "old");
        sqlite3* db = nullptr;
        ASSERT_EQ(OpenGalaxyFile(path, &db), SQLITE_OK);
        support::Exec(db, c.before);
        ASSERT_EQ(Names(db), sqlite3_get_autocommit(db) ? "old" : "old,mine") << c.what;
        c.change();

        EXPECT_EQ(GalaxyFileMoved(db), c.moved) << c.what;
        const FollowedGalaxy followed = FollowGalaxyFile(db, path);
        EXPECT_EQ(followed.line, c.line) << c.what;
        EXPECT_EQ(Names(followed.db), c.names) << c.what;
        if (followed.db != db) {
            EXPECT_EQ(sqlite3_get_autocommit(followed.db), 1) << c.what;
            // The new connection's file is the one at the name.
            EXPECT_FALSE(GalaxyFileMoved(followed.db)) << c.what;
            sqlite3_close(followed.db);
        }
        sqlite3_close(db);
    }
    // Nothing was created at the name while it was missing.
    EXPECT_TRUE(fs::is_directory(path));
}

// Once the learner's transaction has ended, the next run goes to the new file.
TEST(GalaxyFile, TheNewFileIsTakenOnceTheTransactionEnds) {
    support::TempDir dir("orbitra-galaxy-file");
    const std::string path = dir / "orbitra.db";
    MakeGalaxy(path, "old");
    sqlite3* db = nullptr;
    ASSERT_EQ(OpenGalaxyFile(path, &db), SQLITE_OK);
    support::Exec(db, "begin; insert into galaxy values ('mine')");
    MakeGalaxy(dir / "new.db", "new");
    fs::rename(dir / "new.db", path);
    const FollowedGalaxy during = FollowGalaxyFile(db, path);
    EXPECT_EQ(during.db, db);
    EXPECT_EQ(sqlite3_get_autocommit(db), 0);
    support::Exec(db, "commit");
    const FollowedGalaxy after = FollowGalaxyFile(db, path);
    ASSERT_NE(after.db, db);
    EXPECT_EQ(Names(after.db), "new");
    EXPECT_EQ(after.line,
              path + " was replaced by another program; the galaxy now in it was opened.");
    sqlite3_close(after.db);
    sqlite3_close(db);
}

TEST(GalaxyFile, NoFileBehindTheConnectionIsNoMove) {
    EXPECT_FALSE(GalaxyFileMoved(nullptr));
    const FollowedGalaxy none = FollowGalaxyFile(nullptr, "orbitra.db");
    EXPECT_EQ(none.db, nullptr);
    EXPECT_EQ(none.line, "");
    const support::Db memory = support::OpenMemory();
    EXPECT_FALSE(GalaxyFileMoved(memory.get()));
    EXPECT_EQ(FollowGalaxyFile(memory.get(), "orbitra.db").db, memory.get());
}

TEST(GalaxyFile, LineGoesAboveWhatThePageShows) {
    struct Case {
        const char* page;
        const char* expected;
    };
    const Case cases[] = {
        {"<html><body bgcolor=#c0c0c0>Query ok - no rows returned</body></html>",
         "<html><body bgcolor=#c0c0c0><i>It moved.</i><br><br>Query ok - no rows "
         "returned</body></html>"},
        {"<html><body>x</body></html>", "<html><body><i>It moved.</i><br><br>x</body></html>"},
        {"no markup", "<i>It moved.</i><br><br>no markup"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithLineAbove(c.page, "It moved."), c.expected);
}

TEST(GalaxyFile, AValueOverFourMegabytesIsRefused) {
    support::TempDir dir("orbitra-galaxy-limit");
    sqlite3* db = nullptr;
    ASSERT_EQ(OpenGalaxyFile(dir / "orbitra.db", &db), SQLITE_OK);
    struct Case {
        const char* sql;
        int rc;
    };
    const Case cases[] = {
        // hex() builds its text at once; printf's repeats grow it bit by bit,
        // which takes minutes under the address sanitizer's allocator.
        {"select length(hex(zeroblob(1999999)) || 'xx')", SQLITE_OK},
        {"select length(hex(zeroblob(1500000)) || hex(zeroblob(1000000)))", SQLITE_TOOBIG},
        {"select length(zeroblob(5000000))", SQLITE_TOOBIG},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), c.rc) << c.sql;
        EXPECT_STREQ(sqlite3_errmsg(db),
                     c.rc == SQLITE_OK ? "not an error" : "string or blob too big")
            << c.sql;
    }
    sqlite3_close(db);
}

// The connection's owner: one handle, handed on by moves, closed once.
TEST(GalaxyFile, TheConnectionHasOneOwner) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    DatabaseConnection first(raw);
    support::Exec(raw, "create table t (a); insert into t values (1)");
    DatabaseConnection second = std::move(first);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), raw);
    // Taking the very handle again must not close it.
    second.reset(raw);
    EXPECT_EQ(sqlite3_exec(raw, "select a from t", nullptr, nullptr, nullptr), SQLITE_OK);

    // Closing now is refused while a statement is unfinished, and the handle
    // stays usable; once the statement is gone it closes.
    sqlite3_stmt* pending = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "select a from t", -1, &pending, nullptr), SQLITE_OK);
    std::string error;
    EXPECT_FALSE(second.CloseNow(error));
    EXPECT_EQ(error, "unable to close due to unfinalized statements or unfinished backups");
    EXPECT_EQ(second.get(), raw);
    EXPECT_EQ(sqlite3_step(pending), SQLITE_ROW);
    sqlite3_finalize(pending);
    EXPECT_TRUE(second.CloseNow(error));
    EXPECT_EQ(second.get(), nullptr);
}

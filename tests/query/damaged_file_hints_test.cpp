// The hints under the engine's errors of a damaged database file: each error
// met by a real statement on a real damaged file, its hint read from the page.
#include "query/damaged_file_hints.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "query/query_runner.h"
#include "query/result_table.h"
#include "tests/support/test_support.h"

namespace {

// The page size the made files are taken to have, so the overwritten case can place its damage on
// whole pages.
constexpr int kPageSize = 4096;

// The fixed seed gives the same bytes on each run, and a shorter string is the beginning of a
// longer one; a failure can thus be met again.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(9);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A galaxy of 3,000 stars at `path`, over some hundred pages.
void MakeGalaxy(const std::string& path) {
    // A failed ASSERT leaves only this function, so the case that called it would go on with
    // whatever file is there.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    support::Db db(raw);
    support::Exec(db.get(), support::kGalaxySchema);
    support::Exec(db.get(),
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO stars SELECT i, printf('star %d of a long name', i), i, -i, 0, 1, "
                  "0.5 FROM n");
}

// One way to damage a file, with the statement that meets the damage and what the page must then
// say.
struct DamageCase {
    const char* name;
    // Makes the file at `path` and damages it.
    void (*make)(const std::string& path);
    const char* sql;
    const char* error;
    // Pieces looked for one by one, in no set order; they are written as the page's HTML holds
    // them, hence &gt; for a menu's arrow.
    std::vector<std::string> hint;
};

const DamageCase kCases[] = {
    {"random bytes",
     [](const std::string& path) { std::ofstream(path, std::ios::binary) << RandomBytes(40000); },
     "SELECT count(*) FROM stars",
     "file is not a database",
     {"does not begin as a database file does",
      "File &gt; Radical operations &gt; Regenerate database", "orbitra.db.damaged"}},
    {"pages overwritten",
     [](const std::string& path) {
         MakeGalaxy(path);
         std::string bytes = support::ReadBytes(path);
         // As many bytes go in as come out, so the file keeps its length: offsets 12288 to 36863,
         // pages 4 to 9. Page 1, with the header and the root of the schema, stays whole, so the
         // file still begins as a database.
         bytes.replace(3 * kPageSize, 6 * kPageSize, RandomBytes(6 * kPageSize));
         std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
     },
     "SELECT sum(length(name)) FROM stars",
     "database disk image is malformed",
     {"some of its pages are missing or were overwritten",
      "File &gt; Radical operations &gt; Regenerate database", "orbitra.db.damaged"}},
    {"cut to half",
     [](const std::string& path) {
         MakeGalaxy(path);
         const std::string bytes = support::ReadBytes(path);
         // The header in the first half still counts the pages cut off. The stream is a temporary,
         // closed at the end of this statement, so the bytes are written before the engine opens
         // the file.
         std::ofstream(path, std::ios::binary | std::ios::trunc)
             << bytes.substr(0, bytes.size() / 2);
     },
     "SELECT max(name) FROM stars",
     "database disk image is malformed",
     {"some of its pages are missing", "Regenerate database"}},
};

}  // namespace

TEST(DamagedFileHints, ExplainTheErrorAndTheWayToANewGalaxy) {
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared before the connection, so it is destroyed after it; each case gets a directory
        // of its own.
        support::TempDir dir;
        const std::string file = dir / "orbitra.db";
        c.make(file);
        sqlite3* raw = nullptr;
        // Opening succeeds even on random bytes, because the engine first reads the file when a
        // statement needs it.
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        support::Db db(raw);
        ResultTable table;
        const QueryOutcome outcome = RunQuery(db.get(), c.sql, table);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.page.find(std::string("<font color=red>") + c.error + "</font>"),
                  std::string::npos)
            << outcome.page;
        for (const std::string& part : c.hint)
            EXPECT_NE(outcome.page.find(part), std::string::npos) << part << "\n" << outcome.page;
    }
}

// A file the learner attached is read the same way, and named so.
TEST(DamagedFileHints, AnAttachedFileToo) {
    support::TempDir dir;
    std::ofstream(dir / "side.db", std::ios::binary) << RandomBytes(8192);
    // The main database is in memory, so the error can only come from the attached file.
    support::Db db = support::OpenMemory();
    ResultTable table;
    const QueryOutcome outcome = RunQuery(
        db.get(), "ATTACH '" + (dir / "side.db") + "' AS side; SELECT * FROM side.t", table);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.page.find("file is not a database"), std::string::npos) << outcome.page;
    EXPECT_NE(outcome.page.find("or one you attached"), std::string::npos) << outcome.page;
}

// No other error takes these hints.
TEST(DamagedFileHints, OnlyForTheirOwnErrors) {
    // A beginning of one of the errors ("file is not a") is not enough, and an empty text gets an
    // empty hint.
    for (const char* error :
         {"no such table: star", "database is locked", "file is not a", "disk I/O error", ""})
        EXPECT_EQ(DamagedFileHint(error), "") << error;
    EXPECT_EQ(DamagedFileHint(nullptr), "");
    // This error carries the schema's own details after its fixed words, so a comparison with the
    // whole text would miss it.
    EXPECT_NE(DamagedFileHint("malformed database schema (stars) - near \"x\": syntax error"), "");
}

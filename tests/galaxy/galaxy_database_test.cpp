// Galaxy databases as the generator builds them: the facts learners and the
// other subsystems rely on, byte-exact schema texts, and the failure paths.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "galaxy/galaxy_build.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The replacement with the tests' own handle: `db` is handed over, and the
// connection to go on with put back into it.
GalaxyBuildOutcome Replace(sqlite3*& db, const std::string& path, int mode,
                           const GalaxyProgress& progress, const GalaxyFault& fault = nullptr) {
    GalaxyReplacement replaced =
        ReplaceGalaxyFile(DatabaseConnection(db), path, mode, progress, fault);
    // The caller's old pointer may be closed by now, so it is overwritten on failure as well: with
    // the same handle, a reopened one, or null when no connection came back.
    db = replaced.db.release();
    return replaced.outcome;
}

// A temporary directory per test, removed afterwards.
class GalaxyDatabase : public testing::Test {
  protected:
    // Runs before the members are destroyed, so the connection is closed before the directory
    // goes. Closing a null handle does nothing, which covers tests that end without a connection.
    void TearDown() override { sqlite3_close(m_db); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // Hands over whatever m_db holds, null at first, and goes on with the new connection. A second
    // call in one test therefore replaces the galaxy of the first.
    void Build(int mode, const std::string& name = "orbitra.db") {
        const GalaxyBuildOutcome outcome = Replace(m_db, Path(name), mode, nullptr);
        ASSERT_TRUE(outcome.succeeded) << outcome.message;
        ASSERT_NE(m_db, nullptr);
    }

    // The first column of every row, as text ("NULL" for null).
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> values;
        char* error = nullptr;
        // sqlite3_exec calls the lambda once per row; a captureless lambda is needed for its plain
        // function pointer, so the vector travels through the void pointer. Returning 0 goes on to
        // the next row.
        const int rc = sqlite3_exec(
            m_db, sql.c_str(),
            [](void* out, int, char** row, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(row[0] ? row[0] : "NULL");
                return 0;
            },
            &values, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        // The message is allocated by the engine and ours to free; it is null after success, where
        // freeing does nothing.
        sqlite3_free(error);
        return values;
    }

    // The text for no row differs from an empty string and from "NULL", so a failed comparison
    // tells the three apart. Rows after the first are ignored.
    std::string Value(const std::string& sql) const {
        const std::vector<std::string> values = Column(sql);
        return values.empty() ? "(no row)" : values.front();
    }

    // Must be declared before m_dir, whose initialiser reads it: members are initialised in the
    // order of declaration.
    support::TempDir m_temp{"orbitra-galaxy"};
    fs::path m_dir = m_temp.Path();
    sqlite3* m_db = nullptr;
};

// One 25k galaxy, built once, for the tests that only read it.
class Galaxy25k : public GalaxyDatabase {
  protected:
    static void SetUpTestSuite() {
        s_temp = new support::TempDir("orbitra-galaxy25k");
        s_dir = new fs::path(s_temp->Path());
        sqlite3* db = nullptr;
        const GalaxyBuildOutcome outcome =
            Replace(db, (*s_dir / "orbitra.db").string(), 1, nullptr);
        // Closed before the assertion, which returns at once on failure and would leave the handle
        // open.
        sqlite3_close(db);
        ASSERT_TRUE(outcome.succeeded) << outcome.message;
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
        delete s_temp;
        s_temp = nullptr;
    }
    void SetUp() override {
        GalaxyDatabase::SetUp();
        // Opened read-only, so no test can change the file the others read, and a missing file is
        // an error instead of a new empty database. The inherited TearDown closes this connection
        // after every test.
        ASSERT_EQ(sqlite3_open_v2(SharedPath().c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
    }
    static std::string SharedPath() { return (*s_dir / "orbitra.db").string(); }

    static support::TempDir* s_temp;
    static fs::path* s_dir;
};

support::TempDir* Galaxy25k::s_temp = nullptr;
fs::path* Galaxy25k::s_dir = nullptr;

// The standard output of a shell command.
std::string Command(const std::string& command) { return support::RunCommand(command, false).out; }

// A database at `path` made by `sql`, closed again.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Closing lets go of the file, so that the tests can damage it or replace it with no
    // connection of their own in the way.
    sqlite3_close(db);
}

// Overwrites `length` bytes of `path` from `offset` with a pattern that no
// part of a database header or b-tree page holds.
void Scribble(const std::string& path, std::streamoff offset, int length) {
    // Opened for both reading and writing because output alone would truncate the file; this way
    // the bytes outside the range stay as they are.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    // The low byte of 0xa5 ^ (i * 37): 0xa5, 0x80, 0xef and so on. As 37 is odd, 256 different
    // bytes come before the pattern repeats.
    for (int i = 0; i < length; ++i) file.put(static_cast<char>(0xa5 ^ (i * 37)));
    ASSERT_TRUE(file.good()) << path;
}

}  // namespace

TEST_F(GalaxyDatabase, StoresTheSchemaTextsByteForByte) {
    Build(3);
    // In order of creation. Blanks and line breaks count: the planets text ends in "INTEGER)", the
    // moons text has a line break before the bracket.
    const std::vector<std::string> expected = {
        "CREATE TABLE stars (\nstarid INTEGER PRIMARY KEY, \nname TEXT, \nx DOUBLE NOT NULL, \ny "
        "DOUBLE NOT NULL, \nz DOUBLE NOT NULL, \nclass INTEGER NOT NULL, \nintensity DOUBLE NOT "
        "NULL\n)",
        "CREATE TABLE hilight (\nstarid INTEGER UNIQUE \n)",
        "CREATE TABLE planets (\nplanetid INTEGER PRIMARY KEY, \nstarid INTEGER NOT NULL, "
        "\norbitdistance DOUBLE NOT NULL, \nname TEXT, \ncolor INTEGER NOT NULL, \nradius INTEGER)",
        "CREATE TABLE moons (\nmoonid INTEGER PRIMARY KEY, \nplanetid INTEGER NOT NULL, "
        "\norbitdistance DOUBLE NOT NULL, \nname TEXT, \ncolor INTEGER NOT NULL, \nradius "
        "INTEGER\n)",
        "CREATE INDEX planets_starid \nON planets (starid)",
        "CREATE INDEX moons_planetid \nON moons (planetid)",
    };
    // The engine keeps each text without its final ';'.
    EXPECT_EQ(Column("select sql from sqlite_master where sql is not null order by rowid"),
              expected);
    // The UNIQUE column of hilight brings an index of the engine's own. Its sql is null, so the
    // query above leaves it out and this one, by name, shows it.
    EXPECT_EQ(Column("select name from sqlite_master where type = 'index' order by name"),
              (std::vector<std::string>{"moons_planetid", "planets_starid",
                                        "sqlite_autoindex_hilight_1"}));
}

TEST_F(Galaxy25k, SpiralWithPlanetsAndMoons) {
    // starid is a primary key, so 25000 different integers from 1 to 25000 leave no gap.
    EXPECT_EQ(Value("select count(*) || ' ' || min(starid) || ' ' || max(starid) from stars"),
              "25000 1 25000");
    EXPECT_EQ(Value("select count(*) from hilight"), "0");
    // The coordinates print as 0.0 and not 0, which shows they are stored as reals. Class -2 picks
    // letter -2 + 4 = 2 of the string in the next query, an O.
    EXPECT_EQ(Value("select name || ' ' || class || ' ' || x || ' ' || y || ' ' || z from stars "
                    "where starid = 1"),
              "O-00000 -2 0.0 0.0 0.0");
    // Names carry the 0-based index in five digits, with the class letter.
    EXPECT_EQ(Value("select count(*) from stars where name <> substr('OOBBAAFFGGKKMM', class + 4, "
                    "1) || '-' || substr('0000' || (starid - 1), -5)"),
              "0");
    // Star 6 is the first with planets. Its own name ends in its index, 00005, while its planet 1
    // is named after its starid, 00006; the two differ by one throughout.
    EXPECT_EQ(Value("select min(starid) from planets"), "6");
    EXPECT_EQ(Value("select name from stars where starid = 6"), "G-00005");
    EXPECT_EQ(Value("select name from planets where planetid = 1"), "G-00006/A");
    EXPECT_EQ(Value("select planetid || ' ' || name from moons where moonid = 1"), "4 O-00006/B-1");
    // Moon 1, O-00006/B-1, circles planet 4, O-00007/B, of the star O-00006, which is starid 7.
    EXPECT_EQ(Value("select p.name || ' ' || s.name from planets p join stars s using (starid) "
                    "where planetid = 4"),
              "O-00007/B O-00006");
    // References by value hold in a fresh galaxy.
    EXPECT_EQ(Value("select count(*) from planets where starid not in (select starid from stars)"),
              "0");
    EXPECT_EQ(Value("select count(*) from moons where planetid not in (select planetid from "
                    "planets)"),
              "0");
    // A planet's name carries its star's starid, a moon's its star's index.
    EXPECT_EQ(Value("select count(*) from planets p join stars s using (starid) where "
                    "substr(p.name, 1, 7) <> substr(s.name, 1, 2) || substr('0000' || starid, -5)"),
              "0");
    // In O-00006/B-1 the first seven characters are the star's name and the ninth is the planet's
    // letter, so both can be compared with the rows joined to the moon.
    EXPECT_EQ(Value("select count(*) from moons m join planets p using (planetid) join stars s "
                    "using (starid) where substr(m.name, 1, 7) <> s.name or substr(m.name, 9, 1) "
                    "<> substr(p.name, 9, 1)"),
              "0");
}

TEST_F(Galaxy25k, ValueRangesAndNinePlaceFractions) {
    // Scaled by 225, the intensities are whole steps from 1 to 44. Classes from -3 to 10 are 14
    // values, one for each letter of the string that the name check indexes with class + 4.
    const std::string ranges =
        "select min(class) || ' ' || max(class) || ' ' || min(round(intensity * 225)) || ' ' || "
        "max(round(intensity * 225)) from stars";
    EXPECT_EQ(Value(ranges), "-3 10 1.0 44.0");
    // A value rounded to nine places is off by at most 5e-10, times 225 about 1.1e-7, so a
    // tolerance of 1e-5 passes it and still catches an intensity between two steps.
    EXPECT_EQ(Value("select count(*) from stars where abs(intensity * 225 - round(intensity * "
                    "225)) > 1e-5"),
              "0");
    EXPECT_EQ(Value("select min(color) || ' ' || max(color) || ' ' || (min(radius) >= 10) || ' ' "
                    "|| (max(radius) <= 100) || ' ' || (max(substr(name, 9)) <= 'T') from planets"),
              "0 15 1 1 1");
    // The moon's number starts at character 11 of its name. It is cast to a number because as text
    // "9" would sort above "20".
    EXPECT_EQ(
        Value(
            "select min(color) || ' ' || max(color) || ' ' || (min(radius) >= 1) || ' ' || "
            "(max(radius) <= 10) || ' ' || (max(cast(substr(name, 11) as int)) <= 20) from moons"),
        "0 15 1 1 1");
    // Radii are reals in spite of the INTEGER declaration.
    EXPECT_EQ(Value("select count(*) from planets where typeof(radius) <> 'real'"), "0");
    // INTEGER affinity converts a real only when nothing is lost, so a radius with a fraction is
    // kept as it is. The pinned digits catch a change in the generator or in its rounding.
    EXPECT_EQ(Value("select radius from planets where planetid = 1"), "44.212469831");
    EXPECT_EQ(Value("select radius from moons where moonid = 1"), "8.396221802");
    // The j-th band starts at j * 5000.0000745 (0.05 in single precision).
    EXPECT_EQ(Value("select count(*) from planets p where orbitdistance - (unicode(substr(name, "
                    "9, 1)) - 64) * 5000.0000745 not between 0 and 1000"),
              "0");
    // The same rule for moons, by number instead of letter: number 2 has to lie between
    // 1000.0000149 and 1100.0000149.
    EXPECT_EQ(Value("select count(*) from moons where orbitdistance - cast(substr(name, 11) as "
                    "int) * 500.00000745 not between 0 and 100"),
              "0");
}

TEST_F(GalaxyDatabase, SmallerGalaxiesHaveNoBodies) {
    struct Case {
        int mode;
        const char* stars;
        const char* first;
    };
    // Both modes are built into the same file, the second replacing the first, so the counts also
    // show that no star of the larger galaxy stays behind.
    for (const Case& c : {Case{2, "10000 1 10000", "O-00000 -2 0.0 0.0 0.0"},
                          Case{3, "1000 1 1000", "O-00000 -2 0.5"}}) {
        Build(c.mode);
        EXPECT_EQ(Value("select count(*) || ' ' || min(starid) || ' ' || max(starid) from stars"),
                  c.stars);
        // Counts can't be negative, so a sum of 0 means that all three tables are empty.
        EXPECT_EQ(Value("select (select count(*) from planets) + (select count(*) from moons) + "
                        "(select count(*) from hilight)"),
                  "0");
        // In mode 2 star 1 lies at the origin and its coordinates are compared. In mode 3 its
        // distance from the origin is, 0.5 after rounding to six places.
        const std::string first =
            c.mode == 2 ? "select name || ' ' || class || ' ' || x || ' ' || y || ' ' "
                          "|| z from stars where starid = 1"
                        : "select name || ' ' || class || ' ' || round(sqrt(x * x + "
                          "y * y + z * z), 6) from stars where starid = 1";
        EXPECT_EQ(Value(first), c.first) << c.mode;
        // The index is padded to five digits, so the greatest text is also the greatest number:
        // one less than the count of stars, as it starts at 0.
        EXPECT_EQ(Value("select max(substr(name, 3)) from stars"), c.mode == 2 ? "09999" : "00999");
    }
}

TEST_F(GalaxyDatabase, HilightRejectsADuplicateStar) {
    Build(3);
    ASSERT_EQ(sqlite3_exec(m_db, "insert into hilight values (5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(m_db, "insert into hilight values (5)", nullptr, nullptr, nullptr),
              SQLITE_CONSTRAINT);
    EXPECT_STREQ(sqlite3_errmsg(m_db), "UNIQUE constraint failed: hilight.starid");
    // The refused insert undoes itself alone; the row put in before it stays.
    EXPECT_EQ(Value("select count(*) from hilight"), "1");
}

TEST_F(Galaxy25k, SameModeGivesTheSameDumpWithAPinnedDigest) {
    sqlite3* second = nullptr;
    // Path leads into this test's own directory, so the second galaxy is built beside nothing and
    // the shared one stays untouched.
    const GalaxyBuildOutcome outcome = Replace(second, Path("second.db"), 1, nullptr);
    sqlite3_close(second);
    ASSERT_TRUE(outcome.succeeded) << outcome.message;
    const std::string first = Command("sqlite3 " + SharedPath() + " .dump");
    // If the sqlite3 tool failed, both dumps could be empty and equal; the size rules that out
    // before they are compared.
    ASSERT_GT(first.size(), 1000000u);
    EXPECT_EQ(Command("sqlite3 " + Path("second.db") + " .dump"), first);
    // Any drift in a single rounding of the generator changes this digest.
    EXPECT_EQ(Command("sqlite3 " + SharedPath() + " .dump | sha256sum"),
              "25f5bb49cbabbeb959dd8bcdf38080b74b7069b9f324b8e2b747c7ad1f443a0e  -\n");
}

// An old galaxy with a change of the learner's in it, open in m_db.
class OldGalaxy : public GalaxyDatabase {
  protected:
    void SetUp() override {
        GalaxyDatabase::SetUp();
        Build(3);
        // A fresh galaxy has an empty hilight, so this row tells the old file from any new one. It
        // is committed at once, which lets the separate process behind Dump see it.
        ASSERT_EQ(sqlite3_exec(m_db, "insert into hilight values (7)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        m_oldDump = Dump();
        ASSERT_GT(m_oldDump.size(), 10000u);
    }

    std::string Dump() const { return Command("sqlite3 " + Path("orbitra.db") + " .dump"); }

    // The old galaxy is there, with the change, and open in m_db; nothing
    // of the new one is left beside it.
    void ExpectOldGalaxyKept(const std::string& what) {
        EXPECT_EQ(Dump(), m_oldDump) << what;
        ASSERT_NE(m_db, nullptr) << what;
        // 7 is the row added in SetUp, 1000 the stars of mode 3. The dump reads the file by its
        // name, this query reads through m_db, so together they show that the handle belongs to
        // the file in place.
        EXPECT_EQ(Value("select group_concat(starid) || ' ' || (select count(*) from stars) from "
                        "hilight"),
                  "7 1000")
            << what;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // Any temporary file or journal left behind would appear as a second name.
        EXPECT_EQ(names, std::vector<std::string>{"orbitra.db"}) << what;
    }

    std::string m_oldDump;
};

// Another process that holds `path` open with `statements` run, until it is
// told to finish; it then commits whatever it began.
class OtherProgram {
  public:
    // Two pipes keep the processes in step: the child reports over `ready` once its statements
    // have run, then waits on `finish`. The constructor returns after that report, so the hold is
    // in place when the test goes on.
    OtherProgram(const std::string& path, const std::string& statements) {
        int ready[2], finish[2];
        if (pipe(ready) != 0 || pipe(finish) != 0) return;
        // A real second process, because POSIX file locks don't conflict within one process.
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            // The child must drop its copy of the write end, or its read on `finish` would not see
            // the end of file when the parent closes its own.
            close(finish[1]);
            sqlite3* db = nullptr;
            char ok =
                sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                    ? 'y'
                    : 'n';
            (void)!write(ready[1], &ok, 1);
            (void)!read(finish[0], &ok, 1);
            // Without a transaction open there is nothing to commit; otherwise the commit has to
            // succeed although a replacement was tried meanwhile.
            const bool committed =
                sqlite3_get_autocommit(db) ||
                sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
            // _exit skips the exit handlers and the buffered output copied from the test process.
            // Status 3 tells that the commit or the close failed.
            _exit(committed && sqlite3_close(db) == SQLITE_OK ? 0 : 3);
        }
        // With the parent's write end closed, a child that dies before reporting ends the read
        // below, and m_started stays false instead of the test hanging.
        close(ready[1]);
        close(finish[0]);
        m_finish = finish[1];
        char ok = 'n';
        m_started = read(ready[0], &ok, 1) == 1 && ok == 'y';
        close(ready[0]);
    }
    // The child's exit status: 0 when its own work went through.
    int Finish() {
        if (m_pid <= 0) return -1;
        // Closing the pipe is the signal: the child's read returns with nothing, and it commits
        // and exits.
        close(m_finish);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // Marks the child as collected, so a second call, such as the destructor's after an
        // explicit Finish, returns at once.
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Also reached when an assertion leaves the test early, so the child is still released and
    // waited for.
    ~OtherProgram() { Finish(); }

    bool m_started = false;

  private:
    pid_t m_pid = -1;
    int m_finish = -1;
};

// The old file as a learner or an accident may leave it: whatever it holds, a
// sound galaxy replaces it, and another program's hold on it is refused all
// the same.
TEST_F(GalaxyDatabase, ReplacesWhateverTheFileHeld) {
    const std::string db = Path("orbitra.db");
    const char* table = "create table stars (x); insert into stars values (1)";
    // With writable_schema on, the table's stored text is replaced by one without its closing
    // bracket. The file itself stays well formed, but the schema can't be parsed when it is next
    // opened.
    const auto damagedSchema = [db, table] {
        MakeDatabase(db, (std::string(table) +
                          "; pragma writable_schema = 1; update sqlite_master set sql = 'CREATE "
                          "TABLE stars(x' where name = 'stars'; pragma writable_schema = 0")
                             .c_str());
    };
    // Page 1's b-tree header follows the 100-byte file header.
    const auto damagedPageOne = [db, table] {
        MakeDatabase(db, table);
        Scribble(db, 100, 12);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* heldBy;  // another program's statements on it, or null
    };
    const Case cases[] = {
        {"a table of the learner's",
         [db] { MakeDatabase(db, "create table junk (a); insert into junk values (1)"); }, nullptr},
        {"a damaged schema", damagedSchema, nullptr},
        {"a damaged b-tree on page 1", damagedPageOne, nullptr},
        {"garbage after the 16-byte header",
         [db, table] {
             MakeDatabase(db, table);
             // Leaves the first 16 bytes and overwrites the rest of the first 4096, bytes 16 to
             // 4095.
             Scribble(db, 16, 4096 - 16);
         },
         nullptr},
        {"no database at all", [db] { std::ofstream(db) << "my notes\n"; }, nullptr},
        {"a damaged schema, held", damagedSchema, "begin immediate"},
        {"a damaged b-tree on page 1, held", damagedPageOne, "begin immediate"},
    };
    for (const Case& c : cases) {
        // Does nothing in the first round, when no file exists yet; afterwards it clears the
        // galaxy that the round before built.
        fs::remove(db);
        c.make();
        if (c.heldBy) {
            OtherProgram other(db, c.heldBy);
            ASSERT_TRUE(other.m_started) << c.what;
            const GalaxyBuildOutcome outcome = Replace(m_db, db, 3, nullptr);
            EXPECT_EQ(outcome.message,
                      "Can't replace " + db + ": the galaxy is in use by another program")
                << c.what;
            // No connection was handed in, so none comes back from the refusal.
            EXPECT_EQ(m_db, nullptr) << c.what;
            // Must come before Build: the child holds its lock until it finishes, and the same
            // damaged file is then replaced without trouble.
            EXPECT_EQ(other.Finish(), 0) << c.what;
        }
        // Mode 1 with its planets and moons, so the integrity check below covers filled tables and
        // their indexes.
        Build(1);
        EXPECT_EQ(Value("select count(*) from stars"), "25000") << c.what;
        EXPECT_EQ(Value("pragma integrity_check"), "ok") << c.what;
        EXPECT_EQ(Value("select group_concat(name, ' ') from sqlite_master where type = 'table'"),
                  "stars hilight planets moons")
            << c.what;
        sqlite3_close(m_db);
        // Cleared so that the next round hands in no connection, and so that TearDown doesn't
        // close this one twice.
        m_db = nullptr;
    }
}

TEST_F(OldGalaxy, ReplacementGivesTheDumpOfADeleteThenBuild) {
    // The transaction is left open on purpose: the learner's uncommitted deletion must neither
    // block the replacement nor show in the new galaxy.
    ASSERT_EQ(sqlite3_exec(m_db, "begin; delete from stars where starid < 500", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    Build(2);
    // The same galaxy built the old way: the file deleted, then filled anew.
    sqlite3* reference = nullptr;
    ASSERT_EQ(sqlite3_open(Path("reference.db").c_str(), &reference), SQLITE_OK);
    EXPECT_TRUE(FillGalaxy(reference, 2, nullptr).succeeded);
    sqlite3_close(reference);
    const std::string dump = Dump();
    EXPECT_GT(dump.size(), 500000u);
    // The dumps compare the contents as SQL, so the two files need not agree byte for byte.
    EXPECT_EQ(dump, Command("sqlite3 " + Path("reference.db") + " .dump"));
    EXPECT_EQ(Value("select count(*) from stars"), "10000");
    EXPECT_EQ(Value("select count(*) from hilight"), "0");
    // A journal left under this name would lie beside the new file, where the engine could take it
    // for that file's own.
    EXPECT_FALSE(fs::exists(Path("orbitra.db-journal")));
}

TEST_F(OldGalaxy, EveryFailingStepKeepsTheOldGalaxyOpen) {
    const std::string db = Path("orbitra.db");
    struct Case {
        std::vector<GalaxyStep> failing;
        std::string message;
        bool reopened;  // else the very handle is kept
    };
    // Up to the failing close the old connection is still open, so the same handle must come back.
    // Lock and rename fail after it has been closed, and the old file is opened again.
    const Case cases[] = {
        {{GalaxyStep::kCreateTemporary},
         "Can't create a temporary file beside " + db + "\nInput/output error",
         false},
        {{GalaxyStep::kFill}, "Statement failed: commit\ndisk I/O error", false},
        {{GalaxyStep::kClose}, "Can't close " + db + "\ndatabase is locked", false},
        {{GalaxyStep::kLock}, "Can't lock " + db + "\ndisk I/O error", true},
        {{GalaxyStep::kRename}, "Can't replace " + db + "\nInput/output error", true},
    };
    for (const Case& c : cases) {
        const std::string what = c.message.substr(0, 20);
        sqlite3* before = m_db;
        // The fault function is asked about a step and answers true to make it fail. Mode 1 is
        // asked for, so a replacement that went through would show as 25000 stars instead of 1000.
        const GalaxyBuildOutcome outcome = Replace(m_db, db, 1, nullptr, [&c](GalaxyStep step) {
            return std::find(c.failing.begin(), c.failing.end(), step) != c.failing.end();
        });
        EXPECT_FALSE(outcome.succeeded) << what;
        EXPECT_EQ(outcome.message, c.message);
        // For a reopened galaxy the pointers are not compared, since the allocator may give the
        // new handle the old address.
        if (!c.reopened) {
            EXPECT_EQ(m_db, before) << what;
        }
        ExpectOldGalaxyKept(what);
    }

    // When not even the old galaxy opens again, the caller is told so.
    const GalaxyBuildOutcome outcome = Replace(m_db, db, 3, nullptr, [](GalaxyStep step) {
        return step == GalaxyStep::kRename || step == GalaxyStep::kReopen;
    });
    EXPECT_EQ(outcome.message, "Can't replace " + db +
                                   "\nInput/output error\nThe old galaxy could not be opened "
                                   "again: disk I/O error");
    EXPECT_EQ(m_db, nullptr);
    // m_db is null here, so the file is checked by its name through the sqlite3 tool.
    EXPECT_EQ(Dump(), m_oldDump);
}

TEST_F(OldGalaxy, FullDiskAndBusyConnectionKeepTheVeryHandle) {
    const std::string db = Path("orbitra.db");
    sqlite3* before = m_db;
    {
        // A real write failure instead of an injected one: the galaxy of mode 1 needs far more
        // than 64 KB. The block ends the limit before the old galaxy is checked.
        support::FileSizeLimit limit(64 * 1024);
        const GalaxyBuildOutcome outcome = Replace(m_db, db, 1, nullptr);
        // Which statement first meets the limit is left open; the start of the message and the
        // engine's reason at its end are fixed.
        EXPECT_EQ(outcome.message.rfind("Statement failed: ", 0), 0u) << outcome.message;
        const std::string reason = "\ndisk I/O error";
        EXPECT_EQ(outcome.message.substr(outcome.message.size() - reason.size()), reason)
            << outcome.message;
    }
    EXPECT_EQ(m_db, before);
    ExpectOldGalaxyKept("full disk");

    sqlite3_stmt* pending = nullptr;
    // A prepared statement that is not finalized makes sqlite3_close refuse, so the replacement
    // has to stop before the old connection is gone.
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "select 1", -1, &pending, nullptr), SQLITE_OK);
    const GalaxyBuildOutcome outcome = Replace(m_db, db, 3, nullptr);
    EXPECT_EQ(outcome.message,
              "Can't close " + db +
                  "\nunable to close due to unfinalized statements or unfinished backups");
    EXPECT_EQ(m_db, before);
    // Finalized once the handle has been compared, so that TearDown can close the connection.
    sqlite3_finalize(pending);
    ExpectOldGalaxyKept("pending statement");
}

TEST_F(OldGalaxy, AnotherProgramsHoldIsRefusedAndItsWorkGoesOn) {
    const std::string db = Path("orbitra.db");
    struct Case {
        const char* what;
        const char* statements;
    };
    // A writer, a reader inside a transaction, and a connection with no transaction at all: in WAL
    // mode an open connection keeps a shared lock on the database file even while idle.
    const Case cases[] = {
        {"open transaction", "begin immediate; insert into hilight values (8)"},
        {"reading", "begin; select count(*) from stars"},
        {"WAL mode, idle", "pragma journal_mode = wal; select count(*) from stars"},
    };
    for (const Case& c : cases) {
        OtherProgram other(db, c.statements);
        ASSERT_TRUE(other.m_started) << c.what;
        const GalaxyBuildOutcome outcome = Replace(m_db, db, 3, nullptr);
        EXPECT_EQ(outcome.message,
                  "Can't replace " + db + ": the galaxy is in use by another program")
            << c.what;
        ASSERT_NE(m_db, nullptr) << c.what;
        EXPECT_EQ(other.Finish(), 0) << c.what;
        // The other program wrote into the file that is still orbitra.db.
        if (std::string(c.what) == "open transaction") {
            // The 8 committed by the other process is visible through m_db, so both have the same
            // file open. It is deleted again to give the next rounds the galaxy of SetUp.
            EXPECT_EQ(Value("select group_concat(starid) from hilight"), "7,8") << c.what;
            ASSERT_EQ(sqlite3_exec(m_db, "delete from hilight where starid = 8", nullptr, nullptr,
                                   nullptr),
                      SQLITE_OK);
        }
        EXPECT_EQ(Value("select count(*) from stars"), "1000") << c.what;
    }
    // Once the other program is done, the replacement goes through.
    Build(2);
    EXPECT_EQ(Value("select count(*) from stars"), "10000");
}

TEST_F(GalaxyDatabase, NamesThatCannotBecomeAGalaxy) {
    fs::create_directories(m_dir / "orbitra.db");
    // The file inside keeps the directory from being empty, and its survival shows below that
    // nothing was cleared away to make room.
    std::ofstream(m_dir / "orbitra.db" / "keep") << "x";
    std::ofstream(m_dir / "plain") << "x";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {Path("orbitra.db"), "Can't replace " + Path("orbitra.db") + "\nIs a directory"},
        {Path("missing/orbitra.db"), "Can't create a temporary file beside " +
                                         Path("missing/orbitra.db") +
                                         "\nNo such file or directory"},
        {Path("plain/orbitra.db"),
         "Can't create a temporary file beside " + Path("plain/orbitra.db") + "\nNot a directory"},
    };
    for (const Case& c : cases) {
        const GalaxyBuildOutcome outcome = Replace(m_db, c.path, 3, nullptr);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(m_db, nullptr);
    }
    EXPECT_TRUE(fs::exists(m_dir / "orbitra.db" / "keep"));
    // The two entries are the directory orbitra.db and the file plain, so no temporary file was
    // left by the refused attempts.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

TEST_F(GalaxyDatabase, FailingStatementsAreReportedAndLeaveNoOpenTransaction) {
    ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
    // This table is in the way of the generator's own, so the second CREATE TABLE fails. The
    // expected message quotes that statement up to its first line break, then gives the engine's
    // reason.
    ASSERT_EQ(sqlite3_exec(m_db, "create table hilight (a)", nullptr, nullptr, nullptr), SQLITE_OK);
    GalaxyBuildOutcome outcome = FillGalaxy(m_db, 3, nullptr);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.message,
              "Statement failed: CREATE TABLE hilight (\ntable hilight already exists");

    // A row refused halfway through the transaction.
    sqlite3_close(m_db);
    ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
    // The authorizer denies inserts into moons and allows everything else, so stars and planets go
    // in before the failure. The table name can be null for other actions, hence the test before
    // it is made a string.
    sqlite3_set_authorizer(
        m_db,
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            const bool moon = action == SQLITE_INSERT && table && std::string(table) == "moons";
            return moon ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    int starsDone = 0;
    // The progress function is called once per finished star. Moon 1 belongs to starid 7, so six
    // calls come before the refused insert.
    outcome = FillGalaxy(m_db, 1, [&starsDone](int) { ++starsDone; });
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(
        outcome.message.rfind("Statement failed: insert into moons (planetid, orbitdistance", 0),
        0u)
        << outcome.message;
    EXPECT_NE(outcome.message.find("\nnot authorized"), std::string::npos) << outcome.message;
    EXPECT_EQ(starsDone, 6) << "the first moon belongs to the seventh star";
    // 1 means that the failed fill ended its transaction. The stars already inserted are gone with
    // it, while the stars table is still there to be counted.
    EXPECT_EQ(sqlite3_get_autocommit(m_db), 1);
    EXPECT_EQ(Value("select count(*) from stars"), "0");

    sqlite3* before = m_db;
    outcome = Replace(m_db, Path("orbitra.db"), 7, nullptr);
    EXPECT_EQ(outcome.message, "Unknown galaxy mode 7");
    // An unknown mode is refused before the connection is given up, so even this in-memory
    // database comes back as the same handle.
    EXPECT_EQ(m_db, before);
}

// The headless generator tool, run as a learner's `make run` or a shell would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orbitra_version.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Result = support::CommandResult;

// Runs a shell command line; standard error is folded into the output.
Result Shell(const std::string& command) { return support::RunCommand(command); }

// Googletest builds a new fixture object for each test, so each test starts with its own temporary
// folder and finds no files of another.
class OrbitraGen : public testing::Test {
  protected:
    // The result is pasted unquoted into shell command lines, so the names given here must hold no
    // spaces or other characters that the shell treats specially.
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    const std::string m_tool = std::string(ORBITRA_BIN_DIR) + "/orbitra-gen";
    support::TempDir m_temp{"orbitra-gen"};
    // Members are initialised in the order they are declared, so this must stay below m_temp,
    // whose path it takes.
    fs::path m_dir = m_temp.Path();
};

}  // namespace

TEST_F(OrbitraGen, ReplacesOnlyADatabaseOrCreatesANewFile) {
    // A real database with a table of its own: the table list checked below has no junk in it,
    // which shows that the file was replaced and not added to.
    ASSERT_EQ(Shell("sqlite3 " + Path("old.db") + " 'create table junk (a)'").status, 0);
    // The unnamed stream is closed at the end of the statement and leaves a file of zero bytes.
    // The tool takes it without --force, whereas the text file below needs that option.
    std::ofstream(Path("empty.db"));
    std::ofstream(Path("notes.txt")) << "my notes";
    const struct {
        std::string arguments;
        std::string file;
    } cases[] = {
        {"3 " + Path("new.db"), "new.db"},
        {"3 " + Path("old.db"), "old.db"},
        {"3 " + Path("empty.db"), "empty.db"},
        {"--force 3 " + Path("notes.txt"), "notes.txt"},
    };
    for (const auto& c : cases) {
        const Result result = Shell(m_tool + " " + c.arguments);
        EXPECT_EQ(result.status, 0) << c.arguments << ": " << result.out;
        // Since standard error is folded in, an empty output means that the tool printed no
        // warning either.
        EXPECT_EQ(result.out, "") << c.arguments;
        // The single quotes are the shell's, so the SQL inside has to write "table" in double
        // quotes; SQLite reads that as a string because no column has the name. The 1k sphere has
        // the planets and moons tables too.
        EXPECT_EQ(Shell("sqlite3 " + Path(c.file) +
                        " 'select count(*) from stars; select group_concat(name) from "
                        "sqlite_master where type = \"table\"'")
                      .out,
                  "1000\nstars,hilight,planets,moons\n")
            << c.arguments;
    }
    // Nothing of a build is left beside its file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 4);
}

TEST_F(OrbitraGen, StatementStreamThroughTheShellGivesTheSameGalaxy) {
    const Result sql = Shell(m_tool + " 3 --sql");
    ASSERT_EQ(sql.status, 0);
    // Every statement ends with ';' and a line feed, schema texts included.
    EXPECT_EQ(sql.out.rfind("CREATE TABLE stars (\nstarid INTEGER PRIMARY KEY, \n", 0), 0u);
    // Searching from one table's last column to the next CREATE pins the semicolon and line feed
    // between two schema texts.
    EXPECT_NE(sql.out.find("\nintensity DOUBLE NOT NULL\n);\nCREATE TABLE hilight (\n"),
              std::string::npos);
    // The tables are made before the transaction begins and the indexes after it commits, so only
    // the inserts stand between begin and commit.
    EXPECT_NE(sql.out.find("\nradius INTEGER\n);\nbegin;\ninsert into stars "), std::string::npos);
    const std::string ending =
        "commit;\nCREATE INDEX planets_starid \nON planets (starid);\n"
        "CREATE INDEX moons_planetid \nON moons (planetid);\n";
    // Both sizes are unsigned: with a shorter output the subtraction below would wrap round and
    // substr would throw, so the test stops here instead.
    ASSERT_GT(sql.out.size(), ending.size());
    EXPECT_EQ(sql.out.substr(sql.out.size() - ending.size()), ending);

    ASSERT_EQ(Shell(m_tool + " 1 " + Path("direct.db")).status, 0);
    // A pipeline's status is that of its last command, here sqlite3. A generator that failed half
    // way would show only in the digest compared below.
    ASSERT_EQ(Shell(m_tool + " 1 --sql | sqlite3 " + Path("shell.db")).status, 0);
    // The dump is the database written out as SQL, so the digest compares schema and rows and not
    // the layout of pages, which may differ between the two ways of building.
    const Result direct = Shell("sqlite3 " + Path("direct.db") + " .dump | sha256sum");
    EXPECT_EQ(direct.out, "25f5bb49cbabbeb959dd8bcdf38080b74b7069b9f324b8e2b747c7ad1f443a0e  -\n");
    EXPECT_EQ(Shell("sqlite3 " + Path("shell.db") + " .dump | sha256sum").out, direct.out);
}

// The 10k spiral and the 1k sphere are pinned as the 25k galaxy is: a drift
// in a single rounding of their generation changes the dump's digest.
TEST_F(OrbitraGen, TenThousandSpiralAndThousandSphereGiveTheirPinnedDumps) {
    // The expected texts are whole command outputs: each ends in a line feed, and sha256sum names
    // standard input as "-" after two spaces.
    const struct {
        const char* mode;
        const char* stars;
        const char* digest;
    } cases[] = {
        {"2", "10000\n", "190ae00499ab00a200e794828c7382fcb3ebee3571162502d2cc30e99d97a912  -\n"},
        {"3", "1000\n", "5fd9f5040ac5b6deda2ea5cec4de7212a078892ea91eba1d5c968db98babe867  -\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode);
        const std::string file = Path(std::string("mode") + c.mode + ".db");
        ASSERT_EQ(Shell(m_tool + " " + c.mode + " " + file).status, 0);
        // A wrong number of stars shows here as a plain count, where the digest below could say
        // only that something differs.
        EXPECT_EQ(Shell("sqlite3 " + file + " 'select count(*) from stars'").out, c.stars);
        EXPECT_EQ(Shell("sqlite3 " + file + " .dump | sha256sum").out, c.digest);
    }
}

TEST_F(OrbitraGen, RefusesBadArgumentsAndTargetsThatAreNoDatabase) {
    const std::string usage =
        "usage: orbitra-gen MODE FILE    write a fresh galaxy database to FILE\n"
        "       orbitra-gen MODE --sql   print the statements of a run\n"
        "MODE: 1 = 25k spiral with planets and moons, 2 = 10k spiral, 3 = 1k sphere\n"
        "FILE must be new or an SQLite database; --force before MODE replaces any file\n";
    std::ofstream(Path("thesis.txt")) << "chapter one";
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    fs::create_directories(m_dir / "empty");
    // The command lines with a bad mode or a misplaced option name this file, so its absence at
    // the end shows that they were refused before anything was written.
    const std::string x = Path("x.db");
    struct Case {
        std::string arguments;
        int status;
        std::string out;
    };
    // Status 2 is a wrong command line, 1 a target that is refused or cannot be written. The mode
    // must be exactly one digit: 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits,
    // and a lenient number parser would also read "+1", " 1" and "01" as 1. A directory is refused
    // even with --force.
    const Case cases[] = {
        {"", 2, usage},
        {"1", 2, usage},
        {"4 " + x, 2, usage},
        {"0 " + x, 2, usage},
        {"1x " + x, 2, usage},
        {"4294967297 " + x, 2, usage},
        {"+1 " + x, 2, usage},
        {"' 1' " + x, 2, usage},
        {"01 " + x, 2, usage},
        {"3 ''", 2, usage},
        {"1 a.db b.db", 2, usage},
        {"--force 3", 2, usage},
        {"--force 3 --sql", 2, usage},
        {"3 --force " + x, 2, usage},
        {"3 " + Path("thesis.txt"), 1,
         "orbitra-gen: " + Path("thesis.txt") +
             " is not replaced: it is not an SQLite database (--force replaces it)\n"},
        {"3 " + Path("pipe"), 1,
         "orbitra-gen: " + Path("pipe") +
             " is not replaced: it is not a regular file (--force replaces it)\n"},
        {"3 " + Path("empty"), 1,
         "orbitra-gen: " + Path("empty") + " is not replaced: it is a directory\n"},
        {"--force 3 " + Path("empty"), 1,
         "orbitra-gen: " + Path("empty") + " is not replaced: it is a directory\n"},
        {"3 " + Path("none/x.db"), 1,
         "orbitra-gen: Can't create a temporary file beside " + Path("none/x.db") +
             "\nNo such file or directory\n"},
    };
    for (const Case& c : cases) {
        // A FIFO opened for reading would wait for a writer.
        const Result result = Shell("timeout 20 " + m_tool + " " + c.arguments);
        // If the time runs out, timeout exits with 124, so a tool that hangs fails here instead of
        // stalling the tests.
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(x));
    std::ifstream thesis(Path("thesis.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesis), {}), "chapter one");
    EXPECT_TRUE(fs::is_fifo(Path("pipe")));
    EXPECT_TRUE(fs::is_empty(m_dir / "empty"));
    // The three are thesis.txt, pipe and empty: no refused run left a temporary file, and the
    // missing folder "none" was not created.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
}

// A galaxy damaged past its header is kept beside the new one, as the
// program's regeneration keeps it; what --force replaces is gone.
TEST_F(OrbitraGen, KeepsADamagedGalaxyBesideTheNewOneUnlessForced) {
    ASSERT_EQ(Shell(m_tool + " 3 " + Path("cut.db")).status, 0);
    const std::string whole = support::ReadBytes(Path("cut.db"));
    // The first half keeps the file's header, so the tool still takes it for a database and needs
    // no --force.
    const std::string half = whole.substr(0, whole.size() / 2);
    std::ofstream(Path("cut.db"), std::ios::binary | std::ios::trunc) << half;
    const Result result = Shell(m_tool + " 3 " + Path("cut.db"));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(support::ReadBytes(Path("cut.db.damaged")) == half);
    // This holds only while two runs of one mode write the same file byte for byte.
    EXPECT_TRUE(support::ReadBytes(Path("cut.db")) == whole) << "not the galaxy of mode 3";

    std::ofstream(Path("notes.txt")) << "my notes";
    EXPECT_EQ(Shell(m_tool + " --force 3 " + Path("notes.txt")).status, 0);
    EXPECT_FALSE(fs::exists(Path("notes.txt.damaged")));
}

// --help and --version alone answer on standard output, touching nothing; any
// other use of them is a wrong command line, answered on standard error.
TEST_F(OrbitraGen, AnswersHelpAndVersionOnStandardOutput) {
    const std::string help =
        "usage: orbitra-gen MODE FILE    write a fresh galaxy database to FILE\n"
        "       orbitra-gen MODE --sql   print the statements of a run\n"
        "MODE: 1 = 25k spiral with planets and moons, 2 = 10k spiral, 3 = 1k sphere\n"
        "FILE must be new or an SQLite database; --force before MODE replaces any file\n"
        "       orbitra-gen --help | --version\n";
    // The text for a wrong command line is the help without its last line, so the cut is made
    // where that line starts.
    const std::string usage = help.substr(0, help.rfind("       orbitra-gen --help"));
    const struct {
        std::string arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"--help", 0, help, ""},
        {"-h", 0, help, ""},
        {"--version", 0, std::string("orbitra-gen ") + ORBITRA_VERSION + "\n", ""},
        {"--help 3 " + Path("x.db"), 2, "", usage},
        {"--version --help", 2, "", usage},
        {"--bogus", 2, "", usage},
    };
    // Each case runs twice, once for each stream. The tool is started inside the test's folder, so
    // a file made under a relative name, such as one called "--help", would be found by the
    // emptiness check after the loop.
    for (const auto& c : cases) {
        // The subshells keep the one stream apart from the one that Shell folds in.
        const std::string command = "cd " + m_dir.string() + " && " + m_tool + " " + c.arguments;
        // The redirection belongs to the tool alone, as the last command after &&, so an error
        // from cd would still show in the output.
        const Result out = Shell("(" + command + " 2>/dev/null)");
        const Result err = Shell("(" + command + " >/dev/null)");
        EXPECT_EQ(out.status, c.status) << c.arguments;
        EXPECT_EQ(out.out, c.out) << c.arguments;
        EXPECT_EQ(err.out, c.err) << c.arguments;
    }
    EXPECT_TRUE(fs::is_empty(m_dir));
}

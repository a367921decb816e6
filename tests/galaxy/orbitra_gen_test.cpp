// The headless generator tool, run as a learner's `make run` or a shell would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string out;
};

// Runs a shell command line; standard error is folded into the output.
Result Shell(const std::string& command) {
    Result result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class OrbitraGen : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/orbitra-gen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    const std::string m_tool = std::string(ORBITRA_BIN_DIR) + "/orbitra-gen";
    fs::path m_dir;
};

}  // namespace

TEST_F(OrbitraGen, WritesAFreshDatabaseOverAnOldFile) {
    std::ofstream(Path("galaxy.db")) << "not a database";
    const Result result = Shell(m_tool + " 3 " + Path("galaxy.db"));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Shell("sqlite3 " + Path("galaxy.db") + " 'select count(*) from stars'").out,
              "1000\n");
}

TEST_F(OrbitraGen, StatementStreamThroughTheShellGivesTheSameGalaxy) {
    const Result sql = Shell(m_tool + " 3 --sql");
    ASSERT_EQ(sql.status, 0);
    // Every statement ends with ';' and a line feed, schema texts included.
    EXPECT_EQ(sql.out.rfind("CREATE TABLE stars (\nstarid INTEGER PRIMARY KEY, \n", 0), 0u);
    EXPECT_NE(sql.out.find("\nintensity DOUBLE NOT NULL\n);\nCREATE TABLE hilight (\n"),
              std::string::npos);
    EXPECT_NE(sql.out.find("\nradius INTEGER\n);\nbegin;\ninsert into stars "), std::string::npos);
    const std::string ending =
        "commit;\nCREATE INDEX planets_starid \nON planets (starid);\n"
        "CREATE INDEX moons_planetid \nON moons (planetid);\n";
    ASSERT_GT(sql.out.size(), ending.size());
    EXPECT_EQ(sql.out.substr(sql.out.size() - ending.size()), ending);

    ASSERT_EQ(Shell(m_tool + " 1 " + Path("direct.db")).status, 0);
    ASSERT_EQ(Shell(m_tool + " 1 --sql | sqlite3 " + Path("shell.db")).status, 0);
    const Result direct = Shell("sqlite3 " + Path("direct.db") + " .dump | sha256sum");
    EXPECT_EQ(direct.out, "25f5bb49cbabbeb959dd8bcdf38080b74b7069b9f324b8e2b747c7ad1f443a0e  -\n");
    EXPECT_EQ(Shell("sqlite3 " + Path("shell.db") + " .dump | sha256sum").out, direct.out);
}

TEST_F(OrbitraGen, RefusesBadArgumentsAndReportsFailures) {
    struct Case {
        std::string arguments;
        int status;
        std::string start;
    };
    fs::create_directories(m_dir / "dir.db" / "inside");
    const Case cases[] = {
        {"", 2, "usage: orbitra-gen MODE FILE"},
        {"1", 2, "usage: "},
        {"4 " + Path("x.db"), 2, "usage: "},
        {"1x " + Path("x.db"), 2, "usage: "},
        {"1 a.db b.db", 2, "usage: "},
        {"3 " + Path("dir.db"), 1,
         "orbitra-gen: Can't delete " + Path("dir.db") + "\nDirectory not empty\n"},
        {"3 " + Path("none/x.db"), 1,
         "orbitra-gen: Can't create " + Path("none/x.db") + "\nunable to open database file\n"},
    };
    for (const Case& c : cases) {
        const Result result = Shell(m_tool + " " + c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.out.rfind(c.start, 0), 0u) << c.arguments << ": " << result.out;
    }
    EXPECT_FALSE(fs::exists(m_dir / "x.db"));
}

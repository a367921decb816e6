// Query files: the editor's bytes, exactly, and the failures that a learner
// must be told about.
#include "ui/query_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks WriteQueryFile and ReadQueryFile against real files in a scratch directory that is made
// before each test and removed after it. Tests prepare files, links or a FIFO there, call the
// functions, then compare the returned flag, the error text and what is on disk. Both functions
// report through a bool and an error string, so the failure tests check the exact wording as well
// as what must stay untouched: the caller's text, the old file and the directory's contents.
class QueryFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, so each relies on TearDown having emptied it.
        m_dir = fs::path(testing::TempDir()) / ("query_file_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    std::string Bytes(const std::string& path) const { return support::ReadBytes(path); }

    fs::path m_dir;
};

}  // namespace

TEST_F(QueryFile, RoundTripKeepsEveryByte) {
    const std::string path = PathOf("q.txt");
    // Every case goes to the same path, so order matters: the 22-byte third text replaces a longer
    // one, and the empty text replaces those 22 bytes. Leftover bytes from a longer text would
    // show up in the comparison.
    const std::string cases[] = {"SELECT 1", "SELECT 'Ångström ★';\r\n-- no newline at end",
                                 "ends with a line feed\n", ""};
    for (const std::string& text : cases) {
        std::string error;
        ASSERT_TRUE(WriteQueryFile(path.c_str(), text, error)) << error;
        EXPECT_EQ(Bytes(path), text);
        // Starts non-empty so that a read that appends, or that leaves the string alone for an
        // empty file, fails.
        std::string back = "previous";
        ASSERT_TRUE(ReadQueryFile(path.c_str(), back, error)) << error;
        EXPECT_EQ(back, text);
    }
}

TEST_F(QueryFile, SavingEmptiesAnExistingFile) {
    const std::string path = PathOf("q.txt");
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the save.
    std::ofstream(path) << "old content";
    std::string error;
    ASSERT_TRUE(WriteQueryFile(path.c_str(), "", error));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(QueryFile, LoadingStopsAtTheFirstNul) {
    const std::string path = PathOf("nul.txt");
    // The explicit length carries the text past the NUL: 8 bytes of SELECT 1, the NUL and 7 of
    // garbage make 16.
    std::ofstream(path, std::ios::binary) << std::string("SELECT 1\0garbage", 16);
    std::string text, error;
    ASSERT_TRUE(ReadQueryFile(path.c_str(), text, error));
    EXPECT_EQ(text, "SELECT 1");
}

TEST_F(QueryFile, FailuresGiveTheReasonAndKeepTheText) {
    ASSERT_EQ(mkfifo(PathOf("pipe.txt").c_str(), 0600), 0);
    std::ofstream(PathOf("plain.txt")) << "x";
    struct {
        const char* what;
        std::string path;
        bool write;
        const char* reason;
    } cases[] = {
        {"missing file", PathOf("missing.txt"), false, "No such file or directory"},
        {"directory read", m_dir.string(), false, "Is a directory"},
        {"directory write", m_dir.string(), true, "Is a directory"},
        {"missing folder", PathOf("no/such/dir.txt"), true, "No such file or directory"},
        {"folder is a file", PathOf("plain.txt/q.txt"), true, "Not a directory"},
        {"FIFO read", PathOf("pipe.txt"), false, "Not a regular file but a named pipe"},
        {"FIFO write", PathOf("pipe.txt"), true, "Not a regular file but a named pipe"},
        {"device read", "/dev/zero", false, "Not a regular file but a character device"},
        {"device write", "/dev/full", true, "Not a regular file but a character device"},
    };
    // Opening a FIFO with no writer waits for one: the alarm interrupts such a
    // wait so that the case fails instead of hanging.
    struct sigaction alarm {};
    // The handler does nothing but must exist, as SIGALRM's default action ends the process. With
    // sa_flags zero there is no SA_RESTART, so a blocked open returns EINTR instead of resuming.
    alarm.sa_handler = [](int) {};
    sigaction(SIGALRM, &alarm, nullptr);
    for (const auto& c : cases) {
        std::string text = "kept", error;
        ::alarm(2);
        const bool ok = c.write ? WriteQueryFile(c.path.c_str(), "SELECT 1", error)
                                : ReadQueryFile(c.path.c_str(), text, error);
        ::alarm(0);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
    }
    signal(SIGALRM, SIG_DFL);
    // A save that put a regular file in the pipe's place would fail here.
    EXPECT_TRUE(fs::is_fifo(PathOf("pipe.txt")));
}

TEST_F(QueryFile, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    const std::string old = PathOf("old.txt");
    std::ofstream(old) << "SELECT 'my old query'";
    const std::string longText(100000, 'x');
    struct {
        const char* what;
        std::string path;
        const char* error;
    } cases[] = {
        {"over an existing file", old, "File too large\nThe file was left as it was."},
        {"a new file", PathOf("new.txt"), "File too large"},
    };
    for (const auto& c : cases) {
        std::string error;
        bool ok = true;
        {
            // The inner block ends the limit's lifetime before the checks. At 100000 bytes against
            // 4096, the text cannot fit.
            support::FileSizeLimit limit(4096);
            ok = WriteQueryFile(c.path.c_str(), longText, error);
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // Comparing the whole listing catches a stray temporary file as well as a partial new.txt.
        EXPECT_EQ(names, std::vector<std::string>{"old.txt"}) << c.what;
        EXPECT_EQ(Bytes(old), "SELECT 'my old query'") << c.what;
    }
}

TEST_F(QueryFile, SavingKeepsTheFilesModeAndItsLinks) {
    const std::string target = PathOf("target.txt");
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms(0640));
    fs::create_symlink(target, PathOf("link.txt"));
    std::string error;
    ASSERT_TRUE(WriteQueryFile(PathOf("link.txt").c_str(), "new", error)) << error;
    // is_symlink looks at the link itself, while the status call below would follow one.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

// Query files: the editor's bytes, exactly, and the failures that a learner
// must be told about.
#include "workbench/query_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, with real files in it, so that modes, links, pipes and
// leftovers can be checked as the file system sees them. SetUp makes the folder and TearDown
// removes it with all it holds. Tests that list the folder rely on it being empty at the start.
class QueryFile : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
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
    // The cases go to one path in turn, so each save must also replace the text before it. The
    // empty text comes last and has to leave no byte of the longer ones.
    const std::string cases[] = {"SELECT 1", "SELECT 'Ångström ★';\r\n-- no newline at end",
                                 "ends with a line feed\n", ""};
    for (const std::string& text : cases) {
        std::string error;
        ASSERT_TRUE(WriteQueryFile(path.c_str(), text, error)) << error;
        EXPECT_EQ(Bytes(path), text);
        // Starts with other text, so that a read which appends, or leaves the string alone for an
        // empty file, is noticed.
        std::string back = "previous";
        ASSERT_TRUE(ReadQueryFile(path.c_str(), back, error)) << error;
        EXPECT_EQ(back, text);
    }
}

TEST_F(QueryFile, SavingEmptiesAnExistingFile) {
    const std::string path = PathOf("q.txt");
    // The unnamed stream closes at the end of this statement, so the old content is on disk before
    // the save begins.
    std::ofstream(path) << "old content";
    std::string error;
    ASSERT_TRUE(WriteQueryFile(path.c_str(), "", error));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(QueryFile, LoadingStopsAtTheFirstNul) {
    const std::string path = PathOf("nul.txt");
    // The length is given because a plain literal would end at its NUL: 8 bytes of query, the NUL
    // and 7 bytes of garbage make 16.
    std::ofstream(path, std::ios::binary) << std::string("SELECT 1\0garbage", 16);
    std::string text, error;
    ASSERT_TRUE(ReadQueryFile(path.c_str(), text, error));
    EXPECT_EQ(text, "SELECT 1");
}

TEST_F(QueryFile, FailuresGiveTheReasonAndKeepTheText) {
    ASSERT_EQ(mkfifo(PathOf("pipe.txt").c_str(), 0600), 0);
    std::ofstream(PathOf("plain.txt")) << "x";
    // Each row is tried with one call, a save if write is set and a load otherwise. The reasons
    // are compared whole, so pipes and devices must be named by kind. Reading /dev/zero would
    // never come to an end, so it has to be refused before its contents are read.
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
    // The handler does nothing, but it must be there: without one SIGALRM would end the test
    // program. No SA_RESTART flag is set, so a waiting open fails with EINTR instead of starting
    // again. This variable hides the function of the same name, hence ::alarm below.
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
    // The pipe is still a pipe, so the refused save did not put a regular file in its place.
    EXPECT_TRUE(fs::is_fifo(PathOf("pipe.txt")));
}

TEST_F(QueryFile, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
    const std::string old = PathOf("old.txt");
    std::ofstream(old) << "SELECT 'my old query'";
    // Far longer than the 4096 bytes allowed below, so the write fails after it has begun.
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
            // The limit lives only in this inner block, around the save; the checks come after it.
            support::FileSizeLimit limit(4096);
            ok = WriteQueryFile(c.path.c_str(), longText, error);
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        // Both cases expect the same listing: the old file alone, with neither a half-written
        // new.txt nor a temporary file beside it.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"old.txt"}) << c.what;
        EXPECT_EQ(Bytes(old), "SELECT 'my old query'") << c.what;
    }
}

TEST_F(QueryFile, SavingKeepsTheFilesModeAndItsLinks) {
    const std::string target = PathOf("target.txt");
    std::ofstream(target) << "old";
    // A mode other than the usual one for a new file, so that a save which replaces the file
    // without copying its mode shows up.
    fs::permissions(target, fs::perms(0640));
    fs::create_symlink(target, PathOf("link.txt"));
    std::string error;
    ASSERT_TRUE(WriteQueryFile(PathOf("link.txt").c_str(), "new", error)) << error;
    // The save goes through the link to its target. Replacing the path itself would turn the link
    // into a plain file and leave the target with its old text.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
    EXPECT_EQ(Bytes(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

namespace {

// Runs `save` with the rights of a user who may write the file but not its
// folder. Root may write any folder, so as root the call runs under another
// user's id; false (with the reason) when neither can be had.
bool AsUserOfAReadOnlyFolder(const fs::path& folder, const std::function<void()>& save,
                             std::string& why) {
    // Done before the user is switched: as root the folder belongs to root, and the other user
    // could not change its mode.
    fs::permissions(folder, fs::perms(0555));
    const uid_t self = geteuid();
    // Only the effective id changes, so root can be taken back afterwards. If the switch fails,
    // the probe below finds the folder still writable and the save is not run.
    const bool switched = self == 0 && seteuid(65534) == 0;
    // Whether the condition holds: no new file may be made in the folder.
    const std::string probe = (folder / "probe").string();
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // Only a refusal for lack of rights counts as the wanted condition; another error would put
    // the save to a different test.
    const bool readOnly = fd < 0 && errno == EACCES;
    // The probe was made after all, so it is removed before the folder is listed by the caller.
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
    }
    if (readOnly) save();
    // Going on under the wrong user would spoil every later test, so the program stops. The id
    // must be back before the folder's mode is restored, which the other user may not do.
    if (switched && seteuid(self) != 0) std::abort();
    fs::permissions(folder, fs::perms(0755));
    if (!readOnly)
        why = self == 0 ? "running as root, and no other user id could be taken"
                        : "the folder's mode does not stop new files here";
    return readOnly;
}

}  // namespace

// A writable file in a folder that takes no new file: the save goes over the
// old contents, and says that they were not kept safe meanwhile.
TEST_F(QueryFile, AReadOnlyFolderIsWrittenInPlaceAndSaysSo) {
    const fs::path folder = m_dir / "read-only";
    fs::create_directory(folder);
    const std::string writable = (folder / "q.txt").string();
    const std::string locked = (folder / "locked.txt").string();
    std::ofstream(writable) << "SELECT 'a longer old query'";
    std::ofstream(locked) << "SELECT 'kept'";
    // Open to everyone, because under root the save runs as a user who does not own the file. The
    // other file gets no write right at all.
    fs::permissions(writable, fs::perms(0666));
    fs::permissions(locked, fs::perms(0444));
    struct Case {
        const char* what;
        std::string path;
        unsigned long sizeLimit;  // 0: none
        const char* text;         // what is saved
        bool ok;
        const char* message;  // the notice on success, the error on failure
        const char* bytes;    // the file afterwards
    };
    // The order matters, as the first and third cases share a file. The first save shortens 27
    // bytes to the 12 of "SELECT 'new'". The third then writes "SELECT 'pa", its first 10 bytes,
    // over that, and the old last two, w and the quote, remain: "SELECT 'paw'".
    const Case cases[] = {
        {"writable file", writable, 0, "SELECT 'new'", true,
         "The file's folder does not let a new file be made beside it, so the file was written "
         "in place: its old contents were not kept safe during the write.",
         "SELECT 'new'"},
        {"read-only file", locked, 0, "SELECT 'new'", false,
         "Permission denied\nThe file was left as it was.", "SELECT 'kept'"},
        // The first ten bytes go over "SELECT 'new'".
        {"writable file, disk full midway", writable, 10, "SELECT 'partly'", false,
         "File too large\nThe file's folder does not let a new file be made beside it, so the "
         "file was written in place: it may now hold part of the old contents and part of the "
         "new.",
         "SELECT 'paw'"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so the check cannot pass unless the save has
        // set it. The notice starts as "unset" for the same reason: a failed save must empty it.
        bool ok = !c.ok;
        std::string error, notice = "unset";
        std::string why;
        const bool ran = AsUserOfAReadOnlyFolder(
            folder,
            [&] {
                // The limit is set inside the callback, so it covers the save alone and not the
                // probe, and it ends when the callback returns.
                std::unique_ptr<support::FileSizeLimit> limit;
                if (c.sizeLimit) limit = std::make_unique<support::FileSizeLimit>(c.sizeLimit);
                ok = WriteQueryFile(c.path.c_str(), c.text, error, &notice);
            },
            why);
        if (!ran) GTEST_SKIP() << "a read-only folder cannot be had: " << why;
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(c.ok ? notice : error, c.message) << c.what;
        if (!c.ok) {
            EXPECT_EQ(notice, "") << c.what;
        }
        EXPECT_EQ(Bytes(c.path), c.bytes) << c.what;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"locked.txt", "q.txt"}));

    // Where a temporary file can be made, the save is the safe one, unannounced.
    std::string error, notice = "unset";
    // The folder has its write right back by now, so the same file can be saved by way of a
    // temporary one, and the notice must be emptied.
    ASSERT_TRUE(WriteQueryFile(writable.c_str(), "SELECT 2", error, &notice)) << error;
    EXPECT_EQ(notice, "");
}

// A save killed midway leaves `<name>.saving-XXXXXX`; the next save of that
// file removes it, and nothing that only looks like one.
TEST_F(QueryFile, ASaveRemovesTheLeftoversOfKilledSaves) {
    const std::string path = PathOf("q.txt");
    std::ofstream(path) << "old";
    // Already in sorted order, to match the listing below. Only names with exactly six characters
    // after ".saving-" are leftovers: "Kill" has four, "Killed.txt" has ten, and other.txt's
    // leftover belongs to another file.
    const std::vector<std::string> kept = {"other.txt.saving-Killed", "q.txt", "q.txt.saving-Kill",
                                           "q.txt.saving-Killed.txt"};
    for (const char* name : {"q.txt.saving-Killed", "q.txt.saving-0aZ9bY", "q.txt.saving-Kill",
                             "q.txt.saving-Killed.txt", "other.txt.saving-Killed"})
        std::ofstream(PathOf(name)) << "left over";
    std::string error;
    ASSERT_TRUE(WriteQueryFile(path.c_str(), "new", error)) << error;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, kept);
    EXPECT_EQ(Bytes(path), "new");
}

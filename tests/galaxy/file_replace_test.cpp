// Replacing a file through a temporary one beside it, and the clean-up of
// what a replacement killed midway leaves: only our own leftovers, only when
// no one holds them.
#include "galaxy/file_replace.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "galaxy/galaxy_build.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Another process that takes a hold with `hold` (false when it could not)
// and keeps it until this object ends; what `hold` writes to the descriptor
// it is given (one line at most) is read into `m_said`.
class HoldingProcess {
  public:
    explicit HoldingProcess(const std::function<bool(int out)>& hold) {
        int ready[2], finish[2];
        if (pipe(ready) != 0 || pipe(finish) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(finish[1]);
            const char* status = hold(ready[1]) ? "y\n" : "n\n";
            (void)!write(ready[1], status, 2);
            char c;
            (void)!read(finish[0], &c, 1);
            _exit(0);
        }
        close(ready[1]);
        close(finish[0]);
        m_finish = finish[1];
        std::string line;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n') line += c;
        close(ready[0]);
        m_held = !line.empty() && line.back() == 'y';
        if (!line.empty()) m_said = line.substr(0, line.size() - 1);
    }
    ~HoldingProcess() {
        if (m_pid <= 0) return;
        close(m_finish);
        waitpid(m_pid, nullptr, 0);
    }

    bool m_held = false;
    std::string m_said;

  private:
    pid_t m_pid = -1;
    int m_finish = -1;
};

void Touch(const std::string& path, const std::string& text = "left over") {
    std::ofstream(path) << text;
}

// What `count` replacements of `target` killed midway leave: their temporary
// files, the first `withJournal` with a "-journal" beside them, made by one
// process that ends without cleaning up (each replacement's own clean-up
// would take those of an earlier process). Their names; fewer when one could
// not be made.
std::vector<std::string> KilledReplacements(const std::string& target, const char* tag, int count,
                                            int withJournal = 0) {
    HoldingProcess killed([&](int out) {
        std::string names;
        for (int i = 0; i < count; ++i) {
            // Each held until the process ends, so the next one's clean-up
            // leaves it; never deleted, as a kill leaves it.
            auto* live = new ReplacementFile(target, tag, {"-journal"});
            if (!live->Create()) return false;
            if (i < withJournal) Touch(live->Path() + "-journal");
            names += fs::path(live->Path()).filename().string() + " ";
        }
        return write(out, names.data(), names.size()) == static_cast<ssize_t>(names.size());
    });
    std::vector<std::string> names;
    std::string name;
    for (char c : killed.m_said) {
        if (c != ' ') {
            name += c;
        } else {
            names.push_back(name);
            name.clear();
        }
    }
    return names;
}

// The learner's own files beside the galaxy, named as people name backups
// and copies: none is ever removed.
const std::vector<std::string> kLearnersFiles = {
    "orbitra.db.new-backup",   "orbitra.db.new-copy01",         "orbitra.db.new-Ab12Cd",
    "orbitra.db.new-zzzzzz",   "orbitra.db.new-copy01-journal", "orbitra.db.new-Ab12Cd34Xy9kQw",
    "orbitra.db.new-XXXXXX",   "orbitra.db.saving-XXXXXX",      "orbitra.db.new-",
    "orbitra.db.saving-Ab12Cd"};

}  // namespace

TEST(FileReplace, RemovesOnlyOurOwnLeftoversThatNoOneHolds) {
    support::TempDir dir("orbitra-leftovers");
    const std::string target = dir / "orbitra.db";
    Touch(target, "the galaxy");
    std::vector<std::string> held;
    // A live regeneration's file (made first: making it cleans up) belongs to
    // another process at work.
    HoldingProcess regenerating([target](int out) {
        auto* live = new ReplacementFile(target, ".new-", {"-journal"});
        if (!live->Create()) return false;
        Touch(live->Path() + "-journal");
        const std::string name = fs::path(live->Path()).filename().string();
        return write(out, name.data(), name.size()) == static_cast<ssize_t>(name.size());
    });
    ASSERT_TRUE(regenerating.m_held) << regenerating.m_said;
    held.push_back(regenerating.m_said);
    held.push_back(regenerating.m_said + "-journal");

    // Killed regenerations: the file, with or without its journal, or a
    // journal whose file is already gone; and files of such names that are
    // no leftover to remove.
    const std::vector<std::string> killed = KilledReplacements(target, ".new-", 8, 2);
    ASSERT_EQ(killed.size(), 8u);
    const std::vector<std::string> withJournal(killed.begin(), killed.begin() + 2);
    const std::vector<std::string> bare(killed.begin() + 2, killed.end());
    fs::remove(dir / withJournal[1]);
    const std::vector<std::string> leftovers = {withJournal[0], withJournal[0] + "-journal",
                                                withJournal[1] + "-journal", bare[0]};

    // One that an engine holds in a transaction belongs to a process at work.
    const std::string inTransaction = dir / bare[1];
    HoldingProcess engine([inTransaction](int) {
        sqlite3* db = nullptr;
        return sqlite3_open(inTransaction.c_str(), &db) == SQLITE_OK &&
               sqlite3_exec(db, "create table t (a); begin immediate; insert into t values (1)",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    ASSERT_TRUE(engine.m_held);
    held.push_back(bare[1]);
    held.push_back(bare[1] + "-journal");

    // Names that only look like ours, and things that are no file of ours.
    std::string wrongCheck = bare[0];
    wrongCheck.back() = wrongCheck.back() == 'a' ? 'b' : 'a';
    const std::string unique = bare[0].substr(std::string("orbitra.db.new-").size());
    const std::vector<std::string> lookalikes = {wrongCheck,
                                                 bare[0] + ".bak",
                                                 bare[0] + "-wal",
                                                 bare[0] + "-journal2",
                                                 "x" + bare[0],
                                                 "orbitra.db.saving-" + unique,
                                                 "orbitra.dbx.new-" + unique,
                                                 bare[0].substr(0, bare[0].size() - 1)};
    for (const std::string& name : lookalikes) Touch(dir / name);
    for (const std::string& name : kLearnersFiles) Touch(dir / name, "the learner's");
    fs::remove(dir / bare[2]);
    fs::create_directory(dir / bare[2]);
    fs::remove(dir / bare[3]);
    Touch(dir / "linked");
    fs::create_symlink(dir / "linked", dir / bare[3]);
    std::vector<std::string> kept = lookalikes;
    kept.insert(kept.end(), kLearnersFiles.begin(), kLearnersFiles.end());
    kept.insert(kept.end(), held.begin(), held.end());
    for (const std::string& name :
         {std::string("orbitra.db"), bare[2], std::string("linked"), bare[3]})
        kept.push_back(name);

    // Another user's file of such a name is not ours to remove.
    if (geteuid() == 0 && chown((dir / bare[4]).c_str(), 65534, 65534) == 0)
        kept.push_back(bare[4]);
    else
        fs::remove(dir / bare[4]);
    // A leftover of a save is no leftover of a regeneration.
    const std::vector<std::string> saving = KilledReplacements(target, ".saving-", 1);
    ASSERT_EQ(saving.size(), 1u);
    kept.push_back(saving[0]);
    fs::remove(dir / bare[5]);

    std::vector<std::string> removed = RemoveReplacementLeftovers(target, ".new-", {"-journal"});
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = leftovers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir.Path()), kept);
    EXPECT_EQ(support::ReadBytes(dir / "linked"), "left over");
    for (const std::string& name : kLearnersFiles)
        EXPECT_EQ(support::ReadBytes(dir / name), "the learner's") << name;
}

// Both kinds of replacement take the clean-up with them, each of its own tag,
// and neither touches the learner's files.
TEST(FileReplace, ARegenerationRemovesTheLeftoversOfKilledOnes) {
    support::TempDir dir("orbitra-leftovers-regeneration");
    const std::string target = dir / "orbitra.db";
    for (const std::string& name : kLearnersFiles) Touch(dir / name, "the learner's");
    const std::vector<std::string> saving = KilledReplacements(target, ".saving-", 1);
    ASSERT_EQ(KilledReplacements(target, kGalaxyTemporaryTag, 2, 1).size(), 2u);
    std::vector<std::string> kept = kLearnersFiles;
    kept.insert(kept.end(), saving.begin(), saving.end());
    kept.push_back("orbitra.db");
    std::sort(kept.begin(), kept.end());

    const GalaxyBuildOutcome outcome = ReplaceGalaxyFile({}, target, 3, nullptr).outcome;
    ASSERT_TRUE(outcome.succeeded) << outcome.message;
    EXPECT_EQ(Names(dir.Path()), kept);
    ASSERT_EQ(KilledReplacements(target, kGalaxyTemporaryTag, 1).size(), 1u);
    RemoveGalaxyLeftovers(target);
    EXPECT_EQ(Names(dir.Path()), kept);
    for (const std::string& name : kLearnersFiles)
        EXPECT_EQ(support::ReadBytes(dir / name), "the learner's") << name;
}

// A symbolic link at the galaxy's name is kept and the file it leads to
// replaced, as a query file's link is, with that file's mode.
TEST(FileReplace, ALinkIsKeptAndItsFileReplaced) {
    support::TempDir dir("orbitra-replace-link");
    fs::create_directory(dir / "elsewhere");
    const std::string real = dir / "elsewhere/galaxy.db";
    Touch(real, "");
    fs::permissions(real, fs::perms(0640));
    fs::create_symlink(real, dir / "orbitra.db");
    const GalaxyBuildOutcome outcome =
        ReplaceGalaxyFile({}, dir / "orbitra.db", 3, nullptr).outcome;
    ASSERT_TRUE(outcome.succeeded) << outcome.message;
    EXPECT_TRUE(fs::is_symlink(dir / "orbitra.db"));
    EXPECT_EQ(fs::status(real).permissions(), fs::perms(0640));
    EXPECT_GT(fs::file_size(real), 10000u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"elsewhere", "orbitra.db"}));
    EXPECT_EQ(Names(dir / "elsewhere"), std::vector<std::string>{"galaxy.db"});
}

// The temporary file is locked from the moment it has a name, by the process
// that made it, until it is committed or given up.
TEST(FileReplace, TheTemporaryFileIsHeldUntilCommittedOrGivenUp) {
    support::TempDir dir("orbitra-replace-held");
    const std::string target = dir / "q.txt";
    Touch(target, "old");
    fs::permissions(target, fs::perms(0604));
    std::string temporaryPath;
    {
        ReplacementFile given(target, ".saving-");
        ASSERT_TRUE(given.Create());
        temporaryPath = given.Path();
        EXPECT_EQ(temporaryPath.rfind(target + ".saving-", 0), 0u);
        EXPECT_EQ(fs::status(temporaryPath).permissions(), fs::perms(0604));
        HoldingProcess sweeper([target](int out) {
            const auto removed = RemoveReplacementLeftovers(target, ".saving-", {});
            return write(out, removed.empty() ? "" : "x", removed.empty() ? 0 : 1) >= 0;
        });
        EXPECT_EQ(sweeper.m_said, "") << "another process removed a live temporary file";
        EXPECT_TRUE(fs::exists(temporaryPath));
    }
    EXPECT_FALSE(fs::exists(temporaryPath));
    ReplacementFile committed(target, ".saving-");
    ASSERT_TRUE(committed.Create());
    ASSERT_EQ(write(committed.Descriptor(), "new", 3), 3);
    ASSERT_TRUE(committed.Commit());
    EXPECT_EQ(support::ReadBytes(target), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"q.txt"});
}

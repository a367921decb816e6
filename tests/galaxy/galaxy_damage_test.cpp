// A galaxy file that the engine cannot read: told apart from a sound one (or
// a new, empty one), and kept aside, never lost, when a regeneration replaces
// it.
#include "galaxy/galaxy_damage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_file.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageSize = 4096;

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(27);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh 1k sphere at `path`, as the program makes one.
void MakeGalaxy(const std::string& path) {
    const GalaxyBuildOutcome outcome = ReplaceGalaxyFile({}, path, 3, nullptr).outcome;
    ASSERT_TRUE(outcome.succeeded) << outcome.message;
}

struct DamageCase {
    const char* name;
    // Does the damage to the sound galaxy at `path` (in folder `dir`).
    std::function<void(const std::string& path, const fs::path& dir)> damage;
    // What the check says of it, in the engine's words.
    const char* found;
};

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"sound", [](const std::string&, const fs::path&) {}, ""},
        {"empty, as a new galaxy starts",
         [](const std::string& path, const fs::path&) { Write(path, ""); }, ""},
        {"random bytes",
         [](const std::string& path, const fs::path&) {
             Write(path, RandomBytes(fs::file_size(path)));
         },
         "file is not a database"},
        {"cut to half its length",
         [](const std::string& path, const fs::path&) {
             fs::resize_file(path, fs::file_size(path) / 2);
         },
         "database disk image is malformed"},
        {"pages overwritten",
         [](const std::string& path, const fs::path&) {
             // The stars' and planets' first pages and the ones after them.
             std::string bytes = support::ReadBytes(path);
             const std::string noise = RandomBytes(4 * kPageSize);
             bytes.replace(kPageSize, noise.size(), noise);
             Write(path, bytes);
         },
         "database disk image is malformed"},
        {"a link to /dev/zero",
         [](const std::string& path, const fs::path&) {
             fs::remove(path);
             fs::create_symlink("/dev/zero", path);
         },
         "not a regular file"},
        {"a link to a sound galaxy",
         [](const std::string& path, const fs::path& dir) {
             fs::rename(path, dir / "elsewhere.db");
             fs::create_symlink(dir / "elsewhere.db", path);
         },
         ""},
    };
    return cases;
}

}  // namespace

// Read on the connection the program opens at start, and on one of its own.
TEST(GalaxyDamage, TellsADamagedFileFromASoundOne) {
    for (const DamageCase& damage : DamageCases()) {
        SCOPED_TRACE(damage.name);
        support::TempDir dir("orbitra-damage");
        const std::string path = dir / "orbitra.db";
        MakeGalaxy(path);
        damage.damage(path, dir.Path());
        sqlite3* db = nullptr;
        ASSERT_EQ(OpenGalaxyFile(path, &db), SQLITE_OK);
        EXPECT_EQ(GalaxyDamage(db), damage.found);
        sqlite3_close(db);
        EXPECT_EQ(GalaxyFileDamage(path), damage.found);
    }
    EXPECT_EQ(GalaxyDamage(nullptr), "");
    support::Db memory = support::OpenMemory();
    EXPECT_EQ(GalaxyDamage(memory.get()), "");
}

// The line at start says what is wrong and the way to a new galaxy.
TEST(GalaxyDamage, TheLineSaysHowToMakeANewGalaxy) {
    EXPECT_EQ(DamagedGalaxyLine("orbitra.db", "file is not a database"),
              "The galaxy file orbitra.db is damaged (file is not a database), so no star can be "
              "read from it. To make a new galaxy, choose File > Radical operations > Regenerate "
              "database; the damaged file is kept beside it as orbitra.db.damaged.");
}

// A regeneration over each kind of file, with the program's connection to it
// open: a damaged one is kept beside the new galaxy, byte for byte (a link
// as the same link, what it leads to untouched); a sound one is replaced.
TEST(GalaxyDamage, ARegenerationKeepsTheDamagedFileAside) {
    for (const DamageCase& damage : DamageCases()) {
        SCOPED_TRACE(damage.name);
        support::TempDir dir("orbitra-damage-regeneration");
        const std::string path = dir / "orbitra.db";
        MakeGalaxy(path);
        damage.damage(path, dir.Path());
        const bool link = fs::is_symlink(path);
        const std::string before =
            link ? fs::read_symlink(path).string() : support::ReadBytes(path);
        sqlite3* old = nullptr;
        ASSERT_EQ(OpenGalaxyFile(path, &old), SQLITE_OK);

        GalaxyReplacement replaced = ReplaceGalaxyFile(DatabaseConnection(old), path, 3, nullptr);
        ASSERT_TRUE(replaced.outcome.succeeded) << replaced.outcome.message;
        EXPECT_EQ(GalaxyDamage(replaced.db.get()), "");
        EXPECT_EQ(GalaxyFileDamage(path), "");
        const std::string aside = path + ".damaged";
        if (*damage.found == '\0') {
            EXPECT_EQ(replaced.keptAside, "");
            EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
            continue;
        }
        EXPECT_EQ(replaced.keptAside, aside);
        if (link) {
            ASSERT_TRUE(fs::is_symlink(aside));
            EXPECT_EQ(fs::read_symlink(aside).string(), before);
            EXPECT_FALSE(fs::is_symlink(path));
        } else {
            EXPECT_TRUE(support::ReadBytes(aside) == before) << "the file kept aside differs";
        }
        EXPECT_TRUE(fs::is_character_file("/dev/zero"));

        // Damaged again: the first one kept is not overwritten.
        Write(path, RandomBytes(3 * kPageSize));
        replaced = ReplaceGalaxyFile(std::move(replaced.db), path, 3, nullptr);
        ASSERT_TRUE(replaced.outcome.succeeded) << replaced.outcome.message;
        EXPECT_EQ(replaced.keptAside, path + ".damaged-2");
        EXPECT_TRUE(support::ReadBytes(path + ".damaged-2") == RandomBytes(3 * kPageSize));
        if (!link) {
            EXPECT_TRUE(support::ReadBytes(aside) == before) << "the first file kept was changed";
        }
    }
}

// A replacement that fails at its last step leaves the damaged file at its
// name and makes no second name for it.
TEST(GalaxyDamage, AFailedRegenerationLeavesNoSecondName) {
    support::TempDir dir("orbitra-damage-failed");
    const std::string path = dir / "orbitra.db";
    Write(path, RandomBytes(5 * kPageSize));
    const GalaxyReplacement replaced = ReplaceGalaxyFile(
        {}, path, 3, nullptr, [](GalaxyStep step) { return step == GalaxyStep::kRename; });
    EXPECT_FALSE(replaced.outcome.succeeded);
    EXPECT_EQ(replaced.keptAside, "");
    EXPECT_TRUE(support::ReadBytes(path) == RandomBytes(5 * kPageSize));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"orbitra.db"});
}

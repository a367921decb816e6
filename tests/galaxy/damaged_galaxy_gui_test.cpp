// A damaged galaxy file in the real window: the line at start in the Guru's
// page and the result pane, and a regeneration from the window that keeps
// the damaged file aside and takes the line away.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/html/htmlwin.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "galaxy/galaxy_build.h"
#include "galaxy/galaxy_damage.h"
#include "galaxy/galaxy_file.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPageSize = 4096;

std::string RandomBytes(std::size_t size) {
    std::mt19937 random(8);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
    // The engine's words in the line; empty for a sound galaxy.
    const char* reason;
};

const std::vector<DamageCase> kCases = {
    {"random bytes", [](const std::string& path) { Write(path, RandomBytes(fs::file_size(path))); },
     "file is not a database"},
    {"cut to half its length",
     [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); },
     "database disk image is malformed"},
    {"pages overwritten",
     [](const std::string& path) {
         std::string bytes = support::ReadBytes(path);
         bytes.replace(kPageSize, 4 * kPageSize, RandomBytes(4 * kPageSize));
         Write(path, bytes);
     },
     "database disk image is malformed"},
    {"a link to /dev/zero",
     [](const std::string& path) {
         fs::remove(path);
         fs::create_symlink("/dev/zero", path);
     },
     "not a regular file"},
    {"sound", [](const std::string&) {}, ""},
};

std::string PaneText(const Orbitra& frame, int id) {
    return gui::Find<wxHtmlWindow>(frame, id)->ToText().utf8_string();
}

// Puts a 1k galaxy, damaged by `damage`, at the working directory's
// orbitra.db and makes it the application's connection, as a start on it would.
void StartOnDamagedGalaxy(const DamageCase& damage) {
    wxGetApp().ReplaceConnection(nullptr);
    const std::string path = gui::WorkDir() + "/" + kGalaxyFile;
    for (const std::string& name : {path, path + kDamagedGalaxyTag}) fs::remove(name);
    const GalaxyBuildOutcome built = ReplaceGalaxyFile({}, path, 3, nullptr).outcome;
    ASSERT_TRUE(built.succeeded) << built.message;
    damage.damage(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(OpenGalaxyFile(path, &db), SQLITE_OK);
    wxGetApp().ReplaceConnection(db);
}

}  // namespace

TEST(DamagedGalaxy, TheWindowSaysSoAndARegenerationKeepsTheFileAside) {
    const std::string path = gui::WorkDir() + "/" + kGalaxyFile;
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StartOnDamagedGalaxy(c);
        gui::ModalRecorder dialogs;
        auto* frame = new Orbitra(nullptr, wxID_ANY, "damaged", wxDefaultPosition, wxSize(800, 600),
                                  kMainWindowStyle, wxGetApp().WindowAccess());
        frame->Show();
        const std::string line =
            std::string("The galaxy file orbitra.db is damaged (") + c.reason +
            "), so no star can be read from it. To make a new galaxy, choose File > Radical "
            "operations > Regenerate database; the damaged file is kept beside it as "
            "orbitra.db.damaged.";
        const bool damaged = *c.reason != '\0';
        // Said once the first frame is up, with the "SQL Query" page's
        // controls, and the learner chose nothing.
        ASSERT_TRUE(gui::PumpUntil([&] { return frame->FindWindow(ID_RESULT_PANE) != nullptr; }));
        EXPECT_EQ(PaneText(*frame, ID_GURU_PANE).find(line) != std::string::npos, damaged)
            << PaneText(*frame, ID_GURU_PANE);
        EXPECT_EQ(PaneText(*frame, ID_RESULT_PANE).find(line) != std::string::npos, damaged)
            << PaneText(*frame, ID_RESULT_PANE);

        frame->RegenerateDatabase(3);
        EXPECT_TRUE(dialogs.m_seen.empty()) << dialogs.m_seen.front().message;
        EXPECT_EQ(GalaxyFileDamage(path), "");
        EXPECT_EQ(PaneText(*frame, ID_GURU_PANE).find("is damaged"), std::string::npos);
        const std::string aside = path + kDamagedGalaxyTag;
        EXPECT_EQ(fs::exists(fs::symlink_status(aside)), damaged);
        if (damaged) {
            EXPECT_NE(PaneText(*frame, ID_RESULT_PANE)
                          .find("The damaged galaxy file is kept as orbitra.db.damaged."),
                      std::string::npos)
                << PaneText(*frame, ID_RESULT_PANE);
        }
        frame->Destroy();
        gui::Pump(50);
    }
}

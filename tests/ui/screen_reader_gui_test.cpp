// What a screen reader hears of the real window, read over AT-SPI by another
// process (pyatspi) while the window runs: the Guru page's text, the result's
// statement line and cells, the editor's text and the names of the controls
// that show no words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/guide/guru_driver.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

struct Accessible {
    std::string role, name, text;
};

// What the reader finds in this process, read by the script while the
// window goes on answering it.
std::vector<Accessible> ReadWithScreenReader() {
    const std::string command = std::string("/usr/bin/python3 ") + ORBITRA_SOURCE_DIR +
                                "/tests/ui/read_with_atspi.py " + std::to_string(getpid()) +
                                " 2>&1";
    std::string output;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got;
            while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
            pclose(pipe);
        }
        done = true;
    });
    const bool finished = gui::PumpUntil([&] { return done.load(); }, 60000);
    reader.join();
    EXPECT_TRUE(finished) << "the reader did not finish";
    std::vector<Accessible> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            ADD_FAILURE() << "the reader said: " << line;
            continue;
        }
        found.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                         line.substr(second + 1)});
    }
    return found;
}

const Accessible* Named(const std::vector<Accessible>& found, const std::string& name,
                        const std::string& role) {
    for (const Accessible& a : found)
        if (a.name == name && a.role == role) return &a;
    return nullptr;
}

constexpr const char* kFiftyOneRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 51) "
    "SELECT i, 'star' || i AS name FROM n";

}  // namespace

TEST(ScreenReader, HearsThePagesTheEditorAndTheControlsNames) {
    Orbitra& frame = *gui::MainWindow();
    guru::Choose(0, frame);
    guru::ChooseTab(frame, 1);
    guru::RunSql(kFiftyOneRows, frame);
    // The texts reach their views when the window is next idle.
    gui::Pump(100);
    const std::vector<Accessible> found = ReadWithScreenReader();
    ASSERT_FALSE(found.empty());

    const Accessible* guru = Named(found, "Guru page", "text");
    ASSERT_NE(guru, nullptr);
    EXPECT_NE(guru->text.find("Greetings, traveller! I am the Guru, and this is Orbitra"),
              std::string::npos)
        << guru->text.substr(0, 300);

    const Accessible* result = Named(found, "Query result", "text");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->text.find("51 rows"), std::string::npos) << result->text.substr(0, 300);
    EXPECT_NE(result->text.find("star37"), std::string::npos);
    // The cells in their order.
    EXPECT_LT(result->text.find("star36"), result->text.find("star37"));

    const Accessible* editor = Named(found, "Query editor", "text");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text, kFiftyOneRows);

    EXPECT_NE(Named(found, "Fold the task", "push button"), nullptr);
    EXPECT_NE(Named(found, "Guru's face", "icon"), nullptr);
    EXPECT_NE(Named(found, "Galaxy view", "panel"), nullptr);
    EXPECT_NE(Named(found, "Task", "text"), nullptr);
}

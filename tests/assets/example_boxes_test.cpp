// The example boxes of the guide's pages, read as the page tests and the
// example runner read them: every page keeps the boxes it has (the count per
// page is written down in example_boxes.txt), and every table that looks like
// a box carries the marker that makes it one, so no box drops out of the
// checks unseen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/assets/page_markup.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// How many times `needle` occurs in `text`.
int Occurrences(const std::string& text, const std::string& needle) {
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(ExampleBoxes, EveryPageKeepsItsMarkedBoxes) {
    const fs::path source(ORBITRA_SOURCE_DIR);
    std::map<std::string, int> listed;
    std::istringstream table(ReadFile(source / "tests/assets/example_boxes.txt"));
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string page;
        int count = 0;
        ASSERT_TRUE(fields >> page >> count) << line;
        listed[page] = count;
    }
    ASSERT_GT(listed.size(), 10u) << "example_boxes.txt missing or short";

    // The pages as the archive holds them: a fail page's worked solution is
    // put in when the pages are staged.
    std::map<std::string, int> found;
    for (const auto& entry : fs::directory_iterator(fs::path(ORBITRA_STAGED_PAGES))) {
        if (entry.path().extension() != ".htm") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string page = ReadFile(entry.path());
        const int boxes = static_cast<int>(guide_pages::ExampleBoxes(page).size());
        if (boxes > 0) found[name] = boxes;
        // A box's look: the light blue table holding <tt>.
        EXPECT_EQ(Occurrences(page, "bgcolor=\"#e6eaf8\"><tr><td><tt>"),
                  Occurrences(page, guide_pages::kExampleMarker))
            << "a table looks like an example box without the marker, or the other way";
        for (const std::string& box : guide_pages::ExampleBoxes(page))
            EXPECT_FALSE(box.empty()) << "an empty example box";
    }
    for (const auto& [name, count] : listed)
        EXPECT_EQ(found[name], count) << name << ": example boxes, against example_boxes.txt";
    for (const auto& [name, count] : found)
        EXPECT_TRUE(listed.count(name)) << name << " has " << count << " boxes not listed";
}

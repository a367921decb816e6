// The example boxes of the guide's pages, read as the page tests and the
// example runner read them, held against the form each kind of page has,
// which the chapter table tells apart: a chapter's page shows examples, a
// chapter's own fail page folds exactly one box, its worked solution, a pass
// page and a page that several chapters share show none, the end page shows
// some and every section of the Reference on SQL at least one. Every table
// that looks like a box carries the marker that makes it one, so no box drops
// out of the checks unseen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guide/archive_entries.h"
#include "guide/chapters.h"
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

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The rows of the chapter table that list `page` among their verdicts.
std::vector<int> RowsListing(const std::string& page) {
    std::vector<int> rows;
    for (int row = 0; row < kChapterCount; ++row) {
        for (const char* verdict : kChapters[row].verdicts) {
            if (page == verdict) rows.push_back(row);
        }
    }
    return rows;
}

// The row whose own page `page` is, or -1.
int ChapterPageRow(const std::string& page) {
    for (int row = 0; row < kChapterCount; ++row) {
        if (page == kChapters[row].page) return row;
    }
    return -1;
}

}  // namespace

TEST(ExampleBoxes, EveryPageHasTheBoxesOfItsKind) {
    const std::string reference = kIndexPage;
    const std::string end = kEndPage;
    for (const char* entry : kArchiveEntries) {
        const std::string name = entry;
        if (!EndsWith(name, ".htm")) continue;
        SCOPED_TRACE(name);
        const fs::path staged = fs::path(ORBITRA_STAGED_PAGES) / name;
        ASSERT_TRUE(fs::exists(staged)) << "not staged";
        const std::string page = ReadFile(staged);
        const std::vector<std::string> boxes = guide_pages::ExampleBoxes(page);
        // A box's look: the light blue table holding <tt>.
        EXPECT_EQ(Occurrences(page, "bgcolor=\"#e6eaf8\"><tr><td><tt>"),
                  Occurrences(page, guide_pages::kExampleMarker))
            << "a table looks like an example box without the marker, or the other way";
        for (const std::string& box : boxes) EXPECT_FALSE(box.empty()) << "an empty example box";

        const int chapterRow = ChapterPageRow(name);
        const std::vector<int> listing = RowsListing(name);
        if (name == reference) {
            // Each section on SQL shows it; the one on the SQL menu speaks of
            // the program.
            const std::string anchor = "<a name=\"";
            for (size_t at = page.find(anchor); at != std::string::npos;) {
                const size_t next = page.find(anchor, at + 1);
                const std::string section =
                    page.substr(at, next == std::string::npos ? std::string::npos : next - at);
                const std::string id =
                    section.substr(anchor.size(), section.find('"', anchor.size()) - anchor.size());
                if (id != "menu") {
                    EXPECT_GE(guide_pages::ExampleBoxes(section).size(), 1u)
                        << "the Reference's section " << id << " shows no example";
                }
                at = next;
            }
        } else if (name == end) {
            EXPECT_GE(boxes.size(), 1u) << "the end page shows no question of its own";
        } else if (chapterRow >= 0) {
            EXPECT_GE(boxes.size(), 1u) << "a chapter's page without an example";
        } else if (EndsWith(name, "ok.htm")) {
            EXPECT_EQ(boxes.size(), 0u) << "a pass page shows a box";
        } else if (listing.size() == 1) {
            // The chapter's own fail page: its one box is the chapter's
            // worked solution, as the chapter's fragment holds it.
            const std::string solution = ReadFile(fs::path(ORBITRA_SOURCE_DIR) /
                                                  "assets/solutions" / kChapters[listing[0]].page);
            const std::vector<std::string> folded = guide_pages::ExampleBoxes(solution);
            ASSERT_EQ(folded.size(), 1u) << "the chapter's worked solution is not one box";
            ASSERT_EQ(boxes.size(), 1u) << "a fail page folds one worked solution, no other box";
            EXPECT_EQ(boxes[0], folded[0]);
        } else {
            EXPECT_EQ(boxes.size(), 0u) << "a page of several chapters shows one chapter's box";
        }
    }
}

// The rule above reads the pages the archive holds, and every page the
// archive holds is one that a row names.
TEST(ExampleBoxes, EveryStagedPageIsOneTheTableNames) {
    for (const auto& file : fs::directory_iterator(fs::path(ORBITRA_STAGED_PAGES))) {
        if (file.path().extension() != ".htm") continue;
        const std::string name = file.path().filename().string();
        bool named = false;
        for (const char* entry : kArchiveEntries) named = named || name == entry;
        EXPECT_TRUE(named) << name;
    }
}

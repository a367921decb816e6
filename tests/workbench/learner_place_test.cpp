// The learner's place as kept values, and the chapter page's short task.
#include "workbench/learner_place.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "workbench/task_text.h"

// Checks how a learner's place turns into a map of text values and back, and how the passed
// chapters and a page's task are put into words. The place tests go through PlaceToValues and
// PlaceFromValues: one makes the full round trip, the others feed in bad values and expect the
// defaults. Chapters count from 0 in memory and from 1 in the values and in the line shown, so
// index 20 is kept as "21". ShortTask stands apart and works on the text of a chapter page.
TEST(LearnerPlace, ComesBackAsItWasKept) {
    LearnerPlace place;
    // Quotes, a dollar sign, a backslash, a line feed, a tab, a two-byte letter and a trailing
    // blank must all come through, since the whole place is compared below.
    place.editorText = "SELECT '$HOME', \"a\\b\"\n\tFROM stars -- =[x]\n;  \xc3\xa9 ";
    place.chapter = 20;
    place.passed = {0, 1, 2, 4, 19};
    place.taskFolded = true;
    place.layout = {1024, 700, 420, 230};
    const PlaceValues values = PlaceToValues(place);
    EXPECT_EQ(values.at(kPlaceWindowSize), "1024x700");
    EXPECT_EQ(values.at(kPlaceGalaxyDivider), "420");
    EXPECT_EQ(values.at(kPlaceResultDivider), "230");
    EXPECT_EQ(values.at(kPlaceChapter), "21");
    EXPECT_EQ(values.at(kPlacePassed), "1,2,3,5,20");
    EXPECT_EQ(PlaceFromValues(values), place);
    EXPECT_EQ(PlaceFromValues(PlaceToValues(LearnerPlace())), LearnerPlace());
}

TEST(LearnerPlace, ValuesThatMakeNoSenseReadAsMissing) {
    // A bad chapter falls back to 0, while a bad item in the passed list is dropped alone: "5x,6"
    // gives {5}, because only the 6 is a number. Blanks around a number are allowed, 21 is the
    // last chapter, and numbers too big for an int count as bad.
    const struct {
        const char* chapter;
        const char* passed;
        int expectedChapter;
        std::set<int> expectedPassed;
    } cases[] = {
        {"5", "1,3", 4, {0, 2}}, {" 7 ", " 2 , 4 ", 6, {1, 3}},
        {"1", "", 0, {}},        {"21", "21", 20, {20}},
        {"0", "0", 0, {}},       {"22", "22,99", 0, {}},
        {"-3", "-1,2", 0, {1}},  {"abc", "x,,3,3", 0, {2}},
        {"5x", "5x,6", 0, {5}},  {"99999999999", "99999999999", 0, {}},
        {"", ",,,", 0, {}},      {"\xff\xfe", "\xff,1", 0, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("chapter '") + c.chapter + "' passed '" + c.passed + "'");
        const LearnerPlace place =
            PlaceFromValues({{kPlaceChapter, c.chapter}, {kPlacePassed, c.passed}});
        EXPECT_EQ(place.chapter, c.expectedChapter);
        EXPECT_EQ(place.passed, c.expectedPassed);
        EXPECT_EQ(place.editorText, "");
    }
    EXPECT_EQ(PlaceFromValues({}), LearnerPlace());
    EXPECT_FALSE(PlaceFromValues({{kPlaceFolded, "yes"}}).taskFolded);
}

// A kept size or divider that is no number of pixels is read as missing (0),
// and the window then opens as it does the first time.
TEST(LearnerPlace, LayoutValuesThatMakeNoSenseReadAsMissing) {
    // Sizes run up to 100000, and 100001 is already refused. A size is taken whole or not at all:
    // "800x-600" loses its good width too.
    const struct {
        const char* size;
        const char* divider;
        int width, height, dividers;
    } cases[] = {
        {"800x600", "500", 800, 600, 500},
        {" 1280x1024 ", " 7 ", 1280, 1024, 7},
        {"100000x1", "100000", 100000, 1, 100000},
        {"100001x600", "100001", 0, 0, 0},
        {"-800x600", "-5", 0, 0, 0},
        {"800x-600", "0", 0, 0, 0},
        {"800", "5x", 0, 0, 0},
        {"x600", "abc", 0, 0, 0},
        {"800x600x4", "", 0, 0, 0},
        {"99999999999x1", "99999999999", 0, 0, 0},
        {"wide", "\xff", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("size '") + c.size + "' divider '" + c.divider + "'");
        // Both dividers get the same text, so one expected number checks the two keys.
        const WindowLayout layout = PlaceFromValues({{kPlaceWindowSize, c.size},
                                                     {kPlaceGalaxyDivider, c.divider},
                                                     {kPlaceResultDivider, c.divider}})
                                        .layout;
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.galaxyDivider, c.dividers);
        EXPECT_EQ(layout.resultDivider, c.dividers);
    }
    // Nothing kept writes nothing.
    const PlaceValues values = PlaceToValues(LearnerPlace());
    EXPECT_EQ(values.count(kPlaceWindowSize) + values.count(kPlaceGalaxyDivider) +
                  values.count(kPlaceResultDivider),
              0u);
}

TEST(LearnerPlace, PassedLineNamesTheChaptersByNumber) {
    // Three or more chapters in a row become a range and two stay apart: {0, 1, 2, 3, 4, 6, 8, 9}
    // reads "1-5, 7, 9, 10". Indexes outside the chapters, such as -1 and 25, are left out.
    const struct {
        std::set<int> passed;
        const char* line;
    } cases[] = {
        {{}, "No chapter passed yet."},
        {{0}, "Passed: 1"},
        {{0, 1}, "Passed: 1, 2"},
        {{0, 1, 2, 3, 4, 6, 8, 9}, "Passed: 1-5, 7, 9, 10"},
        {{2, 4, 5, 6, 19}, "Passed: 3, 5-7, 20"},
        {{-1, 25}, "No chapter passed yet."},
    };
    for (const auto& c : cases) EXPECT_EQ(PassedLine(c.passed), c.line);
}

TEST(TaskText, IsTheShortBoxOfAChapterPageWithoutItsLink) {
    std::ifstream in(std::string(ORBITRA_SOURCE_DIR) + "/assets/guru03.htm");
    // A page that could not be opened gives an empty string here, which the assertion below tells
    // apart from a page without a task.
    const std::string page((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(ShortTask(page),
              "<b>Your task</b>: show the columns <tt>x</tt>, <tt>y</tt> and <tt>z</tt> of every\n"
              "star in the table <tt>stars</tt>: just these three, in this order,\n"
              "under these names.");
    // The full task's own box, further down, is not the short one.
    EXPECT_EQ(ShortTask("<b>Your task</b><br>Run it."), "");
    EXPECT_EQ(ShortTask("<html><body>No task</body></html>"), "");
    EXPECT_EQ(ShortTask("<a href=\"#task\">The full task</a>"), "");
}

// The pages' colours for a dark theme and the light result pane's red.
#include "workbench/page_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

Rgb Parse(const char* hex) {
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex, "#%02x%02x%02x", &r, &g, &b);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

}  // namespace

// Any text of a page may lie on any of its grounds: every pair reads.
TEST(PageColours, EveryDarkTextReadsOnEveryDarkGround) {
    std::vector<Rgb> texts = {kDarkPageText, kDarkPageLink, kDarkPageRed};
    std::vector<Rgb> grounds;
    for (const PageColour& colour : PageColours()) {
        (colour.background ? grounds : texts).push_back(colour.dark);
        // A ground turns dark and a text light.
        const double lightness = ContrastRatio(colour.dark, {0, 0, 0});
        if (colour.background) {
            EXPECT_LT(lightness, 3.0) << colour.written;
        } else {
            EXPECT_GT(lightness, 7.0) << colour.written;
        }
    }
    for (Rgb text : texts) {
        for (Rgb ground : grounds) {
            EXPECT_GE(ContrastRatio(text, ground), 4.5)
                << HexColour(text) << " on " << HexColour(ground);
        }
    }
}

// The light result pane's red on each of its greys (the page, the two
// bands of rows, the header row); on the first three the toolkit's "red"
// read below 3:1.
TEST(PageColours, LightResultRedReadsOnTheResultGreys) {
    for (const char* grey : {"#c0c0c0", "#b0b0b0", "#d0d0d0", "#f0f0f0"}) {
        EXPECT_GE(ContrastRatio(kLightResultRed, Parse(grey)), 4.5) << grey;
    }
    for (const char* grey : {"#c0c0c0", "#b0b0b0", "#d0d0d0"}) {
        EXPECT_LT(ContrastRatio({0xff, 0, 0}, Parse(grey)), 3.0) << grey;
    }
}

struct PageCase {
    const char* name;
    std::string page;
    std::string dark;
};

class DarkPages : public testing::TestWithParam<PageCase> {};

TEST_P(DarkPages, NamedColoursAreSwapped) { EXPECT_EQ(DarkPage(GetParam().page), GetParam().dark); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DarkPages,
    testing::Values(
        PageCase{"result_page", "<html><body bgcolor=#c0c0c0><font color=red>no</font>",
                 "<html><body text=#e4e4ec link=#9ab8ff bgcolor=#2e2e2e><font "
                 "color=#ffa8a8>no</font>"},
        PageCase{"quoted_and_upper_case",
                 "<body bgcolor=\"#FDF3EF\" text=\"#202030\"><table bgcolor=\"#e6eaf8\">",
                 "<body text=#e4e4ec link=#9ab8ff bgcolor=#2c2220 text=#e4e4ec><table "
                 "bgcolor=#2a3040>"},
        PageCase{"bare_body", "<body>x</body>", "<body text=#e4e4ec link=#9ab8ff>x</body>"},
        // Text that is no attribute stays as it is.
        PageCase{"text_is_kept", "<p>WHERE color=red AND x=#c0c0c0 AND a='red'</p><bodyx>",
                 "<p>WHERE color=#ffa8a8 AND x=#c0c0c0 AND a='red'</p><bodyx>"},
        PageCase{"unknown_colour", "<font color=\"#123456\">", "<font color=\"#123456\">"},
        PageCase{"reddish_word", "<font color=redder>", "<font color=redder>"}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST(PageColours, LightResultPageOnlyDarkensItsRed) {
    const std::string page =
        "<html><body bgcolor=#c0c0c0><font color=red>near \"x\"</font><tr bgcolor=#b0b0b0>"
        "<td><font color=red>NULL</font></td>";
    EXPECT_EQ(ResultPageForTheme(page, false),
              "<html><body bgcolor=#c0c0c0><font color=#800000>near \"x\"</font><tr "
              "bgcolor=#b0b0b0><td><font color=#800000>NULL</font></td>");
    EXPECT_EQ(ResultPageForTheme(page, true), DarkPage(page));
}

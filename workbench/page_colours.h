// The colours of the program's HTML pages (the Guru's and the Reference's
// from the archive, the result pane's, the task strip's) for the desktop's
// theme. The pages are written for a light theme; on a dark one every colour
// they name is swapped for its dark counterpart and the pages' default text
// and link colours are given, so that every text reaches a contrast of at
// least 4.5:1 with what it lies on. On a light theme only the result pane's
// red, which reads 2.2:1 on its grey, is made darker.
#pragma once

#include <string>
#include <vector>

#include "workbench/editor_palette.h"

// One colour of the pages: as written, and as a dark theme shows it.
struct PageColour {
    const char* written;  // "#rrggbb", as the pages spell it
    Rgb dark;
    bool background;
};
// Every colour the pages name.
const std::vector<PageColour>& PageColours();

// The pages' default text and link colours on a dark theme, and the red that
// a light theme's result pane shows instead of "red".
inline constexpr Rgb kDarkPageText = {0xe4, 0xe4, 0xec};
inline constexpr Rgb kDarkPageLink = {0x9a, 0xb8, 0xff};
inline constexpr Rgb kDarkPageRed = {0xff, 0xa8, 0xa8};
inline constexpr Rgb kLightResultRed = {0x80, 0x00, 0x00};

// `page` in the colours of a dark theme.
std::string DarkPage(const std::string& page);
// A result pane's page for the theme: DarkPage, or on a light theme the
// pane's red made darker.
std::string ResultPageForTheme(const std::string& page, bool dark);

// "#rrggbb" for `colour`.
std::string HexColour(Rgb colour);

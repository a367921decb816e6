// The query editor's colours, one set for light themes and one for dark ones,
// each chosen so that every kind of word reads against its background.
#pragma once

#include <cstdint>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

struct EditorPalette {
    Rgb background;
    Rgb text;  // names, operators and everything else
    Rgb keyword;
    Rgb string;
    Rgb number;
    Rgb comment;
    Rgb quotedName;
    Rgb marginText;
    Rgb marginBackground;
    Rgb selection;
    Rgb braceMatch;  // drawn on the background, like text
    Rgb braceBad;
    Rgb error;  // the mark under an engine error's place
};

// The palette for a theme whose text fields have the background `window`.
const EditorPalette& PaletteFor(Rgb window);

// The WCAG contrast ratio of two colours, from 1 (the same) to 21.
double ContrastRatio(Rgb a, Rgb b);

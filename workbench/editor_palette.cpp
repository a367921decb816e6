#include "workbench/editor_palette.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr EditorPalette kLight = {
    {255, 255, 255},  // background
    {30, 30, 30},     // text
    {0, 0, 176},      // keyword
    {163, 21, 21},    // string
    {139, 64, 0},     // number
    {46, 125, 50},    // comment
    {106, 27, 154},   // quoted name
    {90, 90, 90},     // margin text
    {240, 240, 240},  // margin background
    {173, 214, 255},  // selection
    {0, 110, 0},      // matching bracket
    {200, 0, 0},      // bracket without a match
    {220, 0, 0},      // error mark
};

constexpr EditorPalette kDark = {
    {30, 30, 30},     // background
    {212, 212, 212},  // text
    {86, 156, 214},   // keyword
    {206, 145, 120},  // string
    {152, 195, 121},  // number
    {140, 140, 140},  // comment
    {197, 134, 192},  // quoted name
    {150, 150, 150},  // margin text
    {37, 37, 38},     // margin background
    {38, 79, 120},    // selection
    {255, 215, 0},    // matching bracket
    {255, 100, 100},  // bracket without a match
    {255, 80, 80},    // error mark
};

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

}  // namespace

const EditorPalette& PaletteFor(Rgb window) {
    // Halfway in contrast between black and white text.
    return Luminance(window) < 0.18 ? kDark : kLight;
}

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

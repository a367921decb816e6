// The editor's colours read on both kinds of theme.
#include "workbench/editor_palette.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorPalette, EveryKindOfWordReadsOnLightAndDarkThemes) {
    // GTK's Adwaita and Adwaita-dark text fields, and plain black and white.
    const struct {
        Rgb window;
        bool dark;
    } themes[] = {
        {{255, 255, 255}, false}, {{246, 245, 244}, false}, {{45, 45, 45}, true},
        {{53, 53, 53}, true},     {{0, 0, 0}, true},
    };
    for (const auto& theme : themes) {
        const EditorPalette& p = PaletteFor(theme.window);
        SCOPED_TRACE(int(theme.window.r));
        // The background is of the theme's kind.
        EXPECT_EQ(
            ContrastRatio(p.background, {0, 0, 0}) < ContrastRatio(p.background, {255, 255, 255}),
            theme.dark);
        // WCAG's level for body text.
        for (Rgb ink : {p.text, p.keyword, p.string, p.number, p.comment, p.quotedName,
                        p.braceMatch, p.braceBad, p.error})
            EXPECT_GE(ContrastRatio(ink, p.background), 4.5)
                << int(ink.r) << "," << int(ink.g) << "," << int(ink.b);
        EXPECT_GE(ContrastRatio(p.marginText, p.marginBackground), 4.5);
        // Each kind of word has a colour of its own.
        const Rgb kinds[] = {p.text, p.keyword, p.string, p.number, p.comment, p.quotedName};
        for (const Rgb& a : kinds) {
            for (const Rgb& b : kinds) {
                if (&a == &b) continue;
                EXPECT_FALSE(a == b);
            }
        }
    }
}

TEST(EditorPalette, ContrastRatioIsWcags) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
}

}  // namespace

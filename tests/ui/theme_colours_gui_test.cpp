// The panes' colours as they reach the screen, on the light theme and (run
// again under GTK_THEME=Adwaita:dark) on a dark one: the grounds follow the
// theme, and the error text, NULL, links and the task box read at a contrast
// of at least 4.5:1 against what they lie on.
#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/settings.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "tests/guide/guru_driver.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "workbench/editor_palette.h"

namespace {

bool Dark() { return wxSystemSettings::GetAppearance().IsDark(); }

Rgb At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// The colour most pixels of `image` have: its ground.
Rgb Ground(const wxImage& image) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Rgb c = At(image, x, y);
            ++counts[{c.r, c.g, c.b}];
        }
    std::tuple<int, int, int> best{};
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) most = count, best = colour;
    return {static_cast<std::uint8_t>(std::get<0>(best)),
            static_cast<std::uint8_t>(std::get<1>(best)),
            static_cast<std::uint8_t>(std::get<2>(best))};
}

// Of the pixels `kind` accepts, the contrast of the one that stands out most
// from the ground around it (the most common colour within 6 pixels): the
// core of a letter's stroke, where the text has its own colour. 0 when no
// pixel is of the kind.
double TextContrast(const wxImage& image, const std::function<bool(Rgb)>& kind) {
    double best = 0;
    for (int y = 6; y + 6 < image.GetHeight(); ++y)
        for (int x = 6; x + 6 < image.GetWidth(); ++x) {
            const Rgb c = At(image, x, y);
            if (!kind(c)) continue;
            const Rgb ground = Ground(image.GetSubImage(wxRect(x - 6, y - 6, 13, 13)));
            best = std::max(best, ContrastRatio(c, ground));
        }
    return best;
}

bool Reddish(Rgb c) { return c.r > c.g + 50 && c.r > c.b + 50; }
bool Bluish(Rgb c) { return c.b > c.r + 50 && c.b > c.g + 20; }
bool Any(Rgb) { return true; }

double Lightness(Rgb c) { return ContrastRatio(c, {0, 0, 0}); }

wxImage Shot(wxWindow* window) {
    EXPECT_TRUE(gui::PumpUntil([&] { return window->IsShownOnScreen(); }));
    EXPECT_TRUE(gui::Repainted(window));
    const wxImage image = gui::WindowShot(window);
    gui::SaveShot(image,
                  std::string(Dark() ? "dark-" : "light-") + std::to_string(window->GetId()));
    return image;
}

void ExpectGroundOfTheTheme(const wxImage& image, const char* what) {
    const Rgb ground = Ground(image);
    if (Dark()) {
        EXPECT_LT(Lightness(ground), 3.0) << what << " is light on a dark theme";
    } else {
        EXPECT_GT(Lightness(ground), 8.0) << what << " is dark on a light theme";
    }
}

}  // namespace

TEST(ThemeColours, ResultPaneErrorAndNull) {
    Orbitra& frame = *gui::MainWindow();
    guru::ChooseTab(frame, 1);
    auto* pane = gui::Find<wxHtmlWindow>(frame, ID_RESULT_PANE);
    guru::RunSql("SELEKT 1", frame);
    wxImage shot = Shot(pane);
    ExpectGroundOfTheTheme(shot, "the result pane");
    if (!Dark()) {
        // The light theme keeps the pane's grey.
        const Rgb ground = Ground(shot);
        EXPECT_TRUE(ground == (Rgb{192, 192, 192}));
    }
    EXPECT_GE(TextContrast(shot, Reddish), 4.5) << "the error text";
    EXPECT_GE(TextContrast(shot, Any), 4.5) << "the page's text";

    guru::RunSql("SELECT NULL AS a, 'x' AS b UNION ALL SELECT NULL, 'y'", frame);
    shot = Shot(pane);
    EXPECT_GE(TextContrast(shot, Reddish), 4.5) << "NULL on its row";
}

TEST(ThemeColours, TaskStripAndItsLink) {
    Orbitra& frame = *gui::MainWindow();
    guru::Choose(1, frame);
    guru::ChooseTab(frame, 1);
    auto* text = gui::Find<wxHtmlWindow>(frame, ID_TASK_TEXT);
    const wxImage shot = Shot(text);
    ExpectGroundOfTheTheme(shot, "the task box");
    EXPECT_GE(TextContrast(shot, Any), 4.5) << "the task";
    EXPECT_GE(TextContrast(shot, Bluish), 4.5) << "the link to the full task";
}

TEST(ThemeColours, GuruAndReferencePages) {
    Orbitra& frame = *gui::MainWindow();
    guru::Choose(1, frame);
    guru::ChooseTab(frame, 0);
    wxImage shot = Shot(gui::Find<wxHtmlWindow>(frame, ID_GURU_PANE));
    ExpectGroundOfTheTheme(shot, "the Guru page");
    EXPECT_GE(TextContrast(shot, Any), 4.5) << "the Guru's text";
    EXPECT_GE(TextContrast(shot, Bluish), 4.5) << "a link";
    guru::ChooseReferenceTab(frame);
    shot = Shot(gui::Find<wxHtmlWindow>(frame, ID_REFERENCE_PANE));
    ExpectGroundOfTheTheme(shot, "the Reference");
    EXPECT_GE(TextContrast(shot, Any), 4.5) << "the Reference's text";
    guru::ChooseTab(frame, 3);
    shot = Shot(gui::Find<wxWindow>(frame, ID_SCHEMA_TREE));
    ExpectGroundOfTheTheme(shot, "the Schema page");
    guru::ChooseTab(frame, 0);
}

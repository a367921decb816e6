// The galaxy view on a screen with a scale factor of 2 (GDK_SCALE=2, set by
// the test's environment): GTK then gives window sizes in logical units, half
// the pixels OpenGL draws into. Known stars of a small galaxy must land where
// the perspective puts them on the whole canvas, twice as many pixels across
// as on a screen of scale 1, and the inset in its lower middle.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

GfxPanel* Panel() { return gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL); }

// A star at the galaxy's centre and one on its own axis, white (class 0 at
// intensity 1): the spin about that axis moves neither. With the eye at
// (0, 0, -1.5) and the tilt of -20 degrees about x and -60 about y, the
// centre lands in the middle of the canvas and (0, 0, 0.25) at 0.0755 right
// and 0.1796 down, in units of half the canvas's height.
constexpr const char* kTwoStars =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE, y DOUBLE, z DOUBLE, "
    "class INTEGER, intensity DOUBLE);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid INTEGER, orbitdistance DOUBLE, "
    "name TEXT, color INTEGER, radius INTEGER);"
    "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid INTEGER, orbitdistance DOUBLE, "
    "name TEXT, color INTEGER, radius INTEGER);"
    "INSERT INTO stars VALUES (1, 'centre', 0, 0, 0, 0, 1);"
    "INSERT INTO stars VALUES (2, 'axis', 0, 0, 0.25, 0, 1);";

void OpenFixtureGalaxy() {
    ASSERT_NE(gui::OpenNewDatabase("high_dpi.db", kTwoStars), nullptr);
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
}

// Waits for a few paints, so that the screen shows the scene as it is now.
void WaitForPaints() {
    int paints = 0;
    const auto count = [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    Panel()->Bind(wxEVT_PAINT, count);
    EXPECT_TRUE(gui::PumpUntil([&] { return paints >= 4; }));
    Panel()->Unbind(wxEVT_PAINT, count);
    // The last frame was swapped when its paint was over, and a shot reads
    // the screen after everything the toolkit's connection sent before it.
}

// The canvas as the screen shows it, in device pixels: GTK places windows in
// logical units, the X screen holds the pixels.
wxImage CanvasPixels(double scale) {
    const wxRect logical = Panel()->GetScreenRect();
    const wxRect pixels(std::lround(logical.x * scale), std::lround(logical.y * scale),
                        std::lround(logical.width * scale), std::lround(logical.height * scale));
    const wxImage screen = gui::ScreenShot();
    EXPECT_TRUE(screen.IsOk());
    EXPECT_TRUE(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()).Contains(pixels));
    const wxImage canvas = screen.GetSubImage(pixels);
    std::printf("screenshot %s\n", gui::SaveShot(canvas, "high_dpi_canvas").c_str());
    return canvas;
}

double Glow(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) - 42.0;
}

struct Spot {
    double x, y;
    // The columns and rows the spot's pixels span.
    int width, height;
};

// The brightness-weighted centres and extents of the lit spots (8-connected pixels well
// above the clear colour) inside `area`.
std::vector<Spot> LitSpots(const wxImage& image, const wxRect& area) {
    std::vector<char> seen(image.GetWidth() * image.GetHeight(), 0);
    const auto lit = [&](int x, int y) { return Glow(image, x, y) > 30; };
    std::vector<Spot> spots;
    for (int y0 = area.GetTop(); y0 <= area.GetBottom(); ++y0) {
        for (int x0 = area.GetLeft(); x0 <= area.GetRight(); ++x0) {
            if (seen[y0 * image.GetWidth() + x0] || !lit(x0, y0)) continue;
            double total = 0, sx = 0, sy = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            std::vector<wxPoint> stack = {wxPoint(x0, y0)};
            seen[y0 * image.GetWidth() + x0] = 1;
            while (!stack.empty()) {
                const wxPoint p = stack.back();
                stack.pop_back();
                const double w = Glow(image, p.x, p.y);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
                total += w;
                sx += w * (p.x + 0.5);
                sy += w * (p.y + 0.5);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const wxPoint q(p.x + dx, p.y + dy);
                        if (!area.Contains(q) || seen[q.y * image.GetWidth() + q.x]) continue;
                        if (!lit(q.x, q.y)) continue;
                        seen[q.y * image.GetWidth() + q.x] = 1;
                        stack.push_back(q);
                    }
                }
            }
            spots.push_back({sx / total, sy / total, right - left + 1, bottom - top + 1});
        }
    }
    return spots;
}

int Median(const wxImage& image, const wxRect& area, int channel) {
    std::vector<int> values;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            const unsigned char* rgb = image.GetData() + 3 * (y * image.GetWidth() + x);
            values.push_back(rgb[channel]);
        }
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

class HighDpiView : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Small enough that the doubled window fits the screen.
        Orbitra* frame = gui::MainWindow();
        frame->SetSize(0, 0, 640, 480);
        gui::PumpUntil([=] { return frame->GetSize() == wxSize(640, 480); });
        OpenFixtureGalaxy();
        WaitForPaints();
    }
};

}  // namespace

TEST_F(HighDpiView, StarsLandOnTheWholeCanvasAtTheirScaledSize) {
    const double scale = Panel()->GetContentScaleFactor();
    ASSERT_EQ(scale, 2.0) << "the test runs with GDK_SCALE=2";
    const wxImage canvas = CanvasPixels(scale);
    const double w = canvas.GetWidth(), h = canvas.GetHeight();
    const std::vector<Spot> spots =
        LitSpots(canvas, wxRect(0, 0, canvas.GetWidth(), canvas.GetHeight()));
    ASSERT_EQ(spots.size(), 2u);
    const struct {
        const char* star;
        double right, down;
    } places[] = {{"centre", 0, 0}, {"axis", 0.0755, 0.1796}};
    for (const auto& place : places) {
        const double x = w / 2 + place.right * h / 2, y = h / 2 + place.down * h / 2;
        double nearest = 1e9;
        for (const Spot& spot : spots)
            nearest = std::min(nearest, std::hypot(spot.x - x, spot.y - y));
        EXPECT_LT(nearest, 3.0) << place.star << " expected at " << x << ", " << y;
    }
    // A star is 2.5 pixels across on a screen of scale 1, so 5 here, of
    // which the faint rim falls below the lit threshold.
    for (const Spot& spot : spots) {
        EXPECT_GE(std::min(spot.width, spot.height), 4);
        EXPECT_LE(std::max(spot.width, spot.height), 6);
    }
}

TEST_F(HighDpiView, TheInsetSitsInTheLowerMiddle) {
    const double scale = Panel()->GetContentScaleFactor();
    ASSERT_EQ(scale, 2.0);
    const wxImage before = CanvasPixels(scale);
    ASSERT_EQ(sqlite3_exec(wxGetApp().Connection(), "INSERT INTO hilight VALUES (1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_selectedStar == 1; }));
    WaitForPaints();
    const wxImage after = CanvasPixels(scale);
    const int w = after.GetWidth(), h = after.GetHeight();
    // Half of the panel colour (36, 58, 73) over the clear colour, around the
    // inset's centre some 23% of the height above the bottom edge and on
    // both sides of the system's star.
    for (const wxRect& area : {wxRect(w * 3 / 10, h * 72 / 100, w / 10, h / 20),
                               wxRect(w * 6 / 10, h * 72 / 100, w / 10, h / 20)}) {
        EXPECT_GT(Median(after, area, 2), Median(before, area, 2) + 15);
        EXPECT_GT(Median(after, area, 1), Median(before, area, 1) + 10);
    }
}

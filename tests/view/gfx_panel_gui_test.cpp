// The galaxy view in the real window, drawn by Mesa's software renderer and
// read back from the X server.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"
#include "view/view_geometry.h"

namespace {

GfxPanel* Panel() { return gui::MainWindow()->m_gfxPanel; }

// The harness opened the database before the tests run, so a generated galaxy
// is swapped in under the application's connection.
void OpenFreshGalaxy() {
    wxGetApp().ReplaceConnection(nullptr);
    const std::string file = gui::WorkDir() + "/orbitra.db";
    std::remove(file.c_str());
    const std::string command = std::string(ORBITRA_BIN_DIR "/orbitra-gen 1 ") + file;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    wxGetApp().ReplaceConnection(db);
    Panel()->InvalidateScene();
}

// Runs `sql` as the learner does: editor text and the Run menu command.
void RunQuery(const char* sql) {
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue(sql);
    gui::SendMenu(ID_RUN_QUERY_MENU);
}

// Waits until the view has loaded its scene and shown a few frames of it.
void WaitForFrames() {
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->m_starVertices != nullptr; }));
    gui::Pump(400);
}

struct Rgb {
    int r, g, b;
};

Rgb At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// The clear colour (9, 14.5, 18.25) / 255 as the X server stores it.
bool IsClear(Rgb c) {
    return std::abs(c.r - 9) <= 1 && std::abs(c.g - 15) <= 1 && std::abs(c.b - 18) <= 1;
}
bool IsWhite(Rgb c) { return std::min({c.r, c.g, c.b}) >= 235; }

int Count(const wxImage& image, const std::function<bool(Rgb)>& test, wxRect area = wxRect()) {
    if (area.IsEmpty()) area = wxRect(0, 0, image.GetWidth(), image.GetHeight());
    int count = 0;
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) count += test(At(image, x, y));
    }
    return count;
}

// Median colour of an area: the background through scattered stars.
Rgb Median(const wxImage& image, const wxRect& area) {
    std::vector<int> channel[3];
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
            const Rgb c = At(image, x, y);
            channel[0].push_back(c.r);
            channel[1].push_back(c.g);
            channel[2].push_back(c.b);
        }
    }
    int median[3];
    for (int i = 0; i < 3; ++i) {
        std::nth_element(channel[i].begin(), channel[i].begin() + channel[i].size() / 2,
                         channel[i].end());
        median[i] = channel[i][channel[i].size() / 2];
    }
    return {median[0], median[1], median[2]};
}

// Mean brightness of a coarse grid: the shape of the disc, not its stars.
std::vector<double> Coarse(const wxImage& image, int cells = 12) {
    std::vector<double> grid(cells * cells, 0.0);
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = At(image, x, y);
            grid[(y * cells / h) * cells + x * cells / w] += c.r + c.g + c.b;
        }
    }
    for (double& cell : grid) cell /= double(w) * h / (cells * cells);
    return grid;
}

double CoarseDistance(const wxImage& a, const wxImage& b) {
    const std::vector<double> ga = Coarse(a), gb = Coarse(b);
    double sum = 0;
    for (size_t i = 0; i < ga.size(); ++i) sum += std::abs(ga[i] - gb[i]);
    return sum / ga.size();
}

int Differing(const wxImage& a, const wxImage& b) {
    int count = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x) {
            const Rgb ca = At(a, x, y), cb = At(b, x, y);
            count += ca.r != cb.r || ca.g != cb.g || ca.b != cb.b;
        }
    }
    return count;
}

// Draws one more frame and checks that it raised no GL error and left the
// matrices as it found them: a missing pop would overflow the stacks within
// seconds of the continuous repaint.
void ExpectCleanFrame() {
    Panel()->RenderFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GLint depth = 0, mode = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

wxImage PanelShot(const std::string& name) {
    const wxImage shot = gui::WindowShot(Panel());
    EXPECT_TRUE(shot.IsOk());
    std::printf("screenshot %s\n", gui::SaveShot(shot, name).c_str());
    return shot;
}

class GalaxyView : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        OpenFreshGalaxy();
        WaitForFrames();
    }
};

}  // namespace

TEST_F(GalaxyView, FreshGalaxyShowsColouredStarsOnTheClearColour) {
    EXPECT_EQ(Panel()->GetStarCount(), 25000);
    EXPECT_EQ(Panel()->m_loadedStars, 25000);
    EXPECT_EQ(Panel()->m_selectedStar, 0);
    const wxImage shot = PanelShot("view_fresh_25k");
    ASSERT_TRUE(shot.IsOk());
    const int pixels = shot.GetWidth() * shot.GetHeight();
    const int clear = Count(shot, IsClear);
    const int reddish = Count(shot, [](Rgb c) { return c.r > c.b + 2 && c.r > 30; });
    const int bluish = Count(shot, [](Rgb c) { return c.b > c.r + 14 && c.b > 40; });
    std::printf("pixels %d clear %d reddish %d bluish %d white %d\n", pixels, clear, reddish,
                bluish, Count(shot, IsWhite));
    EXPECT_GT(clear, pixels / 5);            // the background shows
    EXPECT_GT(pixels - clear, pixels / 10);  // and so do many stars
    EXPECT_GT(reddish, 50);                  // of the red classes
    EXPECT_GT(bluish, 2000);                 // and of the blue ones
}

TEST_F(GalaxyView, GalaxyTurnsWithTheClock) {
    const wxImage first = PanelShot("view_spin_0s");
    gui::Pump(3000);
    const wxImage later = PanelShot("view_spin_3s");
    ASSERT_TRUE(first.IsOk() && later.IsOk());
    const int differing = Differing(first, later);
    std::printf("differing %d of %d\n", differing, first.GetWidth() * first.GetHeight());
    EXPECT_GT(differing, first.GetWidth() * first.GetHeight() / 20);
}

TEST_F(GalaxyView, HighlightsShowWhiteWithTheInsetInTheLowerMiddle) {
    const wxImage before = PanelShot("view_before_highlight");
    RunQuery("INSERT INTO hilight SELECT starid FROM stars WHERE starid % 100 = 6");
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->m_selectedStar != 0; }));
    EXPECT_EQ(Panel()->m_selectedStar % 100, 6);
    gui::Pump(400);
    const wxImage after = PanelShot("view_highlight_inset");
    ASSERT_TRUE(before.IsOk() && after.IsOk());

    const int w = after.GetWidth(), h = after.GetHeight();
    const int whiteBefore = Count(before, IsWhite), whiteAfter = Count(after, IsWhite);
    // The inset's centre lies about 23% of the height above the bottom edge;
    // compare the panel's area with one at the same height near the edge and
    // with the top middle, where no inset is drawn.
    const wxRect inset(w * 2 / 5, h * 70 / 100, w / 5, h / 10);
    const wxRect top(w * 2 / 5, h / 10, w / 5, h / 10);
    const Rgb insetBefore = Median(before, inset), insetAfter = Median(after, inset);
    const Rgb topBefore = Median(before, top), topAfter = Median(after, top);
    std::printf("white %d -> %d; inset (%d,%d,%d) -> (%d,%d,%d); top (%d,%d,%d) -> (%d,%d,%d)\n",
                whiteBefore, whiteAfter, insetBefore.r, insetBefore.g, insetBefore.b, insetAfter.r,
                insetAfter.g, insetAfter.b, topBefore.r, topBefore.g, topBefore.b, topAfter.r,
                topAfter.g, topAfter.b);
    EXPECT_GT(whiteAfter, whiteBefore + 200);
    // Half of the panel colour (36, 58, 73) over the field.
    EXPECT_GT(insetAfter.b, insetBefore.b + 15);
    EXPECT_GT(insetAfter.g, insetBefore.g + 10);
    EXPECT_LE(std::abs(topAfter.b - topBefore.b), 4);
    ExpectCleanFrame();
    RunQuery("DELETE FROM hilight");
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->m_selectedStar == 0; }));
}

TEST_F(GalaxyView, DragSwingsTheCamera) {
    const wxRect screen = Panel()->GetScreenRect();
    const wxPoint centre = screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    gui::Pump(200);
    const wxImage still = PanelShot("view_before_drag");
    gui::Pump(300);
    const wxImage stillLater = PanelShot("view_before_drag_later");
    // Motion without a button is no drag.
    sim.MouseMove(screen.GetPosition() + wxPoint(20, 20));
    gui::Pump(200);
    EXPECT_EQ(Panel()->m_eyeX, 0.0f);
    EXPECT_EQ(Panel()->m_eyeY, 0.0f);

    const wxPoint target = screen.GetPosition() + wxPoint(screen.width / 8, screen.height / 8);
    sim.MouseMove(centre);
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    sim.MouseMove(centre + wxPoint(-10, -10));
    sim.MouseMove(target);
    gui::Pump(200);
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    gui::Pump(300);
    float eyeX = 0, eyeY = 0;
    const wxPoint local = target - screen.GetPosition();
    CameraFromPointer(local.x, local.y, screen.width, screen.height, eyeX, eyeY);
    EXPECT_NEAR(Panel()->m_eyeX, eyeX, 0.05);
    EXPECT_NEAR(Panel()->m_eyeY, eyeY, 0.05);
    const wxImage dragged = PanelShot("view_after_drag");
    ASSERT_TRUE(still.IsOk() && stillLater.IsOk() && dragged.IsOk());
    const double spin = CoarseDistance(still, stillLater), drag = CoarseDistance(still, dragged);
    std::printf("coarse distance: spin %.2f drag %.2f\n", spin, drag);
    EXPECT_GT(drag, 4 * spin + 1);

    // A drag that ends at the centre puts the eye back on the axis.
    sim.MouseDown(wxMOUSE_BTN_LEFT);
    sim.MouseMove(centre + wxPoint(5, 5));
    sim.MouseMove(centre);
    gui::Pump(200);
    sim.MouseUp(wxMOUSE_BTN_LEFT);
    gui::Pump(200);
    EXPECT_NEAR(Panel()->m_eyeX, 0.0f, 0.05);
    EXPECT_NEAR(Panel()->m_eyeY, 0.0f, 0.05);
}

TEST_F(GalaxyView, DeletingTheStarsEmptiesTheField) {
    RunQuery("INSERT INTO hilight VALUES (6)");
    RunQuery("DELETE FROM stars");
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->GetStarCount() == 0; }));
    gui::Pump(400);
    EXPECT_EQ(Panel()->m_loadedStars, 0);
    EXPECT_EQ(Panel()->m_selectedStar, 0);  // its star is gone: no inset
    const wxImage shot = PanelShot("view_deleted_stars");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(Count(shot, IsClear), shot.GetWidth() * shot.GetHeight());
}

// The galaxy view in the real window, drawn by Mesa's software renderer and
// read back from the X server.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "tests/view/scene_fixture.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"
#include "view/tick_count.h"
#include "view/view_geometry.h"

namespace {

// The clock the view reads, as a test sets it: empty means the steady clock.
std::optional<std::uint32_t>& FrozenTicks() {
    static std::optional<std::uint32_t> ticks;
    return ticks;
}

// Milliseconds added to the running clock: a test moves the clock on by as
// much as it needs instead of waiting that long.
std::uint32_t& SkippedTicks() {
    static std::uint32_t ticks = 0;
    return ticks;
}

}  // namespace

// The program's millisecond clock, replaced at link time: this definition
// comes before the platform library, whose object then is not linked. It runs
// like the real one, ahead by the ticks skipped, until a test freezes it, so
// that the spin and the orbits stand at a known angle.
std::uint32_t GetTickCount() {
    if (FrozenTicks()) return *FrozenTicks();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
               duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           SkippedTicks();
}

namespace {

GfxPanel* Panel() { return gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL); }

// The harness opened the database before the tests run, so a generated galaxy
// is swapped in under the application's connection.
void OpenFreshGalaxy() {
    wxGetApp().ReplaceConnection(nullptr);
    const std::string file = gui::WorkDir() + "/orbitra.db";
    std::remove(file.c_str());
    const std::string command = std::string(ORBITRA_BIN_DIR "/orbitra-gen 1 ") + file;
    const support::CommandResult gen = support::RunCommand(command);
    ASSERT_EQ(gen.status, 0) << command << "\n" << gen.out;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    wxGetApp().ReplaceConnection(db);
    Panel()->InvalidateScene();
}

// Runs `sql` as the learner does: editor text and the Run menu command.
void RunQuery(const char* sql) {
    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue(sql);
    gui::SendMenu(ID_RUN_QUERY_MENU);
}

// Paints of the view, counted as they reach it.
class PaintCounter {
  public:
    PaintCounter() { Panel()->Bind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
    ~PaintCounter() { Panel()->Unbind(wxEVT_PAINT, &PaintCounter::OnPaint, this); }
    int m_paints = 0;

  private:
    void OnPaint(wxPaintEvent& event) {
        ++m_paints;
        event.Skip();
    }
};

// Waits for a few paints at the clock now set, so the screen shows it: a
// paint is over, its frame swapped, when the events are processed, and a shot
// reads the screen after everything sent before it.
void WaitForPaints(int paints = 4) {
    PaintCounter counter;
    EXPECT_TRUE(gui::PumpUntil([&] { return counter.m_paints >= paints; }))
        << "the view painted " << counter.m_paints << " of " << paints << " frames";
}

// Waits until the view has loaded its scene and shown a few frames of it.
void WaitForFrames() {
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
    WaitForPaints();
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
    EXPECT_EQ(Panel()->Scene().m_loadedStars, 25000);
    EXPECT_EQ(Panel()->Scene().m_selectedStar, 0);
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
    // Three seconds on the running clock, skipped instead of waited for; the
    // frames after it come from the continuous repaint as all others.
    SkippedTicks() += 3000;
    WaitForPaints();
    const wxImage later = PanelShot("view_spin_3s");
    ASSERT_TRUE(first.IsOk() && later.IsOk());
    const int differing = Differing(first, later);
    std::printf("differing %d of %d\n", differing, first.GetWidth() * first.GetHeight());
    EXPECT_GT(differing, first.GetWidth() * first.GetHeight() / 20);
}

TEST_F(GalaxyView, HighlightsShowWhiteWithTheInsetInTheLowerMiddle) {
    const wxImage before = PanelShot("view_before_highlight");
    RunQuery("INSERT INTO hilight SELECT starid FROM stars WHERE starid % 100 = 6");
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_selectedStar != 0; }));
    EXPECT_EQ(Panel()->Scene().m_selectedStar % 100, 6);
    WaitForPaints();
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
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_selectedStar == 0; }));
}

TEST_F(GalaxyView, DragSwingsTheCamera) {
    const wxRect screen = Panel()->GetScreenRect();
    const wxPoint centre = screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(centre);
    WaitForPaints();
    const wxImage still = PanelShot("view_before_drag");
    SkippedTicks() += 300;  // about as long as the drag below takes
    WaitForPaints();
    const wxImage stillLater = PanelShot("view_before_drag_later");
    // Motion without a button is no drag.
    ASSERT_TRUE(gui::Handled(Panel(), wxEVT_MOTION,
                             [&] { sim.MouseMove(screen.GetPosition() + wxPoint(20, 20)); }));
    EXPECT_EQ(Panel()->Scene().m_eyeX, 0.0f);
    EXPECT_EQ(Panel()->Scene().m_eyeY, 0.0f);

    const wxPoint target = screen.GetPosition() + wxPoint(screen.width / 8, screen.height / 8);
    sim.MouseMove(centre);
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    sim.MouseMove(centre + wxPoint(-10, -10));
    sim.MouseMove(target);
    float eyeX = 0, eyeY = 0;
    const wxPoint local = target - screen.GetPosition();
    CameraFromPointer(local.x, local.y, screen.width, screen.height, eyeX, eyeY);
    gui::PumpUntil([&] { return std::abs(Panel()->Scene().m_eyeX - eyeX) < 0.05; });
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    WaitForPaints();
    EXPECT_NEAR(Panel()->Scene().m_eyeX, eyeX, 0.05);
    EXPECT_NEAR(Panel()->Scene().m_eyeY, eyeY, 0.05);
    const wxImage dragged = PanelShot("view_after_drag");
    ASSERT_TRUE(still.IsOk() && stillLater.IsOk() && dragged.IsOk());
    const double spin = CoarseDistance(still, stillLater), drag = CoarseDistance(still, dragged);
    std::printf("coarse distance: spin %.2f drag %.2f\n", spin, drag);
    EXPECT_GT(drag, 4 * spin + 1);

    // A drag that ends at the centre puts the eye back on the axis.
    sim.MouseDown(wxMOUSE_BTN_LEFT);
    sim.MouseMove(centre + wxPoint(5, 5));
    sim.MouseMove(centre);
    gui::PumpUntil([] { return std::abs(Panel()->Scene().m_eyeX) < 0.05; });
    ASSERT_TRUE(gui::Handled(Panel(), wxEVT_LEFT_UP, [&] { sim.MouseUp(wxMOUSE_BTN_LEFT); }));
    EXPECT_NEAR(Panel()->Scene().m_eyeX, 0.0f, 0.05);
    EXPECT_NEAR(Panel()->Scene().m_eyeY, 0.0f, 0.05);
}

// The learner waits for the change: the command draws it before it returns.
TEST_F(GalaxyView, TheRunCommandDrawsItsChangeBeforeItReturns) {
    const unsigned loads = Panel()->Scene().m_loadSerial;
    const long frames = Panel()->FramesDrawn();
    gui::Find<QueryEditor>(*gui::MainWindow(), ID_QUERY_EDITOR)
        ->SetValue("UPDATE stars SET x = -x WHERE starid <= 100");
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_FALSE(gui::MainWindow()->RunInProgress());
    EXPECT_EQ(Panel()->Scene().m_loadSerial, loads + 1);
    EXPECT_GT(Panel()->FramesDrawn(), frames);
}

TEST_F(GalaxyView, DeletingTheStarsEmptiesTheField) {
    RunQuery("INSERT INTO hilight VALUES (6)");
    RunQuery("DELETE FROM stars");
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->GetStarCount() == 0; }));
    WaitForPaints();
    EXPECT_EQ(Panel()->Scene().m_loadedStars, 0);
    EXPECT_EQ(Panel()->Scene().m_selectedStar, 0);  // its star is gone: no inset
    const wxImage shot = PanelShot("view_deleted_stars");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(Count(shot, IsClear), shot.GetWidth() * shot.GetHeight());
}

// ---------------------------------------------------------------------------
// A few stars at known places, the clock frozen: where and how big they show.
// ---------------------------------------------------------------------------

namespace {

// Replaces the application's connection with a new database holding `sql`.
void OpenFixtureGalaxy(const std::string& sql) {
    ASSERT_NE(gui::OpenNewDatabase("fixture.db", std::string(view_test::kSchema) + sql), nullptr);
    Panel()->Scene().m_eyeX = 0.0f;
    Panel()->Scene().m_eyeY = 0.0f;
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
}

// A lit spot of the shot: its pixels' count and its centre, in the shot's
// continuous coordinates (a pixel's centre at +0.5), weighted by brightness.
struct Spot {
    int pixels = 0;
    double weight = 0;  // the sum of the pixels' weights
    double x = 0, y = 0;
};

// The spots of pixels that `lit` picks, 8-connected, each weighted by `weight`.
std::vector<Spot> FindSpots(const wxImage& image, const std::function<bool(Rgb)>& lit,
                            const std::function<double(Rgb)>& weight, wxRect area = wxRect()) {
    if (area.IsEmpty()) area = wxRect(0, 0, image.GetWidth(), image.GetHeight());
    std::vector<char> seen(image.GetWidth() * image.GetHeight(), 0);
    std::vector<Spot> spots;
    for (int y0 = area.GetTop(); y0 <= area.GetBottom(); ++y0) {
        for (int x0 = area.GetLeft(); x0 <= area.GetRight(); ++x0) {
            if (seen[y0 * image.GetWidth() + x0] || !lit(At(image, x0, y0))) continue;
            Spot spot;
            double total = 0;
            std::vector<wxPoint> stack = {wxPoint(x0, y0)};
            seen[y0 * image.GetWidth() + x0] = 1;
            while (!stack.empty()) {
                const wxPoint p = stack.back();
                stack.pop_back();
                const double w = weight(At(image, p.x, p.y));
                ++spot.pixels;
                total += w;
                spot.x += w * (p.x + 0.5);
                spot.y += w * (p.y + 0.5);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const wxPoint q(p.x + dx, p.y + dy);
                        if (!area.Contains(q) || seen[q.y * image.GetWidth() + q.x]) continue;
                        if (!lit(At(image, q.x, q.y))) continue;
                        seen[q.y * image.GetWidth() + q.x] = 1;
                        stack.push_back(q);
                    }
                }
            }
            spot.weight = total;
            spot.x /= total;
            spot.y /= total;
            spots.push_back(spot);
        }
    }
    return spots;
}

// Brightness above the clear colour (9, 15, 18).
double Glow(Rgb c) { return c.r + c.g + c.b - 42.0; }
std::vector<Spot> StarSpots(const wxImage& shot) {
    return FindSpots(
        shot, [](Rgb c) { return Glow(c) > 30; }, Glow);
}

const Spot* Nearest(const std::vector<Spot>& spots, double x, double y) {
    const Spot* best = nullptr;
    for (const Spot& spot : spots) {
        if (!best || std::hypot(spot.x - x, spot.y - y) < std::hypot(best->x - x, best->y - y))
            best = &spot;
    }
    return best;
}

// A place on the screen as the perspective gives it: the offset from the
// viewport's centre divided by its depth and times the focal factor
// 1/tan(35 degrees), so that one unit across or up is half the height of the
// canvas (the aspect ratio cancels out across).
struct ScreenPlace {
    const char* what;
    double right, up;
};

// Five white stars (class 0, intensity 1) at the centre and on the galaxy's
// own axes, and where they land with the eye at (0, 0, -1.5), up along x,
// the galaxy turned by the spin, then tilted by -20 degrees about x and -60
// about y.
//
// With the spin at 0, (0.3, 0, 0) becomes (0.15, 0, 0.2598): 0.15 up at depth
// 1.7598, so 1.42815 * 0.15 / 1.7598 = 0.1217 up. (0, 0.15, 0) becomes
// (0.0445, 0.1410, -0.0257): 0.1365 right and 0.0430 up. (0, 0, 0.25) becomes
// (-0.2035, 0.0855, 0.1175) and (-0.2, 0, 0) becomes (-0.1, 0, -0.1732).
// Spun by 90 degrees the stars at x go to y and those at y go to -x.
constexpr const char* kFiveStars =
    "INSERT INTO stars VALUES (1, 'centre', 0, 0, 0, 0, 1);"
    "INSERT INTO stars VALUES (2, 'x', 0.3, 0, 0, 0, 1);"
    "INSERT INTO stars VALUES (3, 'y', 0, 0.15, 0, 0, 1);"
    "INSERT INTO stars VALUES (4, 'z', 0, 0, 0.25, 0, 1);"
    "INSERT INTO stars VALUES (5, '-x', -0.2, 0, 0, 0, 1);";

struct ProjectionCase {
    std::uint32_t ticks;  // 37500 ms is 0.75 * 120 = 90 degrees of spin
    std::vector<ScreenPlace> places;
};

const ProjectionCase kProjectionCases[] = {
    {0,
     {{"centre", 0, 0},
      {"x", 0, 0.1217},
      {"y", 0.1365, 0.0430},
      {"z", 0.0755, -0.1796},
      {"-x", 0, -0.1076}}},
    {37500,
     {{"centre", 0, 0},
      {"x", 0.2779, 0.0876},
      {"y", 0, -0.0782},
      {"z", 0.0755, -0.1796},
      {"-x", -0.1749, -0.0551}}},
};

class ViewProjection : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FrozenTicks() = 0;
        OpenFixtureGalaxy(kFiveStars);
    }
    static void TearDownTestSuite() { FrozenTicks().reset(); }
};

}  // namespace

TEST_F(ViewProjection, StarsLandWhereTheCameraAndTheSpinPutThem) {
    ASSERT_EQ(Panel()->GetStarCount(), 5);
    for (const ProjectionCase& c : kProjectionCases) {
        SCOPED_TRACE("clock " + std::to_string(c.ticks));
        FrozenTicks() = c.ticks;
        WaitForPaints();
        const wxImage shot = PanelShot("view_five_stars_" + std::to_string(c.ticks));
        ASSERT_TRUE(shot.IsOk());
        const double w = shot.GetWidth(), h = shot.GetHeight();
        const std::vector<Spot> spots = StarSpots(shot);
        EXPECT_EQ(spots.size(), c.places.size());
        for (const ScreenPlace& place : c.places) {
            const double x = w / 2 + place.right * h / 2, y = h / 2 - place.up * h / 2;
            const Spot* spot = Nearest(spots, x, y);
            ASSERT_NE(spot, nullptr);
            EXPECT_NEAR(spot->x, x, 1.0) << place.what;
            EXPECT_NEAR(spot->y, y, 1.0) << place.what;
        }
    }
}

TEST_F(ViewProjection, ALoneStarIsASmoothPointTwoAndAHalfPixelsWide) {
    FrozenTicks() = 0;
    WaitForPaints();
    const wxImage shot = PanelShot("view_lone_star");
    ASSERT_TRUE(shot.IsOk());
    const std::vector<Spot> spots = StarSpots(shot);
    const Spot* centre = Nearest(spots, shot.GetWidth() / 2.0, shot.GetHeight() / 2.0);
    ASSERT_NE(centre, nullptr);
    // A disc of diameter 2.5 covers pi * 1.25^2 = 4.9 pixels: Mesa lights
    // the four to nine whose centres or most of whose area it covers, and
    // together they shine like about five white pixels. A point of 1 lights
    // one or two.
    const double area = centre->weight / (3 * (255 - 14));
    std::printf("lone star: %d pixels lit, as bright as %.2f white ones\n", centre->pixels, area);
    EXPECT_GE(centre->pixels, 4);
    EXPECT_LE(centre->pixels, 9);
    EXPECT_GE(area, 3.5);
    EXPECT_LE(area, 8.0);
}

namespace {

// Statements the view runs on the connection, and its scene loads among them.
struct StatementCounter {
    explicit StatementCounter(sqlite3* db) : m_db(db) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::OnStatement, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }

    static int OnStatement(unsigned, void* context, void*, void* sql) {
        auto* self = static_cast<StatementCounter*>(context);
        ++self->m_statements;
        const char* count = "select count() from main.stars";
        if (strncasecmp(static_cast<const char*>(sql), count, std::strlen(count)) == 0)
            ++self->m_loads;
        return 0;
    }

    sqlite3* m_db;
    int m_statements = 0;
    int m_loads = 0;
};

}  // namespace

TEST_F(ViewProjection, DatabaseIsReadOncePerInvalidationNotPerFrame) {
    StatementCounter counter(wxGetApp().Connection());
    {
        PaintCounter paints;
        ASSERT_TRUE(gui::PumpUntil([&] { return paints.m_paints >= 15; }));
        EXPECT_EQ(counter.m_statements, 0) << "over " << paints.m_paints << " frames";
        for (int frame = 0; frame < 5; ++frame) Panel()->RenderFrame();
        EXPECT_EQ(counter.m_statements, 0);
    }
    Panel()->InvalidateScene();
    {
        PaintCounter paints;
        ASSERT_TRUE(gui::PumpUntil([&] { return paints.m_paints >= 15; }));
        for (int frame = 0; frame < 5; ++frame) Panel()->RenderFrame();
        EXPECT_EQ(counter.m_loads, 1) << "over " << paints.m_paints << " frames";
    }
    // The three statements of a load without a highlighted star, and the
    // two PRAGMAs of its engine mark.
    EXPECT_EQ(counter.m_statements, 5);
}

// While a run holds the connection on another thread, the view keeps off it:
// an invalidated scene is not loaded, and the paints draw the stars it has.
// The first paint after the release loads.
TEST_F(ViewProjection, AHeldViewPaintsItsSceneWithoutTheConnection) {
    WaitForPaints();
    const wxImage before = PanelShot("view_before_hold");
    StatementCounter counter(wxGetApp().Connection());
    Panel()->HoldSceneLoading(true);
    Panel()->InvalidateScene();
    {
        PaintCounter paints;
        ASSERT_TRUE(gui::PumpUntil([&] { return paints.m_paints >= 10; }));
        Panel()->RenderFrame();
    }
    EXPECT_EQ(counter.m_statements, 0);
    EXPECT_EQ(Panel()->Scene().m_starVertices, nullptr);  // still to be loaded
    const wxImage held = PanelShot("view_held");
    ASSERT_TRUE(before.IsOk() && held.IsOk());
    EXPECT_EQ(Differing(before, held), 0);

    Panel()->HoldSceneLoading(false);
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
    EXPECT_EQ(counter.m_loads, 1);
    EXPECT_EQ(Panel()->Scene().m_loadedStars, 5);
}

// A galaxy the view cannot read in its budget (stars made an endless view)
// is not drawn or counted as an empty sky: the stars before stay on the
// screen and in the count, and the view says its last load was incomplete.
TEST_F(ViewProjection, AReadOutOfBudgetKeepsTheStarsAndTheirCount) {
    WaitForPaints();
    const wxImage before = PanelShot("view_before_runaway");
    sqlite3* db = wxGetApp().Connection();
    view_test::Exec(db,
                    "ALTER TABLE stars RENAME TO galaxy; CREATE VIEW stars AS WITH RECURSIVE "
                    "c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<30000000) SELECT i AS "
                    "starid, 0.0 AS x, 0.0 AS y, 0.0 AS z, 0 AS class, 0.1 AS intensity FROM c;");
    const unsigned loads = Panel()->Scene().m_loadSerial;
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([&] { return Panel()->Scene().m_loadSerial != loads; }, 10000));
    WaitForPaints();
    EXPECT_TRUE(Panel()->LastLoadIncomplete());
    EXPECT_EQ(Panel()->GetStarCount(), 5);
    const wxImage kept = PanelShot("view_runaway_kept");
    ASSERT_TRUE(before.IsOk() && kept.IsOk());
    EXPECT_EQ(Differing(before, kept), 0);

    view_test::Exec(db, "DROP VIEW stars; ALTER TABLE galaxy RENAME TO stars;");
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
    EXPECT_FALSE(Panel()->LastLoadIncomplete());
    EXPECT_EQ(Panel()->GetStarCount(), 5);
}

// The arrays are drawn a few hundred points at a time: a star in a later
// piece lands at its own place, in its own colour, not at the place or in the
// colour of another star. 1,300 white stars, all at the place of "-x" of
// kFiveStars but star 700 at that of "y" and star 1300 at that of "x" (clock
// 0), and star 1300 of class -3 (255, 209, 209): its pixels show more red
// than green, where a white star's show the clear colour's 6 levels less.
TEST_F(ViewProjection, StarsPastTheFirstDrawCallLandAtTheirOwnPlaces) {
    FrozenTicks() = 0;
    OpenFixtureGalaxy(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1300) "
        "INSERT INTO stars(starid,name,x,y,z,class,intensity) SELECT i, 'S', "
        "CASE i WHEN 1300 THEN 0.3 WHEN 700 THEN 0 ELSE -0.2 END, "
        "CASE i WHEN 700 THEN 0.15 ELSE 0 END, 0, CASE i WHEN 1300 THEN -3 ELSE 0 END, 1 "
        "FROM n;");
    ASSERT_EQ(Panel()->GetStarCount(), 1300);
    WaitForPaints();
    const wxImage shot = PanelShot("view_later_pieces");
    ASSERT_TRUE(shot.IsOk());
    const double w = shot.GetWidth(), h = shot.GetHeight();
    const std::vector<Spot> spots = StarSpots(shot);
    EXPECT_EQ(spots.size(), 3u);
    for (const ScreenPlace& place :
         {ScreenPlace{"-x", 0, -0.1076}, ScreenPlace{"y", 0.1365, 0.0430},
          ScreenPlace{"x", 0, 0.1217}}) {
        const double x = w / 2 + place.right * h / 2, y = h / 2 - place.up * h / 2;
        const Spot* spot = Nearest(spots, x, y);
        ASSERT_NE(spot, nullptr);
        EXPECT_NEAR(spot->x, x, 1.0) << place.what;
        EXPECT_NEAR(spot->y, y, 1.0) << place.what;
    }
    const int x = static_cast<int>(w / 2), y = static_cast<int>(h / 2 - 0.1217 * h / 2);
    int redOverGreen = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const Rgb c = At(shot, x + dx, y + dy);
            if (Glow(c) > 30) redOverGreen += c.r - c.g;
        }
    }
    EXPECT_GT(redOverGreen, 0) << "star 1300 is not drawn in its own colour";
}

namespace {

// A highlighted star (class 5, drawn in class colour entry 8: 207, 232, 251)
// with three planets at orbits 30000, 45000 and 75000, that is radii 0.2, 0.3
// and 0.5 in the inset, and where they show at clock 2500 ms (t = 0.5). A
// planet at radius r stands at angle t / r: (r sin(t/r), r cos(t/r), -1.04).
// The inset's eye is at (-1.5, 0, -2) looking at (0, 0, -1) with x up: a
// point p shows (p.y) across and (0.5547 (p.x + 1.5) - 0.8321 (p.z + 2)) up at
// depth 0.8321 (p.x + 1.5) + 0.5547 (p.z + 2), both times 1.42815 / depth.
// The star at (0, 0, -1.04): 0.0333 up at depth 1.7806, so 0.0267.
constexpr const char* kOneSystem =
    "INSERT INTO stars VALUES (1, 'sun', 0, 0, 0, 5, 1);"
    "INSERT INTO hilight VALUES (1);"
    "INSERT INTO planets VALUES (1, 1, 45000, 'red', 8, 1);"
    "INSERT INTO planets VALUES (2, 1, 75000, 'blue', 10, 1);"
    "INSERT INTO planets VALUES (3, 1, 30000, 'green', 0, 1);";

struct InsetBody {
    const char* what;
    std::function<bool(Rgb)> colour;
    ScreenPlace place;
};

bool Near(int value, int target, int tolerance) { return std::abs(value - target) <= tolerance; }

const InsetBody kInsetBodies[] = {
    {"star",
     [](Rgb c) { return Near(c.r, 207, 16) && Near(c.g, 232, 16) && c.b > 232; },
     {"star", 0, 0.0267}},
    {"planet at 45000",
     [](Rgb c) { return c.r > 200 && c.g < 100 && c.b < 100; },
     {"red", -0.0202, 0.1400}},
    {"planet at 75000",
     [](Rgb c) { return c.b > 200 && c.r < 100 && c.g < 100; },
     {"blue", 0.1811, 0.1787}},
    {"planet at 30000",
     [](Rgb c) { return c.g > 220 && Near(c.r, 127, 30) && Near(c.b, 127, 30); },
     {"green", -0.1217, 0.0757}},
};

}  // namespace

TEST_F(ViewProjection, InsetShowsTheSystemAtItsOrbits) {
    FrozenTicks() = 2500;
    OpenFixtureGalaxy(kOneSystem);
    ASSERT_EQ(Panel()->Scene().m_selectedStar, 1);
    ASSERT_EQ(Panel()->Scene().m_planetCount, 3);
    WaitForPaints();
    const wxImage shot = PanelShot("view_inset_system");
    ASSERT_TRUE(shot.IsOk());
    const int w = shot.GetWidth(), h = shot.GetHeight();
    // The inset's viewport: two thirds of the canvas, centred across (with
    // the single-precision two thirds), a tenth of the height below it.
    const int x0 = static_cast<int>((w - w * double(0.6666667f)) * 0.5);
    const int y0 = h / -10;
    const int insetW = static_cast<int>(w * 0.6666666666666666);
    const int insetH = static_cast<int>(h * 0.6666666666666666);
    const double centreX = x0 + insetW / 2.0, centreY = h - (y0 + insetH / 2.0);
    // The perspective keeps the canvas's aspect ratio w / h.
    const double unitX = insetW / 2.0 * h / w, unitY = insetH / 2.0;
    const wxRect lowerHalf(0, h / 2, w, h - h / 2);
    for (const InsetBody& body : kInsetBodies) {
        SCOPED_TRACE(body.what);
        const std::vector<Spot> spots = FindSpots(
            shot, body.colour, [](Rgb) { return 1.0; }, lowerHalf);
        ASSERT_EQ(spots.size(), 1u);
        EXPECT_NEAR(spots[0].x, centreX + body.place.right * unitX, 1.5);
        EXPECT_NEAR(spots[0].y, centreY - body.place.up * unitY, 1.5);
    }
}

namespace {

// 400 stars of one class at full intensity on a grid in the plane z = 0.
std::string OneClassGrid(int starClass) {
    return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<399) "
           "INSERT INTO stars(starid,name,x,y,z,class,intensity) "
           "SELECT i+1, 'S', (i%20)/40.0-0.25, (i/20)/40.0-0.25, 0, " +
           std::to_string(starClass) + ", 1 FROM n;";
}

class StarColours : public testing::Test {
  protected:
    static void SetUpTestSuite() { FrozenTicks() = 0; }
    static void TearDownTestSuite() { FrozenTicks().reset(); }
};

}  // namespace

// Each class shows its own colour: the stars' pixels add the class colour to
// the clear colour (9, 15, 18) and clamp, so class -3 (255, 209, 209) shows
// 255, 224, 227, class 10 (209, 209, 255) 218, 224, 255 and class 0 white.
// The pixels come out exact, so the bound is one level: class 9's colour
// (207, 206, 252) is only 2 to 3 levels from class 10's, and class -2's
// (255, 244, 219) 10 to 35 from class -3's.
TEST_F(StarColours, EachClassShowsItsColour) {
    const struct {
        int starClass;
        Rgb shown;
    } cases[] = {{-3, {255, 224, 227}}, {10, {218, 224, 255}}, {0, {255, 255, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.starClass));
        OpenFixtureGalaxy(OneClassGrid(c.starClass));
        ASSERT_EQ(Panel()->GetStarCount(), 400);
        WaitForPaints();
        const wxImage shot = PanelShot("view_class_" + std::to_string(c.starClass));
        ASSERT_TRUE(shot.IsOk());
        double sum[3] = {0, 0, 0};
        int bright = 0;
        for (int y = 0; y < shot.GetHeight(); ++y) {
            for (int x = 0; x < shot.GetWidth(); ++x) {
                const Rgb p = At(shot, x, y);
                if (p.r + p.g + p.b < 3 * 150) continue;
                sum[0] += p.r;
                sum[1] += p.g;
                sum[2] += p.b;
                ++bright;
            }
        }
        // Each star lights about five pixels.
        ASSERT_GT(bright, 4 * 400) << "too few bright pixels";
        std::printf("class %d: %d bright pixels, mean %.1f %.1f %.1f\n", c.starClass, bright,
                    sum[0] / bright, sum[1] / bright, sum[2] / bright);
        EXPECT_NEAR(sum[0] / bright, c.shown.r, 1);
        EXPECT_NEAR(sum[1] / bright, c.shown.g, 1);
        EXPECT_NEAR(sum[2] / bright, c.shown.b, 1);
    }
}

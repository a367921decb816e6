// The first frame after a change, drawn while the scene loads on a thread of
// its own, in the real window: at a frozen clock it is the frame that the
// loaded scene gives, bit for bit, on the 25k galaxy with the system of a
// highlighted star.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"
#include "view/tick_count.h"
#include "view/view_geometry.h"

namespace {

std::optional<std::uint32_t>& FrozenTicks() {
    static std::optional<std::uint32_t> ticks;
    return ticks;
}

}  // namespace

// The program's clock, replaced at link time (this definition comes before
// the library's): the real one until the test freezes it.
std::uint32_t GetTickCount() {
    if (FrozenTicks()) return *FrozenTicks();
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {

GfxPanel* Panel() { return gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL); }

// One frame into the back buffer, read back.
std::vector<unsigned char> Frame() {
    Panel()->RenderFrame();
    glFinish();
    const wxSize size = Panel()->GetSize();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Reads the frame that the canvas's next paint which loads its scene put on
// the screen, pushed in front of the canvas's own handlers: from the back
// buffer, which Mesa's software renderer copies to the window at the swap
// and leaves as it was (its front buffer reads back empty).
class LoadingPaint : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        const bool loads = event.GetEventType() == wxEVT_PAINT && !Panel()->Scene().m_starVertices;
        const bool processed = wxEvtHandler::ProcessEvent(event);
        if (loads && Panel()->Scene().m_starVertices && m_shown.empty()) {
            glFinish();
            const wxSize size = Panel()->GetSize();
            m_shown.resize(static_cast<std::size_t>(size.x) * size.y * 4);
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, m_shown.data());
        }
        return processed;
    }
    std::vector<unsigned char> m_shown;
};

TEST(FirstFrame, DrawnWhileLoadingIsTheFrameOfTheLoadedScene) {
    wxGetApp().ReplaceConnection(nullptr);
    const std::string file = gui::WorkDir() + "/orbitra.db";
    std::remove(file.c_str());
    const std::string command = std::string(ORBITRA_BIN_DIR "/orbitra-gen 1 ") + file;
    ASSERT_EQ(support::RunCommand(command).status, 0) << command;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The star of the most moons, so that the inset shows a full system.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO hilight SELECT p.starid FROM planets p JOIN moons m ON "
                           "m.planetid=p.planetid GROUP BY p.starid ORDER BY count(*) DESC LIMIT 1",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    wxGetApp().ReplaceConnection(db);
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
    gui::Pump(100);

    FrozenTicks() = 123456789u;
    for (const auto& [eyeX, eyeY] : {std::pair{0.0f, 0.0f}, std::pair{-0.7f, 1.3f}}) {
        Panel()->Scene().m_eyeX = eyeX;
        Panel()->Scene().m_eyeY = eyeY;
        // Stale, without asking for a paint: the next frame loads.
        InvalidateScene(Panel()->Scene());
        const std::vector<unsigned char> whileLoading = Frame();
        ASSERT_NE(Panel()->Scene().m_starVertices, nullptr);
        EXPECT_EQ(Panel()->Scene().m_loadedStars, 25000);
        EXPECT_GT(SystemBodyCount(Panel()->Scene()), 1);
        const std::vector<unsigned char> buildingTheList = Frame();
        const std::vector<unsigned char> fromTheList = Frame();
        EXPECT_TRUE(whileLoading == fromTheList) << "camera " << eyeX << ", " << eyeY;
        EXPECT_TRUE(buildingTheList == fromTheList) << "camera " << eyeX << ", " << eyeY;
        // Not an empty sky: the stars are in it.
        int lit = 0;
        for (std::size_t i = 0; i < fromTheList.size(); i += 4) lit += fromTheList[i] > 60;
        EXPECT_GT(lit, 1000);
    }

    // The run command's own frame, drawn as the run's thread reads the scene
    // its UPDATE changed, is the frame of the scene it leaves.
    LoadingPaint paint;
    Panel()->PushEventHandler(&paint);
    auto* editor = gui::Find<QueryEditor>(*gui::MainWindow(), ID_QUERY_EDITOR);
    editor->SetValue("UPDATE stars SET x = -x");
    const unsigned loads = Panel()->Scene().m_loadSerial;
    gui::StartMenu(ID_RUN_QUERY_MENU);
    Panel()->PopEventHandler();
    EXPECT_EQ(Panel()->Scene().m_loadSerial, loads + 1);
    ASSERT_FALSE(paint.m_shown.empty());
    Frame();
    const std::vector<unsigned char> fromTheList = Frame();
    EXPECT_TRUE(paint.m_shown == fromTheList);
    int lit = 0;
    for (std::size_t i = 0; i < paint.m_shown.size(); i += 4) lit += paint.m_shown[i] > 60;
    EXPECT_GT(lit, 1000);

    FrozenTicks().reset();
    Panel()->Scene().m_eyeX = Panel()->Scene().m_eyeY = 0.0f;
}

}  // namespace

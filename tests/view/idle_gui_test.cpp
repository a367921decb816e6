// The view draws only while somebody can see it: minimised or hidden it draws
// no frame, and it animates again once it is back.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "tests/harness/gui_harness.h"
#include "tests/view/scene_fixture.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

// Last: the X11 headers define macros (None, Bool) that clash with the rest.
#include <gdk/gdkx.h>

namespace {

GfxPanel* Panel() { return gui::Find<GfxPanel>(*gui::MainWindow(), ID_GFX_PANEL); }

// What a window manager tells the program when the user minimises or
// restores it. Desktops that keep a minimised window mapped (for its
// thumbnail) change nothing else, so the toolkit would go on painting it; Xvfb
// runs no window manager, so the test reports the state itself.
void ReportIconified(bool iconified) {
    GdkWindow* window = gtk_widget_get_window(gui::MainWindow()->GetHandle());
    GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
    event->window_state.window = GDK_WINDOW(g_object_ref(window));
    event->window_state.send_event = TRUE;
    event->window_state.changed_mask = GDK_WINDOW_STATE_ICONIFIED;
    event->window_state.new_window_state =
        iconified ? GDK_WINDOW_STATE_ICONIFIED : static_cast<GdkWindowState>(0);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A window manager that unmaps the windows it minimises; without one that
// supports the hidden state, GDK reads an unmap it did not ask for as that.
void XMap(bool mapped) {
    const unsigned long xid =
        gdk_x11_window_get_xid(gtk_widget_get_window(gui::MainWindow()->GetHandle()));
    const std::string command =
        std::string("xdotool ") + (mapped ? "windowmap " : "windowunmap ") + std::to_string(xid);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct AwayCase {
    const char* name;
    std::function<void()> leave;
    std::function<void()> back;
    bool iconized;  // whether the main window then counts as minimised
};

void PrintTo(const AwayCase& away, std::ostream* out) { *out << away.name; }

class Away : public testing::TestWithParam<AwayCase> {};

long FramesOver(int milliseconds) {
    const long before = Panel()->FramesDrawn();
    gui::Pump(milliseconds);
    return Panel()->FramesDrawn() - before;
}

}  // namespace

TEST_P(Away, NoFrameWhileAwayAndFramesAgainWhenBack) {
    const AwayCase& away = GetParam();
    Orbitra* frame = gui::MainWindow();
    const long animating = Panel()->FramesDrawn();
    ASSERT_TRUE(gui::PumpUntil([&] { return Panel()->FramesDrawn() - animating > 10; }, 1000))
        << "the view animates before: " << Panel()->FramesDrawn() - animating << " frames";

    away.leave();
    ASSERT_TRUE(gui::PumpUntil([&] { return !Panel()->CanBeSeen(); }, 3000));
    EXPECT_EQ(frame->IsIconized(), away.iconized);
    // A frame already asked for may still come.
    gui::Pump(200);
    EXPECT_EQ(FramesOver(1000), 0);

    away.back();
    ASSERT_TRUE(gui::PumpUntil([&] { return Panel()->CanBeSeen(); }, 3000));
    EXPECT_FALSE(frame->IsIconized());
    // About 30 a second once it runs again.
    const long start = Panel()->FramesDrawn();
    EXPECT_TRUE(gui::PumpUntil([&] { return Panel()->FramesDrawn() - start > 10; }, 3000))
        << Panel()->FramesDrawn() - start << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    Idle, Away,
    testing::Values(AwayCase{"MinimisedAndKeptMapped", [] { ReportIconified(true); },
                             [] { ReportIconified(false); }, true},
                    AwayCase{"MinimisedAndUnmapped", [] { XMap(false); }, [] { XMap(true); }, true},
                    AwayCase{"Hidden", [] { gui::MainWindow()->Hide(); },
                             [] { gui::MainWindow()->Show(); }, false}),
    [](const testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

// With nobody touching the window, the galaxy goes on turning once start-up's
// own events (the layout, the controls made after the first frame) are long
// over: the view's own clock asks for every frame.
TEST(Settled, TheGalaxyKeepsTurningWithNoInput) {
    ASSERT_TRUE(
        gui::PumpUntil([] { return gui::MainWindow()->FindWindow(ID_QUERY_EDITOR) != nullptr; }));
    ASSERT_NE(gui::OpenNewDatabase("settled.db",
                                   std::string(view_test::kSchema) + view_test::InsertStars(3000)),
              nullptr);
    Panel()->InvalidateScene();
    ASSERT_TRUE(gui::PumpUntil([] { return Panel()->Scene().m_starVertices != nullptr; }));
    ASSERT_TRUE(Panel()->CanBeSeen());
    // The window left to itself, well past anything start-up asked for.
    gui::Pump(2000);
    const wxImage before = gui::WindowShot(Panel());
    // About 30 a second; a loaded machine draws fewer.
    EXPECT_GT(FramesOver(1500), 10);
    const wxImage after = gui::WindowShot(Panel());
    ASSERT_TRUE(before.IsOk() && after.IsOk());
    ASSERT_EQ(before.GetSize(), after.GetSize());
    // The turn moves the stars on the screen, not only the frame count.
    const unsigned char* a = before.GetData();
    const unsigned char* b = after.GetData();
    long changed = 0;
    const long bytes = static_cast<long>(before.GetWidth()) * before.GetHeight() * 3;
    for (long i = 0; i < bytes; ++i) changed += a[i] != b[i];
    EXPECT_GT(changed, 100);
}

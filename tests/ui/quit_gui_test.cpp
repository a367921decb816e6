// "&Quit" closes the main window, which ends the program.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

TEST(Quit, ClosesTheMainWindow) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    const gui::DestroyWatch closed(frame);
    gui::SendMenu(ID_QUIT);
    EXPECT_TRUE(gui::PumpUntil([&] { return closed.Gone(); }));
    // No top-level window is left, so the event loop ends.
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

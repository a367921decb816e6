// "&Quit" closes the main window, which ends the program.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

TEST(Quit, ClosesTheMainWindow) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) destroyed = true;
        event.Skip();
    });
    gui::SendMenu(ID_QUIT);
    EXPECT_TRUE(gui::PumpUntil([&] { return destroyed; }));
    // No top-level window is left, so the event loop ends.
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

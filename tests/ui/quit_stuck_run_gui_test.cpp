// "&Quit" while the learner's run is inside a step that no stop ends: the
// window closes after a moment rather than when the step ends, the run is
// left to the process's end on a connection that nothing closes or lends any
// more, and the galaxy file is as its last commit left it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/harness/sql_probe.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"

TEST(QuitStuckRun, LeavesAStepNoStopEndsToTheProcessEnd) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    const gui::DestroyWatch closed(frame);
    support::Exec(wxGetApp().Connection(),
                  "CREATE TABLE kept(x); INSERT INTO kept VALUES ('committed')");
    // Its thread uses these until the process ends: they never go.
    static std::atomic<bool> inside{false};
    static std::atomic<bool> released{false};
    static auto* probe = new gui::SqlProbe([](int call) {
        if (call != 1) return;
        inside = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    static_cast<void>(probe);
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue("UPDATE kept SET x = 'never committed' WHERE probe()");
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(gui::PumpUntil([] { return inside.load(); }));
    ASSERT_TRUE(frame->RunInProgress());

    gui::SendMenu(ID_QUIT);
    EXPECT_TRUE(gui::PumpUntil([&] { return closed.Gone(); }));
    // Closed while the step still went on, which Esc had been asked to end.
    EXPECT_FALSE(released.load());
    ConnectionOwner& galaxy = wxGetApp().WindowAccess();
    EXPECT_TRUE(galaxy.RunLeftBehind());
    EXPECT_FALSE(galaxy.Borrow());
    EXPECT_FALSE(galaxy.Replace(nullptr));
    // What another program reads is the last commit, not the run's write.
    const support::CommandResult read = support::RunCommand(
        "sqlite3 -cmd '.timeout 0' " + gui::WorkDir() + "/orbitra.db 'SELECT x FROM kept'");
    EXPECT_EQ(read.out, "committed\n");
}

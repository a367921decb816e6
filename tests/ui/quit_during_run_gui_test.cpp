// "&Quit" while the learner's SQL runs: the run is stopped and waited for,
// then the window closes, so the connection is never closed under a running
// statement.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "ui/ids.h"
#include "ui/main_window.h"

TEST(QuitDuringRun, StopsTheRunThenCloses) {
    Orbitra* frame = gui::MainWindow();
    ASSERT_NE(frame, nullptr);
    const gui::DestroyWatch closed(frame);
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue(
            "WITH RECURSIVE t(n,s) AS (SELECT 1, hex(zeroblob(1500000)) UNION ALL "
            "SELECT n+1, s||'y' FROM t) SELECT count(*) FROM t");
    gui::StartMenu(ID_RUN_QUERY_MENU);
    ASSERT_TRUE(gui::PumpUntil([&] { return frame->RunInProgress(); }));
    sqlite3* db = wxGetApp().Connection();
    gui::SendMenu(ID_QUIT);
    // The close waited for the run: nothing runs on the connection any more.
    EXPECT_EQ(sqlite3_next_stmt(db, nullptr), nullptr);
    EXPECT_TRUE(gui::PumpUntil([&] { return closed.Gone(); }));
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

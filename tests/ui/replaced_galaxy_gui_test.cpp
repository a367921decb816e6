// The run command when another program has put a new orbitra.db in place
// while the window is open: the learner's SQL goes to the galaxy now in the
// file, the view follows, and the page says so in one line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "app/orbitra_app.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace fs = std::filesystem;

namespace {

const std::string& GalaxyPath() {
    static const std::string path = gui::WorkDir() + "/orbitra.db";
    return path;
}

// Runs `sql` with the window's own menu command; returns the page's text.
wxString RunQueryText(const char* sql) {
    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue(sql);
    gui::SendMenu(ID_RUN_QUERY_MENU);
    return gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE)->ToText();
}

}  // namespace

TEST(ReplacedGalaxy, QueryRunsOnTheFileNowAtItsName) {
    Orbitra* frame = gui::MainWindow();
    support::Exec(wxGetApp().Connection(),
                  "create table stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
                  "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE "
                  "NOT NULL); create table hilight (starid INTEGER UNIQUE); with recursive n(i) as "
                  "(select 1 union all select i + 1 from n where i < 10) insert into stars select "
                  "i, 'old star', 0.1 * i, 0.1, 0, 1, 0.5 from n");
    EXPECT_FALSE(RunQueryText("select count(*) from stars").Contains("replaced"));
    ASSERT_TRUE(gui::PumpUntil(
        [frame] { return gui::Find<GfxPanel>(*frame, ID_GFX_PANEL)->GetStarCount() == 10; }));

    // The tool builds its galaxy beside the old one and renames it over.
    const support::CommandResult generated =
        support::RunCommand(std::string(ORBITRA_BIN_DIR) + "/orbitra-gen 3 " + GalaxyPath());
    ASSERT_EQ(generated.status, 0) << generated.out;
    sqlite3* before = wxGetApp().Connection();

    const wxString page = RunQueryText(
        "UPDATE stars SET name='my work' WHERE starid=7; SELECT name, (SELECT count(*) FROM "
        "stars) FROM stars WHERE starid=7");
    EXPECT_TRUE(page.StartsWith(
        "orbitra.db was replaced by another program; the galaxy now in it was opened."))
        << page;
    ASSERT_EQ(frame->QueryResult().m_rowCount, 2) << page;
    EXPECT_EQ(frame->QueryResult().Cell(1, 0), "my work");
    EXPECT_EQ(frame->QueryResult().Cell(1, 1), "1000");
    EXPECT_NE(wxGetApp().Connection(), before);
    EXPECT_TRUE(gui::PumpUntil(
        [frame] { return gui::Find<GfxPanel>(*frame, ID_GFX_PANEL)->GetStarCount() == 1000; }));
    // The learner's work is in the file, for any other program to read.
    EXPECT_EQ(support::RunCommand("sqlite3 " + GalaxyPath() +
                                  " \"select name from stars where starid = 7\"")
                  .out,
              "my work\n");

    // The next run finds the file it has open in place and says nothing.
    EXPECT_FALSE(RunQueryText("select 'settled'").Contains("orbitra.db"));
    EXPECT_EQ(frame->QueryResult().Cell(1, 0), "settled");
}

TEST(ReplacedGalaxy, NoFileAtItsNameKeepsTheOpenGalaxy) {
    support::Exec(wxGetApp().Connection(),
                  "create table note (t); insert into note values ('the open galaxy')");
    sqlite3* before = wxGetApp().Connection();
    fs::remove(GalaxyPath());

    const wxString page = RunQueryText("select t from note");
    EXPECT_TRUE(
        page.StartsWith("orbitra.db was removed or moved by another program; Orbitra goes "
                        "on with the galaxy it had open."))
        << page;
    EXPECT_EQ(gui::MainWindow()->QueryResult().Cell(1, 0), "the open galaxy");
    EXPECT_EQ(wxGetApp().Connection(), before);
    EXPECT_FALSE(fs::exists(GalaxyPath())) << "an empty galaxy was made at the name";
}

// The learner's open transaction is kept: its runs go on in the galaxy the
// window has open, the page says why, and the new file is taken at the first
// run after the transaction has ended.
TEST(ReplacedGalaxy, AnOpenTransactionGoesOnInTheOldFile) {
    Orbitra* frame = gui::MainWindow();
    const std::string generate = std::string(ORBITRA_BIN_DIR) + "/orbitra-gen 3 " + GalaxyPath();
    // A galaxy at the name to begin with, whatever the tests before left.
    const support::CommandResult first = support::RunCommand(generate);
    ASSERT_EQ(first.status, 0) << first.out;
    RunQueryText("select 1");
    support::Exec(wxGetApp().Connection(),
                  "create table note (t); insert into note values ('old galaxy')");
    EXPECT_FALSE(RunQueryText("begin; insert into note values ('my work')").Contains("replaced"));
    sqlite3* before = wxGetApp().Connection();
    // orbitra-gen waits for no lock to be held; a plain rename does not.
    const std::string side = gui::WorkDir() + "/side.db";
    const support::CommandResult generated =
        support::RunCommand(std::string(ORBITRA_BIN_DIR) + "/orbitra-gen 3 " + side);
    ASSERT_EQ(generated.status, 0) << generated.out;
    fs::rename(side, GalaxyPath());

    const wxString during = RunQueryText("select group_concat(t) from note");
    EXPECT_TRUE(during.StartsWith(
        "orbitra.db was replaced by another program. Your open transaction goes on in the "
        "galaxy you had open; the new file is used once the transaction ends"))
        << during;
    EXPECT_EQ(frame->QueryResult().Cell(1, 0), "old galaxy,my work");
    EXPECT_EQ(wxGetApp().Connection(), before);

    EXPECT_TRUE(RunQueryText("commit").Contains("Your open transaction goes on"));
    const wxString after = RunQueryText("select count(*) from stars; select * from note");
    EXPECT_TRUE(after.StartsWith(
        "orbitra.db was replaced by another program; the galaxy now in it was opened."))
        << after;
    EXPECT_TRUE(after.Contains("no such table: note")) << after;
    EXPECT_NE(wxGetApp().Connection(), before);
}

// The regenerate commands in the real window: the question asked first, the
// progress dialog as the command shows it and painted mid-run, each menu
// item's galaxy, the new connection in use, and failures that keep the old
// galaxy open and intact.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orbitra_app.h"
#include "galaxy/regeneration_dialog.h"
#include "tests/harness/gui_harness.h"
#include "tests/support/test_support.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace fs = std::filesystem;

namespace {

std::string CountStars() {
    std::string count = "(no answer)";
    sqlite3_exec(
        wxGetApp().Connection(), "select count(*) from stars",
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) = row[0];
            return 0;
        },
        &count, nullptr);
    return count;
}

// Watches every event during a run, with no hook in the program: what the
// gauge read when the dialog was shown and hidden, whether anything but the
// dialog's painting ran, and a screenshot once the gauge is half way.
class RunWatcher : public wxEventFilter {
  public:
    RunWatcher() { wxEvtHandler::AddFilter(this); }
    ~RunWatcher() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_IDLE) ++m_idleEvents;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* dialog =
            window ? dynamic_cast<RegenerationDialog*>(wxGetTopLevelParent(window)) : nullptr;
        if (window && !dialog && event.GetEventType() == wxEVT_PAINT) ++m_otherPaints;
        if (!dialog || !dialog->m_gauge) return Event_Skip;
        if (!m_found) Describe(dialog);
        const int value = dialog->m_gauge->GetValue();
        if (event.GetEventType() == wxEVT_SHOW)
            (static_cast<wxShowEvent&>(event).IsShown() ? m_valueShown : m_valueHidden) = value;
        if (event.GetEventType() == wxEVT_PAINT) {
            ++m_paints;
            m_mainWindowDisabled = m_mainWindowDisabled && !gui::MainWindow()->IsEnabled();
        }
        if (value >= 50 && !m_shot.IsOk()) {
            // What the screen shows now was painted at an earlier yield.
            const wxImage screen = gui::ScreenShot();
            wxRect rect = dialog->m_gauge->GetScreenRect();
            rect.Intersect(wxRect(0, 0, screen.GetWidth(), screen.GetHeight()));
            if (screen.IsOk() && !rect.IsEmpty()) m_shot = screen.GetSubImage(rect);
            m_screen = screen;
        }
        return Event_Skip;
    }

    // The dialog the command created, as it was at its first event.
    bool m_found = false;
    wxWindow* m_dialog = nullptr;
    wxString m_title;
    long m_style = 0;
    int m_id = 0;
    bool m_blocksEvents = false;
    bool m_childOfMainWindow = false;
    bool m_modal = true;
    wxSize m_clientSize;
    int m_gaugeId = 0;
    int m_gaugeRange = 0;
    wxSize m_gaugeSize;
    long m_gaugeStyle = 0;

    int m_valueShown = -1;
    int m_valueHidden = -1;
    int m_paints = 0;
    int m_otherPaints = 0;
    int m_idleEvents = 0;
    bool m_mainWindowDisabled = true;
    wxImage m_shot;
    wxImage m_screen;

  private:
    void Describe(RegenerationDialog* dialog) {
        m_found = true;
        m_dialog = dialog;
        m_title = dialog->GetTitle();
        m_style = dialog->GetWindowStyleFlag();
        m_id = dialog->GetId();
        m_blocksEvents = dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS);
        m_childOfMainWindow = dialog->GetParent() == gui::MainWindow();
        m_modal = dialog->IsModal();
        m_clientSize = dialog->GetClientSize();
        m_gaugeId = dialog->m_gauge->GetId();
        m_gaugeRange = dialog->m_gauge->GetRange();
        m_gaugeSize = dialog->m_gauge->GetSize();
        m_gaugeStyle = dialog->m_gauge->GetWindowStyleFlag();
    }
};

// Answers the question before a regeneration with `answer`, every other box
// with OK.
gui::ModalRecorder::Answer Regenerate(int answer) {
    return [answer](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        return box && box->GetTitle() == "Regenerate the galaxy" ? answer
                                                                 : static_cast<int>(wxID_OK);
    };
}

// The command id of a File menu item, found by its label in the real menu bar.
int MenuItemId(const char* label) {
    return gui::MainWindow()->GetMenuBar()->FindMenuItem("File", label);
}

std::string Value(const char* sql) { return gui::ValueOf(sql, "(no answer)"); }

void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(wxGetApp().Connection(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql;
}

// The sqlite3 shell on orbitra.db, as another program the learner runs,
// holding what `statements` began until it is closed.
class OtherProgram {
  public:
    explicit OtherProgram(const std::string& statements)
        : m_shell(popen(("sqlite3 " + gui::WorkDir() + "/orbitra.db >/dev/null").c_str(), "w")) {
        if (!m_shell) return;
        std::fputs((statements + "\n").c_str(), m_shell);
        std::fflush(m_shell);
        // Its lock is in place once a lock of ours must wait.
        sqlite3* probe = nullptr;
        sqlite3_open((gui::WorkDir() + "/orbitra.db").c_str(), &probe);
        m_holding = gui::PumpUntil([probe] {
            const int rc = sqlite3_exec(probe, "begin exclusive", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) sqlite3_exec(probe, "rollback", nullptr, nullptr, nullptr);
            return rc == SQLITE_BUSY;
        });
        sqlite3_close(probe);
    }
    ~OtherProgram() {
        if (m_shell) pclose(m_shell);
    }

    bool m_holding = false;

  private:
    FILE* m_shell;
};

unsigned long Rgb(const wxImage& image, int x, int y) {
    return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
}

// A gauge of the dialog's own making at `value`, as the screen shows it.
wxImage GaugeAt(int value) {
    auto* dialog = new RegenerationDialog(gui::MainWindow(), wxID_ANY, "Regenerating",
                                          wxDefaultPosition, wxSize(400, 300), wxCAPTION);
    dialog->m_gauge->SetValue(value);
    dialog->Show(true);
    EXPECT_TRUE(gui::PumpUntil([dialog] { return dialog->m_gauge->IsShownOnScreen(); }));
    // The toolkit draws the bar after the gauge is shown.
    EXPECT_TRUE(gui::Drawn(dialog->m_gauge)) << "the gauge was not drawn";
    const wxImage shot = gui::WindowShot(dialog->m_gauge);
    dialog->Destroy();
    EXPECT_TRUE(gui::PumpUntil([dialog] { return !wxTheApp->IsScheduledForDestruction(dialog); }));
    return shot;
}

// The colour that fills a gauge: common in a full one, absent from an empty one.
unsigned long FillColour() {
    const wxImage empty = GaugeAt(0), full = GaugeAt(99);
    std::map<unsigned long, int> score;
    for (int y = 0; y < full.GetHeight(); ++y)
        for (int x = 0; x < full.GetWidth(); ++x) ++score[Rgb(full, x, y)];
    for (int y = 0; y < empty.GetHeight(); ++y)
        for (int x = 0; x < empty.GetWidth(); ++x) score[Rgb(empty, x, y)] -= 1000;
    unsigned long best = 0;
    int bestScore = 0;
    for (const auto& [colour, count] : score)
        if (count > bestScore) best = colour, bestScore = count;
    return best;
}

bool ColumnHasColour(const wxImage& image, int x, unsigned long colour) {
    for (int y = 0; y < image.GetHeight(); ++y)
        if (Rgb(image, x, y) == colour) return true;
    return false;
}

}  // namespace

// The dialog class itself: its run-time class record, and what its two-step
// creation makes of any arguments (the command's own dialog is checked below).
TEST(Regenerate, DialogClassIsRegisteredAndCreatesItsGauge) {
    wxObject* made = wxCreateDynamicObject("RegenerationDialog");
    auto* blank = dynamic_cast<RegenerationDialog*>(made);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(wxString(blank->GetClassInfo()->GetBaseClassName1()), "wxDialog");
    EXPECT_EQ(blank->m_gauge, nullptr);
    ASSERT_TRUE(blank->Create(gui::MainWindow(), wxID_ANY, "any caption", wxDefaultPosition,
                              wxSize(640, 480), wxCAPTION));
    ASSERT_NE(blank->m_gauge, nullptr);
    EXPECT_EQ(blank->m_gauge->GetValue(), 1);
    EXPECT_TRUE(blank->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    // The sizer's fit replaces the size asked for.
    EXPECT_EQ(blank->GetClientSize().GetWidth(), 210);
    blank->Destroy();
}

TEST(Regenerate, Run25kShowsItsDialogPaintsItsProgressAndKeepsTheMainWindowOut) {
    const unsigned long fill = FillColour();
    RunWatcher watcher;
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_25K);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Regenerate the galaxy");
    }

    // The dialog as the command created it.
    ASSERT_TRUE(watcher.m_found) << "the command showed no progress dialog";
    EXPECT_EQ(watcher.m_title, "Regenerating");
    // The toolkit adds tab traversal to every dialog.
    EXPECT_EQ(watcher.m_style, wxCAPTION | wxTAB_TRAVERSAL);
    EXPECT_EQ(watcher.m_id, 10019);
    EXPECT_TRUE(watcher.m_blocksEvents);
    EXPECT_TRUE(watcher.m_childOfMainWindow);
    EXPECT_FALSE(watcher.m_modal);
    // The sizer's fit replaces the 400 x 300 asked for: the gauge and its border.
    EXPECT_EQ(watcher.m_clientSize.GetWidth(), 210);
    EXPECT_EQ(watcher.m_gaugeId, 10000);
    EXPECT_EQ(watcher.m_gaugeRange, 100);
    EXPECT_EQ(watcher.m_gaugeSize.GetWidth(), 200);
    EXPECT_EQ(watcher.m_gaugeStyle & (wxGA_HORIZONTAL | wxGA_VERTICAL | wxGA_SMOOTH),
              wxGA_HORIZONTAL | wxGA_SMOOTH);

    EXPECT_EQ(watcher.m_valueShown, 0);
    EXPECT_EQ(watcher.m_valueHidden, 99);
    // The dialog paints at the display's frame rate, so a quicker build
    // paints fewer times; it still shows its progress as it goes.
    EXPECT_GT(watcher.m_paints, 2);
    EXPECT_LE(watcher.m_paints, 101);
    EXPECT_TRUE(watcher.m_mainWindowDisabled);
    EXPECT_EQ(watcher.m_idleEvents, 0) << "only painting may run during a regeneration";
    EXPECT_EQ(watcher.m_otherPaints, 0) << "only the dialog may paint during a regeneration";
    EXPECT_TRUE(gui::MainWindow()->IsEnabled());
    EXPECT_EQ(CountStars(), "25000");

    ASSERT_TRUE(watcher.m_shot.IsOk());
    gui::SaveShot(watcher.m_shot, "regenerate_25k_gauge_mid_run");
    gui::SaveShot(watcher.m_screen, "regenerate_25k_screen_mid_run");
    const int width = watcher.m_shot.GetWidth();
    int filled = 0;
    for (int x = 0; x < width; ++x) filled += ColumnHasColour(watcher.m_shot, x, fill);
    EXPECT_TRUE(ColumnHasColour(watcher.m_shot, width / 10, fill));
    EXPECT_FALSE(ColumnHasColour(watcher.m_shot, width * 9 / 10, fill));
    EXPECT_GT(filled, width / 4) << "fill colour " << std::hex << fill;
    EXPECT_LT(filled, width * 3 / 4) << "fill colour " << std::hex << fill;
}

TEST(Regenerate, EachMenuItemBuildsItsGalaxy) {
    struct Case {
        const char* label;
        // stars, whether there are planets, whether every star is on the
        // sphere of radius 0.5, whether the galaxy is a flat disc
        const char* shape;
    };
    const Case cases[] = {
        {"Regenerate database (1k sphere)", "1000 0 1 0"},
        {"Regenerate database (10k)", "10000 0 0 1"},
        {"Regenerate database (25k)", "25000 1 0 1"},
    };
    auto* pane = gui::Find<wxHtmlWindow>(ID_RESULT_PANE);
    for (const Case& c : cases) {
        const int id = MenuItemId(c.label);
        ASSERT_NE(id, wxNOT_FOUND) << c.label;
        // The page of a run on the galaxy before gives way to one line on the new one.
        pane->SetPage("<html><body>9999 rows deleted</body></html>");
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(id);
        EXPECT_EQ(recorder.m_seen.size(), 1u) << c.label;
        EXPECT_EQ(pane->ToText(),
                  wxString("The galaxy was made anew: it holds ") +
                      std::string(c.shape).substr(0, std::string(c.shape).find(' ')) + " stars.")
            << c.label;
        EXPECT_EQ(Value("select count(*) || ' ' || ((select count(*) from planets) > 0) || ' ' || "
                        "(max(abs(x * x + y * y + z * z - 0.25)) < 1e-6) || ' ' || (max(abs(z)) "
                        "<= 0.15) from stars"),
                  c.shape)
            << c.label;
    }
}

TEST(Regenerate, AskedFirstAndNoLeavesEverythingAsItWas) {
    const int ids[] = {ID_REGENERATE_25K, ID_REGENERATE_10K, ID_REGENERATE_SPHERE};
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_SPHERE);
    }
    Exec("insert into hilight values (42)");
    // The learner's open transaction, too, is still open after a No.
    Exec("begin; delete from stars where starid = 1");
    sqlite3* before = wxGetApp().Connection();
    for (int id : ids) {
        long style = 0;
        RunWatcher watcher;
        {
            gui::ModalRecorder recorder([&style](wxDialog* dialog) {
                if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
                    style = box->GetMessageDialogStyle();
                return static_cast<int>(wxID_NO);
            });
            gui::SendMenu(id);
            ASSERT_EQ(recorder.m_seen.size(), 1u) << id;
            EXPECT_EQ(recorder.m_seen[0].title, "Regenerate the galaxy");
            EXPECT_EQ(recorder.m_seen[0].message,
                      "This replaces the galaxy in orbitra.db, and every change you made to it (an "
                      "open transaction included), with a new one.\n\nRegenerate it?");
        }
        EXPECT_EQ(style & (wxYES_NO | wxCANCEL | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT) << id;
        EXPECT_FALSE(watcher.m_found) << id;
        EXPECT_EQ(wxGetApp().Connection(), before);
        EXPECT_EQ(sqlite3_get_autocommit(before), 0) << id;
        EXPECT_EQ(Value("select group_concat(starid) || ' ' || (select count(*) from stars) from "
                        "hilight"),
                  "42 999")
            << id;
    }
    Exec("rollback");
    // Yes replaces the galaxy, with the change and the open transaction.
    Exec("begin; delete from stars where starid = 1");
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_SPHERE);
        EXPECT_EQ(recorder.m_seen.size(), 1u);
    }
    EXPECT_EQ(sqlite3_get_autocommit(wxGetApp().Connection()), 1);
    EXPECT_EQ(Value("select count(*) || ' ' || (select count(*) from hilight) from stars"),
              "1000 0");
}

TEST(Regenerate, FailuresKeepTheOldGalaxyOpenAndIntact) {
    Exec("insert into hilight values (42)");
    const std::string failed = "The galaxy could not be regenerated.\n\n";
    const std::string kept = "\n\nThe old galaxy is still in orbitra.db.";
    const std::string inUse = failed +
                              "Can't replace orbitra.db: the galaxy is in use by another "
                              "program" +
                              kept;
    struct Case {
        const char* what;
        std::function<std::shared_ptr<void>()> arrange;  // holds the failure while alive
        std::string start;
        std::string end;
        bool sameHandle;
    };
    const Case cases[] = {
        {"full disk", [] { return std::make_shared<support::FileSizeLimit>(64 * 1024); },
         failed + "Statement failed: insert into ", "\ndisk I/O error" + kept, true},
        {"another program's transaction",
         [] {
             auto other = std::make_shared<OtherProgram>(
                 "begin immediate; insert into hilight values (43);");
             EXPECT_TRUE(other->m_holding);
             return other;
         },
         inUse, "", false},
        {"another program reading",
         [] {
             auto other = std::make_shared<OtherProgram>("begin; select count(*) from stars;");
             EXPECT_TRUE(other->m_holding);
             return other;
         },
         inUse, "", false},
    };
    for (const Case& c : cases) {
        sqlite3* before = wxGetApp().Connection();
        RunWatcher watcher;
        {
            gui::ModalRecorder recorder(Regenerate(wxID_YES));
            {
                const std::shared_ptr<void> failure = c.arrange();
                gui::SendMenu(ID_REGENERATE_25K);
            }
            ASSERT_EQ(recorder.m_seen.size(), 2u) << c.what;
            EXPECT_EQ(recorder.m_seen[1].title, "Error");
            const std::string message = recorder.m_seen[1].message.utf8_string();
            EXPECT_EQ(message.rfind(c.start, 0), 0u) << c.what << ": " << message;
            EXPECT_TRUE(support::EndsWith(message, c.end)) << c.what << ": " << message;
        }
        EXPECT_TRUE(watcher.m_found) << c.what;
        ASSERT_NE(wxGetApp().Connection(), nullptr) << c.what;
        if (c.sameHandle) {
            EXPECT_EQ(wxGetApp().Connection(), before) << c.what;
        }
        EXPECT_EQ(Value("select group_concat(starid) || ' ' || (select count(*) from stars) from "
                        "hilight"),
                  "42 1000")
            << c.what;
        // Nothing of the new galaxy is left beside the old one.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(gui::WorkDir())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("orbitra.db", 0) == 0) names.push_back(name);
        }
        EXPECT_EQ(names, std::vector<std::string>{"orbitra.db"}) << c.what;
    }
}

// A galaxy the learner damaged, as the program finds it at its next start:
// the regeneration replaces it all the same.
TEST(Regenerate, DamagedGalaxyIsReplacedByASoundOne) {
    const std::string db = gui::WorkDir() + "/orbitra.db";
    // Bytes no header or b-tree page holds, over `length` bytes from `offset`.
    const auto scribble = [db](std::streamoff offset, int length) {
        std::fstream file(db, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(offset);
        for (int i = 0; i < length; ++i) file.put(static_cast<char>(0xa5 ^ (i * 37)));
        EXPECT_TRUE(file.good());
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"damaged schema",
         [] {
             Exec(
                 "PRAGMA writable_schema=1; UPDATE sqlite_master SET sql='CREATE TABLE stars(x' "
                 "WHERE name='stars'; PRAGMA writable_schema=0;");
         }},
        // Page 1's b-tree header follows the 100-byte file header.
        {"damaged b-tree on the first page", [scribble] { scribble(100, 12); }},
        {"garbage after the 16-byte header", [scribble] { scribble(16, 4096 - 16); }},
    };
    for (const Case& c : cases) {
        {
            gui::ModalRecorder recorder(Regenerate(wxID_YES));
            gui::SendMenu(ID_REGENERATE_SPHERE);
        }
        c.damage();
        // As after a restart: a connection that has read nothing of the file.
        sqlite3* restarted = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &restarted), SQLITE_OK);
        wxGetApp().ReplaceConnection(restarted);
        ASSERT_NE(Value("pragma integrity_check"), "ok") << c.what;
        {
            gui::ModalRecorder recorder(Regenerate(wxID_YES));
            gui::SendMenu(ID_REGENERATE_25K);
            ASSERT_EQ(recorder.m_seen.size(), 1u)
                << c.what << ": " << recorder.m_seen.back().message.utf8_string();
        }
        EXPECT_EQ(CountStars(), "25000") << c.what;
        EXPECT_EQ(Value("pragma integrity_check"), "ok") << c.what;
    }
}

TEST(Regenerate, NewGalaxyIsQueriedAtOnceAndTheDialogIsGone) {
    RunWatcher watcher;
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_SPHERE);
    }
    // Hidden when the command returns and deleted at the next idle time.
    ASSERT_TRUE(watcher.m_found) << "the command showed no progress dialog";
    EXPECT_FALSE(watcher.m_dialog->IsShown());
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(watcher.m_dialog));
    EXPECT_TRUE(gui::PumpUntil([&watcher] {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), watcher.m_dialog) ==
               wxTopLevelWindows.end();
    }));
    EXPECT_EQ(wxWindow::FindWindowById(ID_REGENERATION_DIALOG), nullptr);

    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)
        ->SetValue("select count(*), count(distinct name) from stars");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    ASSERT_EQ(frame->QueryResult().m_rowCount, 2);
    EXPECT_EQ(frame->QueryResult().Cell(1, 0), "1000");
    EXPECT_EQ(frame->QueryResult().Cell(1, 1), "1000");
}

TEST(Regenerate, NameTakenByADirectoryIsReportedAndTheConnectionLeftClosed) {
    const fs::path db = fs::path(gui::WorkDir()) / "orbitra.db";
    // The open connection keeps the old file's contents; the name becomes a
    // directory that no file can be renamed over.
    fs::remove(db);
    fs::create_directory(db);
    std::ofstream(db / "keep") << "x";
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_10K);
        ASSERT_EQ(recorder.m_seen.size(), 2u);
        EXPECT_EQ(recorder.m_seen[1].title, "Error");
        EXPECT_EQ(recorder.m_seen[1].message,
                  "The galaxy could not be regenerated.\n\nCan't replace orbitra.db\nIs a "
                  "directory\nThe old galaxy could not be opened again: unable to open database "
                  "file");
    }
    EXPECT_EQ(wxGetApp().Connection(), nullptr);
    EXPECT_TRUE(gui::MainWindow()->IsEnabled());
    EXPECT_TRUE(fs::exists(db / "keep"));

    // A query on the closed connection shows an error page, not a crash.
    Orbitra* frame = gui::MainWindow();
    gui::Find<QueryEditor>(*frame, ID_QUERY_EDITOR)->SetValue("select count(*) from stars");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(frame->QueryResult().m_rowCount, 0);
    EXPECT_EQ(gui::Find<wxHtmlWindow>(*frame, ID_RESULT_PANE)->ToText().Find("Query ok"),
              wxNOT_FOUND);

    fs::remove_all(db);
    {
        gui::ModalRecorder recorder(Regenerate(wxID_YES));
        gui::SendMenu(ID_REGENERATE_SPHERE);
        EXPECT_EQ(recorder.m_seen.size(), 1u);
    }
    ASSERT_NE(wxGetApp().Connection(), nullptr);
    EXPECT_EQ(CountStars(), "1000");
}

// The regenerate commands in the real window: the progress dialog painted
// mid-run, the new connection in use, and failures shown in a message box.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/orbitra_app.h"
#include "galaxy/regeneration_dialog.h"
#include "tests/harness/gui_harness.h"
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

    int m_valueShown = -1;
    int m_valueHidden = -1;
    int m_paints = 0;
    int m_otherPaints = 0;
    int m_idleEvents = 0;
    bool m_mainWindowDisabled = true;
    wxImage m_shot;
    wxImage m_screen;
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
    gui::Pump(300);
    const wxImage shot = gui::WindowShot(dialog->m_gauge);
    dialog->Destroy();
    gui::Pump(50);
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

TEST(Regenerate, DialogIsAsDeclared) {
    wxObject* made = wxCreateDynamicObject("RegenerationDialog");
    auto* blank = dynamic_cast<RegenerationDialog*>(made);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(wxString(blank->GetClassInfo()->GetBaseClassName1()), "wxDialog");
    EXPECT_EQ(blank->m_gauge, nullptr);
    delete made;

    auto* dialog = new RegenerationDialog(gui::MainWindow(), ID_REGENERATION_DIALOG, "Regenerating",
                                          wxDefaultPosition, wxSize(400, 300), wxCAPTION);
    ASSERT_NE(dialog->m_gauge, nullptr);
    EXPECT_TRUE(dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ(dialog->m_gauge->GetId(), 10000);
    EXPECT_EQ(dialog->m_gauge->GetRange(), 100);
    EXPECT_EQ(dialog->m_gauge->GetValue(), 1);
    EXPECT_EQ(dialog->m_gauge->GetSize().GetWidth(), 200);
    // The sizer's fit replaces the 400 x 300 asked for.
    EXPECT_LT(dialog->GetSize().GetWidth(), 400);
    dialog->Destroy();
}

TEST(Regenerate, Run25kPaintsItsProgressAndKeepsTheMainWindowOut) {
    const unsigned long fill = FillColour();
    RunWatcher watcher;
    gui::SendMenu(ID_REGENERATE_25K);

    EXPECT_EQ(watcher.m_valueShown, 0);
    EXPECT_EQ(watcher.m_valueHidden, 99);
    EXPECT_GT(watcher.m_paints, 10);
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

TEST(Regenerate, NewGalaxyIsQueriedAtOnceAndTheDialogIsGone) {
    gui::SendMenu(ID_REGENERATE_SPHERE);
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue("select count(*), count(distinct name) from stars");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    ASSERT_EQ(frame->m_queryResult.m_rowCount, 2);
    EXPECT_EQ(frame->m_queryResult.Cell(1, 0), "1000");
    EXPECT_EQ(frame->m_queryResult.Cell(1, 1), "1000");
    // Hidden now and deleted at the next idle time.
    wxWindow* dialog = wxWindow::FindWindowById(ID_REGENERATION_DIALOG);
    EXPECT_TRUE(!dialog || (!dialog->IsShown() && wxTheApp->IsScheduledForDestruction(dialog)));
}

TEST(Regenerate, UndeletableFileIsReportedAndTheConnectionLeftClosed) {
    const fs::path db = fs::path(gui::WorkDir()) / "orbitra.db";
    // The open connection keeps the old file's contents; the name becomes a
    // directory that cannot be removed.
    fs::remove(db);
    fs::create_directory(db);
    std::ofstream(db / "keep") << "x";
    {
        gui::ModalRecorder recorder;
        gui::SendMenu(ID_REGENERATE_10K);
        ASSERT_EQ(recorder.m_seen.size(), 1u);
        EXPECT_EQ(recorder.m_seen[0].title, "Error");
        EXPECT_NE(recorder.m_seen[0].message.Find("Can't delete orbitra.db\nDirectory not empty"),
                  wxNOT_FOUND)
            << recorder.m_seen[0].message;
    }
    EXPECT_EQ(wxGetApp().Connection(), nullptr);
    EXPECT_TRUE(gui::MainWindow()->IsEnabled());

    // A query on the closed connection shows an error page, not a crash.
    Orbitra* frame = gui::MainWindow();
    frame->m_queryEditor->SetValue("select count(*) from stars");
    gui::SendMenu(ID_RUN_QUERY_MENU);
    EXPECT_EQ(frame->m_queryResult.m_rowCount, 0);
    EXPECT_EQ(frame->m_resultPane->ToText().Find("Query ok"), wxNOT_FOUND);

    fs::remove_all(db);
    {
        gui::ModalRecorder recorder;
        gui::SendMenu(ID_REGENERATE_SPHERE);
        EXPECT_TRUE(recorder.m_seen.empty());
    }
    ASSERT_NE(wxGetApp().Connection(), nullptr);
    EXPECT_EQ(CountStars(), "1000");
}

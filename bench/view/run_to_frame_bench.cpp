// F5 on SELECT 1 to the command's end, beside the bare page (below), and
// F5 on an UPDATE of all 25k stars until the view shows the change, in the
// main window under Xvfb with Mesa's software renderer: the run command (the
// statement, its result page, the invalidation) and the event loop until the
// paint that drew the first frame of the reloaded scene and swapped it to the
// screen has ended.
// Its anchor is the same UPDATE run alone on the same connection, timed in
// turn within each iteration; ratio is the whole path over the UPDATE alone.
// A second anchor is that UPDATE followed by one frame of the scene the view
// already holds: floor_ratio is what no view drawing after the statement can
// go below, over_floor the whole path over it.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/main_window_bench.h"
#include "bench/view/bench_galaxy.h"
#include "query/query_runner.h"
#include "query/result_table.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

namespace {

using Clock = std::chrono::steady_clock;
using window_bench::RunEventLoop;

// Each run mirrors the galaxy, so that every one is a change on the screen.
constexpr const char* kUpdate = "UPDATE stars SET x = -x";

double Milliseconds(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Watches the view's paints, pushed in front of its own handlers: notes when
// the first paint that found the scene stale (so loaded it) began and when it
// ended, and ends the event loop that waits for it, if any.
class ReloadClock : public wxEvtHandler {
  public:
    explicit ReloadClock(GfxPanel* panel) : m_panel(panel) {}
    bool ProcessEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT || m_shown)
            return wxEvtHandler::ProcessEvent(event);
        const bool stale = m_panel->Scene().m_starVertices == nullptr;
        const Clock::time_point start = Clock::now();
        const bool processed = wxEvtHandler::ProcessEvent(event);
        if (stale && m_panel->Scene().m_starVertices) {
            m_shown = true;
            m_paintStart = start;
            m_paintEnd = Clock::now();
            if (m_waiting) m_waiting->Exit();
        }
        return processed;
    }
    void Reset() { m_shown = false; }
    // Runs the event loop until that paint has ended, unless it has already;
    // false after `timeoutMs`.
    bool WaitForReloadedFrame(int timeoutMs) {
        if (m_shown) return true;
        wxGUIEventLoop loop;
        m_waiting = &loop;
        wxTimer timeout;
        timeout.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
        timeout.StartOnce(timeoutMs);
        loop.Run();
        m_waiting = nullptr;
        return m_shown;
    }
    Clock::time_point m_paintStart, m_paintEnd;

  private:
    GfxPanel* m_panel;
    bool m_shown = false;
    wxEventLoopBase* m_waiting = nullptr;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The main window on `db`, mapped, laid out, the galaxy loaded and turning,
// and its view; null (the benchmark skipped) without a galaxy.
Orbitra* OpenWithTheGalaxyUp(benchmark::State& state, sqlite3* db, GfxPanel*& panel) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return nullptr;
    }
    Orbitra* frame = window_bench::OpenMainWindow(db);
    RunEventLoop(2000);
    panel = wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel);
    if (!panel->CanBeSeen() || !panel->Scene().m_starVertices)
        state.SkipWithError("the view is not up");
    return frame;
}

void RunToFrame(benchmark::State& state, sqlite3* db) {
    GfxPanel* panel = nullptr;
    Orbitra* frame = OpenWithTheGalaxyUp(state, db, panel);
    if (!frame) return;
    dynamic_cast<QueryEditor*>(frame->FindWindow(ID_QUERY_EDITOR))->SetValue(kUpdate);
    ReloadClock clock(panel);
    panel->PushEventHandler(&clock);

    std::vector<double> whole, alone, updateAndFrame, command, toPaint, paint;
    for (auto _ : state) {
        state.PauseTiming();
        Clock::time_point start = Clock::now();
        sqlite3_exec(db, kUpdate, nullptr, nullptr, nullptr);
        alone.push_back(Milliseconds(start));
        // The floor of any view that draws after the statement has ended: the
        // same UPDATE and then one frame of the scene it already holds (from
        // its display list, with nothing read). Two mirrors: the galaxy is
        // back as the view drew it, and the run below changes it.
        RunEventLoop(50);
        start = Clock::now();
        sqlite3_exec(db, kUpdate, nullptr, nullptr, nullptr);
        panel->Refresh(false);
        panel->Update();
        updateAndFrame.push_back(Milliseconds(start));
        // The view turning as it does when the learner presses F5: at any
        // point of its frame pacing.
        RunEventLoop(200 + static_cast<int>(alone.size() % 7) * 5);
        state.ResumeTiming();

        clock.Reset();
        start = Clock::now();
        wxCommandEvent run(wxEVT_MENU, ID_RUN_QUERY_MENU);
        run.SetEventObject(frame);
        frame->ProcessWindowEvent(run);
        const Clock::time_point commandEnd = Clock::now();
        if (!clock.WaitForReloadedFrame(5000)) {
            state.SkipWithError("no frame of the new scene within 5 s");
            break;
        }
        const auto ms = [](Clock::time_point from, Clock::time_point to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        whole.push_back(ms(start, clock.m_paintEnd));
        // Where the time goes: the command (the statement, its page and, when
        // the command paints the view itself, that paint), the time until the
        // view's paint began, and that paint (the scene's load and one frame).
        command.push_back(ms(start, commandEnd));
        toPaint.push_back(ms(start, clock.m_paintStart));
        paint.push_back(ms(clock.m_paintStart, clock.m_paintEnd));
    }
    panel->PopEventHandler();
    state.counters["whole_ms_median"] = Median(whole);
    state.counters["update_ms_median"] = Median(alone);
    state.counters["command_ms_median"] = Median(command);
    state.counters["to_paint_ms_median"] = Median(toPaint);
    state.counters["paint_ms_median"] = Median(paint);
    state.counters["update_and_frame_ms_median"] = Median(updateAndFrame);
    state.counters["ratio"] = Median(alone) > 0 ? Median(whole) / Median(alone) : 0;
    state.counters["floor_ratio"] = Median(alone) > 0 ? Median(updateAndFrame) / Median(alone) : 0;
    state.counters["over_floor"] =
        Median(updateAndFrame) > 0 ? Median(whole) / Median(updateAndFrame) : 0;
    // The paint that reads the scene beside its frame, over the floor's frame
    // of the scene already held: what the read adds to the frame.
    const double floorFrame = Median(updateAndFrame) - Median(alone);
    state.counters["paint_over_floor_frame"] = floorFrame > 0 ? Median(paint) / floorFrame : 0;
    state.counters["stars"] = panel->Scene().m_loadedStars;
    frame->Destroy();
    RunEventLoop(100);
}

// Notes the end of a window's next paint, pushed in front of its handlers.
class PaintEnd : public wxEvtHandler {
  public:
    bool ProcessEvent(wxEvent& event) override {
        const bool processed = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT) {
            m_painted = true;
            m_when = Clock::now();
        }
        return processed;
    }
    bool m_painted = false;
    Clock::time_point m_when;
};

// F5 on SELECT 1 in the main window on 25k stars, timed from the command to
// its end (the learner's next key is handled from there), beside its anchor:
// the same page set on a bare HTML window of the result pane's size and
// painted. In turn within each iteration; ratio is the command over the bare
// page, loads the scene loads the commands caused.
void RunSelectOneToItsEnd(benchmark::State& state, sqlite3* db) {
    GfxPanel* panel = nullptr;
    Orbitra* frame = OpenWithTheGalaxyUp(state, db, panel);
    if (!frame) return;
    constexpr const char* kSelect = "SELECT 1";
    dynamic_cast<QueryEditor*>(frame->FindWindow(ID_QUERY_EDITOR))->SetValue(kSelect);
    // The first run after the window's start may read the scene (the start's
    // own load took no mark of the run's statements): not timed.
    {
        wxCommandEvent run(wxEVT_MENU, ID_RUN_QUERY_MENU);
        run.SetEventObject(frame);
        frame->ProcessWindowEvent(run);
        RunEventLoop(200);
    }

    ResultTable table;
    const std::string page = RunQuery(db, kSelect, table).page;
    const wxString text = wxString::FromUTF8(page.data(), page.size());
    auto* bare = new wxFrame(nullptr, wxID_ANY, "bare page", wxDefaultPosition, wxSize(400, 300));
    auto* pane = new wxHtmlWindow(bare, wxID_ANY, wxDefaultPosition, wxSize(290, 220));
    PaintEnd paintEnd;
    pane->PushEventHandler(&paintEnd);
    bare->Show();
    RunEventLoop(300);

    const unsigned loadsBefore = panel->Scene().m_loadSerial;
    std::vector<double> command, barePage;
    for (auto _ : state) {
        const bool commandFirst = command.size() % 2 == 0;
        const auto timeCommand = [&] {
            const Clock::time_point start = Clock::now();
            wxCommandEvent run(wxEVT_MENU, ID_RUN_QUERY_MENU);
            run.SetEventObject(frame);
            frame->ProcessWindowEvent(run);
            command.push_back(Milliseconds(start));
        };
        const auto timeBarePage = [&] {
            paintEnd.m_painted = false;
            const Clock::time_point start = Clock::now();
            pane->SetPage(text);
            pane->Update();
            while (!paintEnd.m_painted) {
                wxEventLoopBase* loop = wxEventLoopBase::GetActive();
                if (loop->Pending()) loop->Dispatch();
            }
            barePage.push_back(
                std::chrono::duration<double, std::milli>(paintEnd.m_when - start).count());
        };
        state.PauseTiming();
        // The view turning between the two, as it does between presses.
        RunEventLoop(100 + static_cast<int>(command.size() % 7) * 5);
        state.ResumeTiming();
        if (commandFirst) {
            timeCommand();
            RunEventLoop(50);
            timeBarePage();
        } else {
            timeBarePage();
            RunEventLoop(50);
            timeCommand();
        }
    }
    RunEventLoop(200);
    state.counters["command_ms_median"] = Median(command);
    state.counters["bare_page_ms_median"] = Median(barePage);
    state.counters["ratio"] = Median(barePage) > 0 ? Median(command) / Median(barePage) : 0;
    state.counters["loads"] = panel->Scene().m_loadSerial - loadsBefore;
    pane->PopEventHandler();
    bare->Destroy();
    frame->Destroy();
    RunEventLoop(100);
}

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    {
        view_bench::GalaxyFiles files;
        view_bench::RegisterOn25k(files, "BM_RunUpdateToFrame25k", 30, benchmark::kMillisecond,
                                  RunToFrame);
        view_bench::RegisterOn25k(files, "BM_RunSelectOneToItsEnd25k", 41, benchmark::kMillisecond,
                                  RunSelectOneToItsEnd);
        view_bench::RunRegistered(argc, argv);
    }
    return 0;
}

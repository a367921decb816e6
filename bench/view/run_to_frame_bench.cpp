// F5 on an UPDATE of all 25k stars until the view shows the change, in the
// main window under Xvfb with Mesa's software renderer: the run command (the
// statement, its result page, the invalidation) and the event loop until the
// first frame drawn from the reloaded scene has been swapped to the screen.
// Its anchor is the same UPDATE run alone on the same connection, timed in
// turn within each iteration; ratio is the whole path over the UPDATE alone.
#include <benchmark/benchmark.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/main_window_bench.h"
#include "bench/view/bench_galaxy.h"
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

// Runs the event loop until a paint that found the scene stale (so loaded
// it) has ended; false after `timeoutMs`. The check follows the paint's own
// handler, queued from a handler bound before it.
// `paintStart` is when that paint began.
bool RunUntilReloadedFrame(GfxPanel* panel, int timeoutMs, Clock::time_point& paintStart) {
    wxGUIEventLoop loop;
    bool shown = false;
    const auto onPaint = [&](wxPaintEvent& event) {
        const bool stale = panel->m_starVertices == nullptr;
        if (stale) paintStart = Clock::now();
        panel->CallAfter([&, stale] {
            if (!stale || !panel->m_starVertices || shown) return;
            shown = true;
            loop.Exit();
        });
        event.Skip();
    };
    panel->Bind(wxEVT_PAINT, onPaint);
    wxTimer timeout;
    timeout.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timeout.StartOnce(timeoutMs);
    loop.Run();
    panel->Unbind(wxEVT_PAINT, onPaint);
    return shown;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void RunToFrame(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    Orbitra* frame = window_bench::OpenMainWindow(db);
    // Mapped, laid out, the galaxy loaded and turning.
    RunEventLoop(2000);
    GfxPanel* panel = wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel);
    if (!panel->CanBeSeen() || !panel->m_starVertices) state.SkipWithError("the view is not up");
    dynamic_cast<QueryEditor*>(frame->FindWindow(ID_QUERY_EDITOR))->SetValue(kUpdate);

    std::vector<double> whole, alone, command, wait, paint;
    for (auto _ : state) {
        state.PauseTiming();
        Clock::time_point start = Clock::now();
        sqlite3_exec(db, kUpdate, nullptr, nullptr, nullptr);
        alone.push_back(Milliseconds(start));
        // The view turning as it does when the learner presses F5: at any
        // point of its frame pacing.
        RunEventLoop(200 + static_cast<int>(alone.size() % 7) * 5);
        state.ResumeTiming();

        start = Clock::now();
        wxCommandEvent run(wxEVT_MENU, ID_RUN_QUERY_MENU);
        run.SetEventObject(frame);
        frame->ProcessWindowEvent(run);
        const Clock::time_point commandEnd = Clock::now();
        Clock::time_point paintStart;
        if (!RunUntilReloadedFrame(panel, 5000, paintStart)) {
            state.SkipWithError("no frame of the new scene within 5 s");
            break;
        }
        whole.push_back(Milliseconds(start));
        // Where the time goes: the command, the wait for the paint, the paint
        // (the scene's load and one frame).
        command.push_back(std::chrono::duration<double, std::milli>(commandEnd - start).count());
        wait.push_back(std::chrono::duration<double, std::milli>(paintStart - commandEnd).count());
        paint.push_back(Milliseconds(paintStart));
    }
    state.counters["whole_ms_median"] = Median(whole);
    state.counters["update_ms_median"] = Median(alone);
    state.counters["command_ms_median"] = Median(command);
    state.counters["wait_ms_median"] = Median(wait);
    state.counters["paint_ms_median"] = Median(paint);
    state.counters["ratio"] = Median(alone) > 0 ? Median(whole) / Median(alone) : 0;
    state.counters["stars"] = panel->m_loadedStars;
    frame->Destroy();
    RunEventLoop(100);
}

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    {
        view_bench::GalaxyFiles files;
        benchmark::RegisterBenchmark("BM_RunUpdateToFrame25k",
                                     [&files](benchmark::State& state) {
                                         sqlite3* db = files.Open25k();
                                         RunToFrame(state, db);
                                         sqlite3_close(db);
                                     })
            ->Iterations(30)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}

// One frame of the galaxy view on the real canvas (under Xvfb with Mesa's
// software renderer): frame set-up, star field and planetary inset, timed to
// glFinish; budget_pct is the share of one 33 ms frame. The pairs beside it
// time the frame as it was before the star field had its display list (the
// first frame after a load still draws the scene's arrays, as every frame
// once did) and the frame from the list, one after the other in each
// iteration, so that a load on the machine falls on both.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/view/bench_galaxy.h"
#include "view/gfx_panel.h"
#include "view/view_geometry.h"

namespace {

// Lets the toolkit map and paint the window.
void Settle(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * (values.size() - 1) + 0.5)];
}

// One frame drawn and finished, in milliseconds.
double TimedFrame(GfxPanel* panel) {
    const auto start = std::chrono::steady_clock::now();
    panel->RenderFrame();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

enum class Timed { kListFrames, kPairs };

void Frame(benchmark::State& state, sqlite3* db, Timed timed) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    // The left pane's size in the main window at its start size.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
    frame->SetClientSize(500, 575);
    auto* panel = new GfxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // Loaded before the first paint; the canvas has no connection source.
    LoadScene(*panel, db);
    frame->Show();
    Settle(500);
    if (!panel->IsShownOnScreen()) state.SkipWithError("canvas not shown");

    double milliseconds = 0;
    std::vector<double> arrays, list, ratios;
    for (auto _ : state) {
        if (timed == Timed::kListFrames) {
            milliseconds += TimedFrame(panel);
            continue;
        }
        state.PauseTiming();
        InvalidateScene(*panel);
        LoadScene(*panel, db);
        state.ResumeTiming();
        arrays.push_back(TimedFrame(panel));
        state.PauseTiming();
        TimedFrame(panel);  // builds the list
        state.ResumeTiming();
        list.push_back(TimedFrame(panel));
        milliseconds += list.back();
        ratios.push_back(list.back() / arrays.back());
    }
    sqlite3_close(db);
    if (timed == Timed::kPairs) {
        state.counters["arrays_ms_median"] = Quantile(arrays, 0.5);
        state.counters["list_ms_median"] = Quantile(list, 0.5);
        // The pairs' ratios, list over arrays: median and middle half.
        state.counters["ratio_median"] = Quantile(ratios, 0.5);
        state.counters["ratio_q1"] = Quantile(ratios, 0.25);
        state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    }
    state.counters["stars"] = panel->m_loadedStars;
    state.counters["bodies"] = SystemBodyCount(*panel);
    state.counters["width"] = panel->GetSize().x;
    state.counters["height"] = panel->GetSize().y;
    state.counters["budget_pct"] =
        benchmark::Counter(milliseconds / 33.0 * 100.0, benchmark::Counter::kAvgIterations);
    frame->Destroy();
    Settle(50);
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    {
        view_bench::GalaxyFiles files;
        benchmark::RegisterBenchmark(
            "BM_Frame25k",
            [&](benchmark::State& state) { Frame(state, files.Open25k(), Timed::kListFrames); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "BM_Frame32768",
            [&](benchmark::State& state) { Frame(state, files.OpenFull(), Timed::kListFrames); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Enough pairs for a median that holds on a loaded machine.
        benchmark::RegisterBenchmark(
            "BM_FramePairs25k",
            [&](benchmark::State& state) { Frame(state, files.Open25k(), Timed::kPairs); })
            ->Iterations(41)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "BM_FramePairs32768",
            [&](benchmark::State& state) { Frame(state, files.OpenFull(), Timed::kPairs); })
            ->Iterations(41)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return 0;
}

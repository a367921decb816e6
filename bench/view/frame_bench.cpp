// One frame of the galaxy view on the real canvas (under Xvfb with Mesa's
// software renderer): frame set-up, star field and planetary inset, timed to
// glFinish; budget_pct is the share of one 33 ms frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <chrono>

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

void Frame(benchmark::State& state, sqlite3* db) {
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
    sqlite3_close(db);
    frame->Show();
    Settle(500);
    if (!panel->IsShownOnScreen()) state.SkipWithError("canvas not shown");

    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panel->RenderFrame();
        glFinish();
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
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
            "BM_Frame25k", [&](benchmark::State& state) { Frame(state, files.Open25k()); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "BM_Frame32768", [&](benchmark::State& state) { Frame(state, files.OpenFull()); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return 0;
}

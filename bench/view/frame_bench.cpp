// One frame of the galaxy view on the real canvas (under Xvfb with Mesa's
// software renderer): frame set-up, star field and planetary inset, timed to
// glFinish; budget_pct is the share of one 33 ms frame. The pairs beside it
// time the frame as it was before the star field had its display list, on a
// second canvas that draws the scene's arrays at every frame (as the first
// frame after a load still does), and the frame from the list, one after the
// other in each iteration and in turn first, so that a load on the machine
// falls on both.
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

// A canvas of the left pane's size in the main window at its start size,
// loaded before its first paint (it has no connection source).
GfxPanel* Canvas(wxFrame* frame, sqlite3* db, int x) {
    auto* panel = new GfxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    panel->SetSize(x, 0, 500, 575);
    LoadScene(panel->Scene(), db);
    return panel;
}

void Frame(benchmark::State& state, sqlite3* db, Timed timed) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
    frame->SetClientSize(timed == Timed::kPairs ? 1000 : 500, 575);
    GfxPanel* panel = Canvas(frame, db, 0);
    GfxPanel* arraysPanel = timed == Timed::kPairs ? Canvas(frame, db, 500) : nullptr;
    sqlite3_close(db);
    frame->Show();
    Settle(500);
    if (!panel->IsShownOnScreen()) state.SkipWithError("canvas not shown");

    double milliseconds = 0;
    std::vector<double> arrays, list, ratios;
    // Every frame of the second canvas takes its scene for a fresh load, so
    // it draws the arrays and never builds the list.
    const auto arraysFrame = [&] {
        ++arraysPanel->Scene().m_loadSerial;
        arrays.push_back(TimedFrame(arraysPanel));
    };
    for (auto _ : state) {
        if (timed == Timed::kListFrames) {
            milliseconds += TimedFrame(panel);
            continue;
        }
        const bool arraysFirst = list.size() % 2 == 0;
        if (arraysFirst) arraysFrame();
        list.push_back(TimedFrame(panel));
        if (!arraysFirst) arraysFrame();
        milliseconds += list.back() + arrays.back();
        ratios.push_back(list.back() / arrays.back());
    }
    if (timed == Timed::kPairs) {
        state.counters["arrays_ms_median"] = Quantile(arrays, 0.5);
        state.counters["list_ms_median"] = Quantile(list, 0.5);
        // The pairs' ratios, list over arrays: median and middle half.
        state.counters["ratio_median"] = Quantile(ratios, 0.5);
        state.counters["ratio_q1"] = Quantile(ratios, 0.25);
        state.counters["ratio_q3"] = Quantile(ratios, 0.75);
        milliseconds /= 2;
    }
    state.counters["stars"] = panel->Scene().m_loadedStars;
    state.counters["bodies"] = SystemBodyCount(panel->Scene());
    state.counters["width"] = panel->GetSize().x;
    state.counters["height"] = panel->GetSize().y;
    state.counters["budget_pct"] =
        benchmark::Counter(milliseconds / 33.0 * 100.0, benchmark::Counter::kAvgIterations);
    frame->Destroy();
    Settle(50);
}

// The frame that the learner waits for after a change, the scene's load and
// its first frame, two ways in each iteration and in turn first: the load on
// a thread of its own while the frame draws the stars it has stored (as the
// canvas does), and the load, then the frame, one after the other (as it did
// before).
void LoadAndFirstFrame(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxDefaultSize);
    frame->SetClientSize(500, 575);
    GfxPanel* panel = Canvas(frame, db, 0);
    panel->SetConnectionSource([db] { return db; });
    frame->Show();
    Settle(500);
    if (!panel->IsShownOnScreen()) state.SkipWithError("canvas not shown");

    std::vector<double> beside, after, ratios;
    const auto besideFrame = [&] {
        InvalidateScene(panel->Scene());
        beside.push_back(TimedFrame(panel));
    };
    const auto afterFrame = [&] {
        InvalidateScene(panel->Scene());
        const auto start = std::chrono::steady_clock::now();
        LoadScene(panel->Scene(), db);
        after.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count() +
            TimedFrame(panel));
    };
    for (auto _ : state) {
        if (beside.size() % 2 == 0) {
            besideFrame();
            afterFrame();
        } else {
            afterFrame();
            besideFrame();
        }
        ratios.push_back(beside.back() / after.back());
    }
    state.counters["beside_ms_median"] = Quantile(beside, 0.5);
    state.counters["after_ms_median"] = Quantile(after, 0.5);
    // The pairs' ratios, side by side over one after the other.
    state.counters["ratio_median"] = Quantile(ratios, 0.5);
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["stars"] = panel->Scene().m_loadedStars;
    frame->Destroy();
    Settle(50);
    sqlite3_close(db);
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
            ->Iterations(101)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "BM_FramePairs32768",
            [&](benchmark::State& state) { Frame(state, files.OpenFull(), Timed::kPairs); })
            ->Iterations(101)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            "BM_LoadAndFirstFramePairs25k",
            [&](benchmark::State& state) { LoadAndFirstFrame(state, files.Open25k()); })
            ->Iterations(41)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        view_bench::RunRegistered(argc, argv);
    }
    wxEntryCleanup();
    return 0;
}

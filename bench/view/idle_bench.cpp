// Idle cost of the main window on a 25k galaxy (under Xvfb with Mesa's
// software renderer, which draws in this process): the process's CPU time
// over 10 s of the real event loop, with the window visible, minimised by a
// desktop that keeps it mapped, and minimised by one that unmaps it.
// cpu_pct is CPU time over wall time (100 = one core busy); frames_per_s the
// frames the view drew meanwhile.
#include <benchmark/benchmark.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "bench/support/main_window_bench.h"
#include "bench/view/bench_galaxy.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

// Last: the X11 headers define macros (None, Bool) that clash with the rest.
#include <gdk/gdkx.h>

namespace {

using window_bench::RunEventLoop;

constexpr int kMeasureMs = 10000;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

GdkWindow* FrameWindow(Orbitra* frame) { return gtk_widget_get_window(frame->GetHandle()); }

// What a window manager that keeps minimised windows mapped reports.
void ReportIconified(Orbitra* frame, bool iconified) {
    GdkEvent* event = gdk_event_new(GDK_WINDOW_STATE);
    event->window_state.window = GDK_WINDOW(g_object_ref(FrameWindow(frame)));
    event->window_state.send_event = TRUE;
    event->window_state.changed_mask = GDK_WINDOW_STATE_ICONIFIED;
    event->window_state.new_window_state =
        iconified ? GDK_WINDOW_STATE_ICONIFIED : static_cast<GdkWindowState>(0);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// What a window manager that unmaps minimised windows does.
bool XMap(Orbitra* frame, bool mapped) {
    const std::string command = std::string("xdotool ") + (mapped ? "windowmap " : "windowunmap ") +
                                std::to_string(gdk_x11_window_get_xid(FrameWindow(frame)));
    return std::system(command.c_str()) == 0;
}

enum class State { kVisible, kMinimisedMapped, kMinimisedUnmapped };

void Idle(benchmark::State& state, sqlite3* db, State how) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    Orbitra* frame = window_bench::OpenMainWindow(db);
    // Mapped, laid out, the galaxy loaded and turning.
    RunEventLoop(2000);
    if (how == State::kMinimisedMapped) ReportIconified(frame, true);
    if (how == State::kMinimisedUnmapped && !XMap(frame, false))
        state.SkipWithError("xdotool windowunmap failed");
    RunEventLoop(500);
    if (how != State::kVisible &&
        wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel)->CanBeSeen())
        state.SkipWithError("the view still counts as seen");

    double cpu = 0;
    double wall = 0;
    long frames = 0;
    for (auto _ : state) {
        const long framesBefore =
            wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel)->FramesDrawn();
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        RunEventLoop(kMeasureMs);
        cpu += ProcessCpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames +=
            wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel)->FramesDrawn() - framesBefore;
    }
    state.counters["cpu_pct"] = cpu / wall * 100.0;
    state.counters["frames_per_s"] = frames / wall;
    // What bare_glx_bench compares with.
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpu * 1000.0 / frames : 0.0;
    const wxSize canvas = frame->FindWindow(ID_GFX_PANEL)->GetSize();
    state.counters["width"] = canvas.x;
    state.counters["height"] = canvas.y;
    state.counters["stars"] =
        wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel)->Scene().m_loadedStars;
    frame->Destroy();
    RunEventLoop(100);
}

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    {
        view_bench::GalaxyFiles files;
        for (const auto& [name, how] :
             {std::pair{"BM_IdleVisible", State::kVisible},
              std::pair{"BM_IdleMinimisedKeptMapped", State::kMinimisedMapped},
              std::pair{"BM_IdleMinimisedUnmapped", State::kMinimisedUnmapped}}) {
            const State state = how;
            view_bench::RegisterOn25k(
                files, name, 1, benchmark::kSecond,
                [state](benchmark::State& s, sqlite3* db) { Idle(s, db, state); });
        }
        view_bench::RunRegistered(argc, argv);
    }
    return 0;
}

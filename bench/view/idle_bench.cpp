// Idle cost of the main window on a 25k galaxy (under Xvfb with Mesa's
// software renderer, which draws in this process): the process's CPU time
// over 10 s of the real event loop, with the window visible, minimised by a
// desktop that keeps it mapped, and minimised by one that unmaps it.
// cpu_pct is CPU time over wall time (100 = one core busy); frames_per_s the
// frames the view drew meanwhile.
#include <benchmark/benchmark.h>
#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/view/bench_galaxy.h"
#include "ui/ids.h"
#include "ui/main_window.h"
#include "view/gfx_panel.h"

// Last: the X11 headers define macros (None, Bool) that clash with the rest.
#include <gdk/gdkx.h>

namespace {

constexpr int kMeasureMs = 10000;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

// The program's own event loop, left alone for `milliseconds`.
void RunEventLoop(int milliseconds) {
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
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
    auto* frame =
        new Orbitra(nullptr, wxID_ANY, "Orbitra", wxDefaultPosition, wxSize(800, 600),
                    kMainWindowStyle, DatabaseAccess{[db] { return db; }, [](sqlite3*) {}});
    frame->Show();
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
    state.counters["stars"] =
        wxDynamicCast(frame->FindWindow(ID_GFX_PANEL), GfxPanel)->m_loadedStars;
    frame->Destroy();
    RunEventLoop(100);
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 1;
    // What the application sets up before its window: the guide's archive
    // and its pictures.
    wxFileSystem::AddHandler(new wxZipFSHandler);
    wxInitAllImageHandlers();
    {
        view_bench::GalaxyFiles files;
        // The window reads its archive from the program's working directory.
        std::error_code ignored;
        std::filesystem::current_path(ORBITRA_RUN_DIR, ignored);
        for (const auto& [name, how] :
             {std::pair{"BM_IdleVisible", State::kVisible},
              std::pair{"BM_IdleMinimisedKeptMapped", State::kMinimisedMapped},
              std::pair{"BM_IdleMinimisedUnmapped", State::kMinimisedUnmapped}}) {
            const State state = how;
            benchmark::RegisterBenchmark(name,
                                         [&files, state](benchmark::State& s) {
                                             sqlite3* db = files.Open25k();
                                             Idle(s, db, state);
                                             sqlite3_close(db);
                                         })
                ->Iterations(1)
                ->Unit(benchmark::kSecond)
                ->UseRealTime();
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxEntryCleanup();
    return 0;
}

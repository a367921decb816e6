// What the benchmarks of the real main window share: the toolkit started as
// the application starts it, the program's own event loop run for a while,
// and the window opened on a galaxy connection that the benchmark owns.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/tracker.h>

#include <filesystem>
#include <system_error>

#include "app/allocator_setup.h"
#include "bench/support/engine_mode.h"
#include "ui/main_window.h"

namespace window_bench {

// The toolkit for the life of the object, with what the application sets up
// before its window: the allocator, the guide's archive and its pictures. The window reads
// its archive from the program's run directory, made the working directory.
class Toolkit {
  public:
    Toolkit(int& argc, char** argv) {
        SetUpAllocator();
        // As the application sets the engine up, before any connection.
        bench_engine::SetUp();
        wxApp::SetInstance(new wxApp);
        m_started = wxEntryStart(argc, argv);
        if (!m_started) return;
        wxFileSystem::AddHandler(new wxZipFSHandler);
        wxInitAllImageHandlers();
        std::error_code ignored;
        std::filesystem::current_path(ORBITRA_RUN_DIR, ignored);
    }
    ~Toolkit() {
        if (m_started) wxEntryCleanup();
    }
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    bool Started() const { return m_started; }

  private:
    bool m_started = false;
};

// Runs the benchmarks the command line asks for inside an active event loop,
// where the window's commands and paints dispatch, then `cleanUp` (which
// destroys the windows the benchmarks kept) before the loop goes.
template <typename CleanUp>
int RunBenchmarksInLoop(int& argc, char** argv, CleanUp cleanUp) {
    auto* loop = new wxEventLoop;
    {
        wxEventLoopActivator active(loop);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        cleanUp();
    }
    delete loop;
    return 0;
}

// The program's own event loop, left alone for `milliseconds`.
inline void RunEventLoop(int milliseconds) {
    wxGUIEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
}

// An owner lending a window the caller's connection, gone with the window
// (once every member of the window is gone, so no loan outlives it).
class WindowsOwner : public wxTrackerNode {
  public:
    explicit WindowsOwner(sqlite3* db)
        : owner(DatabaseConnection(db), ConnectionOwner::Closing::KeptByCaller) {}
    void OnObjectDestroy() override { delete this; }
    ConnectionOwner owner;
};

// The main window at its start size on `db`, which stays the caller's (the
// window never replaces nor closes it), shown.
inline Orbitra* OpenMainWindow(sqlite3* db) {
    auto* lender = new WindowsOwner(db);
    auto* frame = new Orbitra(nullptr, wxID_ANY, "Orbitra", wxDefaultPosition, wxSize(800, 600),
                              kMainWindowStyle, lender->owner);
    frame->AddNode(lender);
    frame->Show();
    return frame;
}

}  // namespace window_bench

// The program's resident memory over a day of runs: the main window on a 25k
// galaxy, 900 runs through the run command, each a text of its own, cycling
// six shapes a learner runs (a count, a small UPDATE, 100 rows, a new
// highlight of 500 stars, 1000 rows of five columns, a 300-row join), each
// followed by the view's reload and the window's idle time. The goal: at
// most 5 MiB more resident after run 900 than after run 20, where the caches
// of a first use have filled.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "bench/support/main_window_bench.h"
#include "bench/view/bench_galaxy.h"
#include "ui/ids.h"
#include "ui/main_window.h"

namespace {

constexpr int kRuns = 900;
constexpr int kSettledRun = 20;
constexpr int kShapes = 6;

// Run `run`'s text: its shape by `run` modulo six, its numbers by `run`, so
// no two texts are the same.
std::string RunText(int run) {
    const std::string n = std::to_string(run);
    switch (run % kShapes) {
        case 0:
            return "SELECT count(*) FROM stars WHERE starid > " + n;
        case 1:
            return "UPDATE stars SET intensity = intensity WHERE starid BETWEEN " + n + " AND " +
                   n + " + 4";
        case 2:
            return "SELECT * FROM stars WHERE starid > " + n + " LIMIT 100";
        case 3:
            return "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE "
                   "starid > " +
                   n + " LIMIT 500";
        case 4:
            return "SELECT starid, name, x, y, z FROM stars WHERE starid > " + n + " LIMIT 1000";
        default:
            return "SELECT s.name, p.name, p.radius FROM stars s JOIN planets p USING (starid) "
                   "WHERE p.planetid > " +
                   n + " LIMIT 300";
    }
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double HeapMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
}

// Dispatches until no event is pending and the idle handlers want no more.
void Settle() {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int rounds = 0; rounds < 1000; ++rounds) {
        while (loop.Pending()) loop.Dispatch();
        if (!loop.ProcessIdle()) break;
    }
}

// A working directory of its own, with the guide's archive, so that the
// history and the place the window keeps go there and not into the build.
class WorkDir {
  public:
    WorkDir() {
        char pattern[] = "/tmp/orbitra-run-memory-XXXXXX";
        if (!mkdtemp(pattern)) return;
        m_dir = pattern;
        std::error_code ignored;
        std::filesystem::create_symlink(ORBITRA_RUN_DIR "/orbitra.dat", m_dir + "/orbitra.dat",
                                        ignored);
        m_before = std::filesystem::current_path(ignored);
        std::filesystem::current_path(m_dir, ignored);
    }
    ~WorkDir() {
        std::error_code ignored;
        if (m_dir.empty()) return;
        std::filesystem::current_path(m_before, ignored);
        std::filesystem::remove_all(m_dir, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

  private:
    std::string m_dir;
    std::filesystem::path m_before;
};

void RunsOverADay(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    WorkDir work;
    Orbitra* frame = window_bench::OpenMainWindow(db);
    // Mapped, laid out, the galaxy loaded and turning.
    window_bench::RunEventLoop(1500);
    auto* editor = dynamic_cast<QueryEditor*>(frame->FindWindow(ID_QUERY_EDITOR));
    if (!editor) {
        state.SkipWithError("no query editor");
        return;
    }
    double settledResident = 0, settledHeap = 0;
    int run = 0;
    for (auto _ : state) {
        editor->SetValue(wxString::FromUTF8(RunText(run)));
        wxCommandEvent command(wxEVT_MENU, ID_RUN_QUERY_MENU);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
        // A run longer than the command's own wait goes on with the window live.
        while (frame->RunInProgress()) window_bench::RunEventLoop(5);
        // The view reloads and draws, and the window goes idle, as between
        // two runs of a learner.
        window_bench::RunEventLoop(20);
        Settle();
        if (++run == kSettledRun) {
            settledResident = ResidentMiB();
            settledHeap = HeapMiB();
        }
    }
    state.counters["resident_mib_run20"] = settledResident;
    state.counters["resident_mib_run900"] = ResidentMiB();
    state.counters["resident_growth_mib"] = ResidentMiB() - settledResident;
    state.counters["heap_growth_mib"] = HeapMiB() - settledHeap;
    state.counters["growth_kib_per_run"] =
        (ResidentMiB() - settledResident) * 1024.0 / (kRuns - kSettledRun);
    frame->Destroy();
    window_bench::RunEventLoop(100);
}

}  // namespace

int main(int argc, char** argv) {
    window_bench::Toolkit toolkit(argc, argv);
    if (!toolkit.Started()) return 1;
    {
        view_bench::GalaxyFiles files;
        view_bench::RegisterOn25k(files, "BM_RunsOverADay25k", kRuns, benchmark::kSecond,
                                  RunsOverADay);
        view_bench::RunRegistered(argc, argv);
    }
    return 0;
}

// Loading the view's scene from a fresh 25k galaxy: the four statements and
// their readers, as the first paint after an invalidation runs them;
// budget_pct is the share of one 33 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/view/bench_galaxy.h"
#include "view/galaxy_scene.h"
#include "view/view_geometry.h"

namespace {

void Load(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    GalaxyScene scene;
    double milliseconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        InvalidateScene(scene);
        LoadScene(scene, db);
        benchmark::DoNotOptimize(scene.m_starVertices.get());
        milliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    state.counters["stars"] = scene.m_loadedStars;
    state.counters["bodies"] = SystemBodyCount(scene);
    state.counters["budget_pct"] =
        benchmark::Counter(milliseconds / 33.0 * 100.0, benchmark::Counter::kAvgIterations);
    sqlite3_close(db);
}

// The engine's share: the star statement with a reader that does nothing.
// sqlite3_exec turns every REAL into text, which is most of a load.
void StarStatementOnly(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    const auto ignore = [](void*, int, char**, char**) { return 0; };
    for (auto _ : state) {
        sqlite3_exec(db,
                     "select x,y,z,class,intensity,hilight.starid*0+1 as light from stars LEFT "
                     "JOIN (select distinct starid from hilight) as hilight ON "
                     "stars.starid=hilight.starid",
                     ignore, nullptr, nullptr);
    }
    sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
    view_bench::GalaxyFiles files;
    benchmark::RegisterBenchmark("BM_LoadScene25k",
                                 [&](benchmark::State& state) { Load(state, files.Open25k()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LoadScene32768",
                                 [&](benchmark::State& state) { Load(state, files.OpenFull()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        "BM_StarStatementOnly25k",
        [&](benchmark::State& state) { StarStatementOnly(state, files.Open25k()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

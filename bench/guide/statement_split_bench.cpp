// Parting a learner's text into statements, as every check of a chapter
// judged on its way does with each kept text: a SELECT of one string of n
// semicolons after five INSERTs, up to the 4 MB the kept texts may hold;
// and the reading of 4 MB of short statements.
#include <benchmark/benchmark.h>

#include <string>

#include "guide/way_trials.h"

namespace {

void BM_SplitSemicolonString(benchmark::State& state) {
    const std::string text =
        "INSERT INTO hilight VALUES (1);INSERT INTO hilight VALUES (2);"
        "INSERT INTO hilight VALUES (3);INSERT INTO hilight VALUES (4);"
        "INSERT INTO hilight VALUES (5);SELECT '" +
        std::string(static_cast<size_t>(state.range(0)), ';') + "' AS notes;";
    for (auto _ : state) benchmark::DoNotOptimize(SplitStatements(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitSemicolonString)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(160'000)
    ->Arg(640'000)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

// The reading a way-judged chapter does of its kept texts: 4 MB of short
// INSERTs, every one parted, tokenized and read for the table it writes.
void BM_WritesOfFourMegabytes(benchmark::State& state) {
    std::string text = "DELETE FROM hilight;";
    for (int n = 1; text.size() < (4u << 20); ++n) {
        text += "INSERT INTO hilight VALUES (" + std::to_string(n) + ");";
    }
    const LastRun runs{true, false, "", text, {text}};
    for (auto _ : state) benchmark::DoNotOptimize(WritesSinceEmptied(runs, "hilight"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WritesOfFourMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

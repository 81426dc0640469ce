// Word queries over the whole database, as the search line runs them on the GUI thread.
// Run with --benchmark_repetitions=10 for the median and the worst run of each query.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "uc/UcComplete.h"
#include "uc/request.h"

namespace {

const char* const QUERIES[] = {
    "a",     "sign",  "letter a", "latin small letter a", "arrow", "smiling face", "heart",
    "digit", "greek", "A1",
};

void searchWords(benchmark::State& state)
{
    static bool isReady = (uc::completeData(), uc::ensureEmojiSearch(), true);
    (void)isReady;
    auto query = QString::fromLatin1(QUERIES[state.range(0)]);
    state.SetLabel(QUERIES[state.range(0)]);
    size_t nLines = 0;
    for (auto _ : state) {
        auto r = uc::doSearch(query);
        nLines = r.groups.empty() ? 0 : r.groups[0].lines.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = static_cast<double>(nLines);
}

BENCHMARK(searchWords)
    ->DenseRange(0, std::size(QUERIES) - 1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

} // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include "../../tests/uc/TableCopies.h"

namespace {

// Each run works on fresh copies of the tables the pass writes, so that counters start from
// the values stored in the program and the program's own tables stay untouched.
void completeData(benchmark::State& state)
{
    TableCopies copies;
    for (auto _ : state) {
        state.PauseTiming();
        copies.refill();
        state.ResumeTiming();
        copies.run(std::span(uc::cpInfo, uc::N_CPS), uc::libNodes);
        benchmark::DoNotOptimize(copies.byCode.data());
    }
}
BENCHMARK(completeData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

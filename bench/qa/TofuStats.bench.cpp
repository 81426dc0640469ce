// Tofu statistics over every record, a font lookup each. Goals: at most 1 s warm (every font
// record already loaded), and at most 500 ms for the first build, which loads the fonts. Run
// build/first alone (--benchmark_filter=build/first) for the cold figure of a fresh process.

#include <QApplication>
#include <benchmark/benchmark.h>

#include "BenchProgram.h"

#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "draw/routines.h"
#include "qa/FmTofuStats.h"
#include "uc/UcComplete.h"
#include "uc/UcFonts.h"

namespace {

void build(benchmark::State& state, int)
{
    tofu::Model model;
    for (auto _ : state)
        benchmark::DoNotOptimize(model.build(svgChecker()));
    state.counters["rows"] = static_cast<double>(model.allRows().size());
}
BENCHMARK_CAPTURE(build, first, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(build, warm, 0)->Unit(benchmark::kMillisecond);

// The whole dialog as the window opens it the first time, fonts warm
void dialog(benchmark::State& state)
{
    for (auto _ : state) {
        FmTofuStats dlg(nullptr, svgChecker());
        benchmark::DoNotOptimize(&dlg);
    }
}
BENCHMARK(dialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::Lang::NONE, [] { tempPrefix = "43"; });
}

// Popup pages of the table objects, built at each click. The line-break class ID lists the
// scripts of its characters by walking every record; CJK Unified Ideographs is the biggest
// block. Goal: at most 20 ms a page.
//   build/bench_wiki_tables --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include "BenchProgram.h"

#include <QApplication>

#include "draw/ProgramFonts.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"

namespace {

template <class T> void page(benchmark::State& state, const T& row)
{
    (void)mywiki::buildHtml(row); // warm: dictionary keys, fonts
    for (auto _ : state) {
        QString s = mywiki::buildHtml(row);
        benchmark::DoNotOptimize(s);
    }
}

void breakClassId(benchmark::State& state)
{
    page(state, uc::breakInfo[static_cast<int>(uc::BreakClass::ID)]);
}

void blockCjk(benchmark::State& state)
{
    page(state, *uc::blockOf(0x4E00));
}

} // namespace

BENCHMARK(breakClassId)->Unit(benchmark::kMillisecond);
BENCHMARK(blockCjk)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::Lang::ENGLISH);
}

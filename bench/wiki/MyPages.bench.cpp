// The character page as the showcase builds it on every change of the current cell, in the
// English language of the build tree. Goals: at most 1 ms a page warm; the Egyptian
// dictionary, built once on the first page that needs it, at most 20 ms.
//   build/bench_wiki_pages --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include "BenchProgram.h"

#include <QApplication>

#include "draw/ProgramFonts.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"

namespace {

class Checker final : public EgypChecker
{
public:
    bool hasEgypI() const override { return true; }
};

void charPage(benchmark::State& state, char32_t c)
{
    const Checker checker;
    const uc::Cp& cp = *uc::cpsByCode[c];
    (void)mywiki::buildHtml(cp, checker, mywiki::HtmlVariant::DFLT); // warm: dictionary, keys
    for (auto _ : state) {
        QString page = mywiki::buildHtml(cp, checker, mywiki::HtmlVariant::DFLT);
        benchmark::DoNotOptimize(page);
    }
}

void egypDictionary(benchmark::State& state)
{
    for (auto _ : state) {
        auto dic = mywiki::buildEgypDictionary();
        benchmark::DoNotOptimize(dic);
    }
}

} // namespace

BENCHMARK_CAPTURE(charPage, U0041, U'\u0041')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(charPage, U4E00, U'\u4E00')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(charPage, U1F600, U'\U0001F600')->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(charPage, U13000, U'\U00013000')->Unit(benchmark::kMicrosecond);
BENCHMARK(egypDictionary)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::Lang::ENGLISH);
}

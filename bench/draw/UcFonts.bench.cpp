// The font choice of every character, as the tofu statistics and a full table paint ask it:
// cold (every font loaded on the way) and warm; goal warm: 50 ms for all records, with no
// allocation on the way.

#include <benchmark/benchmark.h>

#include "AllocCount.h"
#include "ProcStatus.h"

#include <QGuiApplication>

#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "uc/UcComplete.h"
#include "uc/UcFonts.h"

namespace {

// Asks every record for its font through the given matcher and counts the records that get none.
// Cold and warm runs report this count as "null", so both can be checked for the same outcome.
int walkAll(const uc::FontMatcher& matcher)
{
    int nNull = 0;
    for (size_t i = 0; i < uc::N_CPS; ++i)
        nNull += (uc::cpInfo[i].font(matcher) == nullptr);
    return nNull;
}

void cold(benchmark::State& state, const uc::FontMatcher& matcher)
{
    long long kb = 0;
    int nNull = 0;
    for (auto _ : state) {
        // The unload and the first memory reading run with the timer stopped. The timed part is
        // then the walk alone, and that walk has to load every font it meets again.
        state.PauseTiming();
        uc::unloadFonts();
        auto before = bench::statusKb("VmRSS");
        state.ResumeTiming();
        nNull = walkAll(matcher);
        kb = bench::statusKb("VmRSS") - before;
    }
    state.counters["loaded_MB"] = double(kb) / 1024;
    state.counters["null"] = nNull;
}

void warm(benchmark::State& state, const uc::FontMatcher& matcher)
{
    // An untimed walk first loads all fonts, so the timed loop measures lookups only. "allocs" is
    // the operator new count of one walk; the goal is 0.
    walkAll(matcher);
    long long allocs = 0;
    int nNull = 0;
    for (auto _ : state) {
        auto before = bench::nAllocs();
        nNull = walkAll(matcher);
        allocs = bench::nAllocs() - before;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["null"] = nNull;
}

// Cold benchmarks run exactly one iteration each, since every iteration unloads all fonts anyway.
BENCHMARK_CAPTURE(cold, Normal, match::Normal::INST)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(warm, Normal, match::Normal::INST)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cold, NullForTofu, match::NullForTofu::INST)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(warm, NullForTofu, match::NullForTofu::INST)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform set in the environment is kept; otherwise Qt runs offscreen and needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The database is completed and the program fonts installed before any benchmark walks the
    // records.
    uc::completeData();
    tempPrefix = "37";
    useProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Fonts are unloaded here, before the application object is destroyed at the end of main.
    uc::unloadFonts();
    return 0;
}

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "uc/UcComplete.h"

namespace {

// Each run works on fresh copies of the tables the pass writes, so that counters start from
// the values stored in the program and the program's own tables stay untouched.
void completeData(benchmark::State& state)
{
    std::vector<int16_t> byCode16(0x11000);
    std::vector<const uc::Cp*> byCode(0x110000);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uc::Block> blocks(std::begin(uc::blocks), std::end(uc::blocks));
        std::vector<uc::Script> scripts(std::begin(uc::scriptInfo), std::end(uc::scriptInfo));
        std::vector<uc::Version> versions(std::begin(uc::versionInfo), std::end(uc::versionInfo));
        std::vector<uc::Category> cats(std::begin(uc::categoryInfo), std::end(uc::categoryInfo));
        std::vector<uc::BidiClass> bidis(std::begin(uc::bidiClassInfo),
                                         std::end(uc::bidiClassInfo));
        std::vector<uc::BreakInfo> breaks(std::begin(uc::breakInfo), std::end(uc::breakInfo));
        std::array<uc::PlaneInfo, 17> planes{};
        std::array<int, 4> egyp{};
        state.ResumeTiming();

        uc::detail::completeData({
            .cps = std::span(uc::cpInfo, uc::N_CPS),
            .blocks = blocks,
            .scripts = scripts,
            .versions = versions,
            .categories = cats,
            .bidiClasses = bidis,
            .breakClasses = breaks,
            .libNodes = uc::libNodes,
            .blocksByCode16 = std::span<int16_t, 0x11000>(byCode16),
            .cpsByCode = std::span<const uc::Cp*, 0x110000>(byCode),
            .planeInfo = planes,
            .egypByReliability = egyp,
        });
        benchmark::DoNotOptimize(byCode.data());
    }
}
BENCHMARK(completeData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

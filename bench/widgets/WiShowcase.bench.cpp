// The showcase panel showing a character with its description page, as the arrow keys in the
// character table do: U+0000..U+03FF and 1,000 CJK ideographs from U+4E00, warm (a first
// pass has built the system-font lists). Goal: median at most 5 ms a character; the counters
// give median and worst.
//   build/bench_widgets --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include "BenchProgram.h"

#include <QApplication>
#include <QTextBrowser>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "draw/FontMatch.h"
#include "draw/ProgramFonts.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/uc.h"
#include "widgets/WiShowcase.h"
#include "wiki/MyPages.h"

namespace {

class Checker final : public EgypChecker
{
public:
    bool hasEgypI() const override { return true; }
};

struct Panel
{
    Checker checker;
    uc::GlyphStyleSets sets;
    FontMatch fontMatch{QStringLiteral("DejaVu Serif")};
    QTextBrowser viewer;
    WiShowcase showcase;

    Panel()
    {
        showcase.resize(640, 200);
        showcase.show();
        viewer.show();
    }
};

// Made and destroyed while the application object lives: its widgets may not outlive it
std::unique_ptr<Panel> thePanel;

Panel& panel()
{
    return *thePanel;
}

void showRange(benchmark::State& state, char32_t first, char32_t count)
{
    auto& p = panel();
    for (char32_t c = first; c < first + count; ++c) // warm
        p.showcase.set(c, p.checker, &p.viewer, p.fontMatch, p.sets);
    QApplication::processEvents();

    std::vector<double> times;
    char32_t c = first;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        p.showcase.set(c, p.checker, &p.viewer, p.fontMatch, p.sets);
        auto t1 = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        if (++c == first + count)
            c = first;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["worst_ms"] = times.back() * 1e3;
}

} // namespace

BENCHMARK_CAPTURE(showRange, U0000_U03FF, U'\0', 0x400)
    ->UseManualTime()
    ->Iterations(0x400)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(showRange, CJK_1000, U'\u4E00', 1000)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(
        argc, argv, bench::Lang::ENGLISH,
        [] {
            thePanel = std::make_unique<Panel>();
            thePanel->showcase.translateMe();
        },
        [] { thePanel.reset(); });
}

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "draw/IconEngines.h"
#include "uc/UcData.h"

namespace {

using Engines = std::vector<std::unique_ptr<ie::Veng>>;

Engines allBlockEngines()
{
    Engines engines;
    for (auto& block : uc::blocks)
        engines.emplace_back(ie::newBlockEngine(block));
    return engines;
}

void paintAll(Engines& engines)
{
    for (auto& engine : engines)
        benchmark::DoNotOptimize(engine->myScaledPixmap(QSize(16, 16), QIcon::Normal, 1));
}

// The block list's first show: every engine built, every picture parsed and painted
void BM_BlockIconsFirstPaint(benchmark::State& state)
{
    unsigned parses = 0;
    for (auto _ : state) {
        auto engines = allBlockEngines();
        auto before = ie::nSvgParses();
        paintAll(engines);
        parses += ie::nSvgParses() - before;
    }
    state.counters["svgParses"] = benchmark::Counter(parses, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BlockIconsFirstPaint)->Unit(benchmark::kMillisecond);

// Scrolling the block list: the engines exist, their pictures are parsed
void BM_BlockIconsRepaint(benchmark::State& state)
{
    auto engines = allBlockEngines();
    paintAll(engines);
    auto before = ie::nSvgParses();
    for (auto _ : state)
        paintAll(engines);
    state.counters["svgParses"] = benchmark::Counter(ie::nSvgParses() - before);
}
BENCHMARK(BM_BlockIconsRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Pixmaps need a GUI application; without a display, paint offscreen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The emoji painter: the first draw (opening the archive, reading the index, loading one
// block, parsing one picture) and a draw from the cache. Goals: the index reads within
// 20 ms; a cache hit allocates nothing (the counter "allocs" of the lookups).

#include <benchmark/benchmark.h>

#include "AllocCount.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "draw/emoji.h"

namespace {

const std::u32string_view FAMILY = U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

void indexRead(benchmark::State& state)
{
    size_t n = 0;
    for (auto _ : state) {
        EmojiPainter painter;
        n = painter.tapeSize();
    }
    state.SetLabel(std::to_string(n) + " files");
}

void firstDraw(benchmark::State& state)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        EmojiPainter painter;
        QPainter p(&image);
        painter.draw(&p, image.rect(), FAMILY, 64, Qt::black);
    }
}

void cachedDraw(benchmark::State& state)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    EmojiPainter painter;
    painter.draw(&p, image.rect(), FAMILY, 64, Qt::black);
    for (auto _ : state)
        painter.draw(&p, image.rect(), FAMILY, 64, Qt::black);
}

// What a cache hit costs without the SVG rendering itself
void cachedLookup(benchmark::State& state)
{
    EmojiPainter painter;
    if (!painter.getRenderer(FAMILY).renderer || !painter.getRenderer(U'\U0001F600').renderer)
        state.SkipWithError("no emoji archive: build the target emoji_archive");
    const long long before = bench::nAllocs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(painter.getRenderer(FAMILY));
        benchmark::DoNotOptimize(painter.getRenderer(U'\U0001F600'));
    }
    state.counters["allocs"] =
        benchmark::Counter(double(bench::nAllocs() - before), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(indexRead)->Unit(benchmark::kMillisecond);
BENCHMARK(firstDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(cachedDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(cachedLookup)->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

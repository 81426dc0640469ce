// The drawing decisions over every record and the painting of one screen of table cells,
// with fonts and emoji warm. Goals: the whole tofu pass in 200 ms, one screen of 8 x 16 cells in
// 5 ms, and no allocation in drawMethod and sampleProxy but the proxy text.
//
// Allocations: `new` counts operator new (the shared counter of bench_alloc); `allocs` counts
// every malloc, where QString's buffers come from (they bypass operator new).

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <cstdlib>

#include "AllocCount.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "draw/routines.h"
#include "uc/SvgChecker.h"
#include "uc/UcComplete.h"
#include "uc/UcFonts.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> nAllocs{0}; // mallocs

void proxies(benchmark::State& state, uc::ProxyType type)
{
    long long allocs = 0, news = 0, nTexts = 0;
    for (auto _ : state) {
        auto before = nAllocs.load();
        auto newsBefore = bench::nAllocs();
        nTexts = 0;
        for (size_t i = 0; i < uc::N_CPS; ++i) {
            auto& cp = uc::cpInfo[i];
            benchmark::DoNotOptimize(
                cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY));
            auto proxy =
                cp.sampleProxy(type, uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY);
            nTexts += !proxy.text.isEmpty();
        }
        allocs = nAllocs.load() - before;
        news = bench::nAllocs() - newsBefore;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["new"] = double(news);
    state.counters["texts"] = double(nTexts);
}
BENCHMARK_CAPTURE(proxies, Table, uc::ProxyType::TABLE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(proxies, Draw, uc::ProxyType::DRAW)->Unit(benchmark::kMillisecond);

void tofuInfo(benchmark::State& state)
{
    auto& checker = svgChecker();
    int nTofu = 0;
    long long allocs = 0, news = 0;
    for (auto _ : state) {
        auto before = nAllocs.load();
        auto newsBefore = bench::nAllocs();
        nTofu = 0;
        for (size_t i = 0; i < uc::N_CPS; ++i)
            nTofu += uc::cpInfo[i].tofuInfo(checker).state == uc::TofuState::TOFU;
        allocs = nAllocs.load() - before;
        news = bench::nAllocs() - newsBefore;
    }
    state.counters["tofu"] = nTofu;
    state.counters["allocs"] = double(allocs);
    state.counters["new"] = double(news);
}
BENCHMARK(tofuInfo)->Unit(benchmark::kMillisecond);

// One screen of the character table: 8 columns, 16 rows of 36-pixel cells
void screen(benchmark::State& state, char32_t first)
{
    constexpr int COLS = 8, ROWS = 16, CELL = 36;
    QImage image(COLS * CELL, ROWS * CELL, QImage::Format_ARGB32_Premultiplied);
    long long allocs = 0, news = 0;
    auto paint = [&] {
        image.fill(Qt::white);
        QPainter p(&image);
        for (int i = 0; i < COLS * ROWS; ++i)
            if (auto cp = uc::cpsByCode[first + char32_t(i)])
                drawChar(&p, QRect((i % COLS) * CELL, (i / COLS) * CELL, CELL, CELL), Fsz::TABLE,
                         100, *cp, Qt::black, TableDraw::ALL, uc::EmojiDraw::MOSTLY_GRAPHIC,
                         uc::GlyphStyleSets::EMPTY, UseMargins::YES);
    };
    paint(); // warm: fonts loaded, emoji rendered once
    for (auto _ : state) {
        auto before = nAllocs.load();
        auto newsBefore = bench::nAllocs();
        paint();
        allocs = nAllocs.load() - before;
        news = bench::nAllocs() - newsBefore;
    }
    state.counters["allocs"] = double(allocs);
    state.counters["new"] = double(news);
}
BENCHMARK_CAPTURE(screen, Cyrillic, char32_t(0x0400))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screen, Punctuation, char32_t(0x2000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(screen, Emoji, char32_t(0x1F600))->Unit(benchmark::kMillisecond);

} // namespace

extern "C" {

void* malloc(size_t size)
{
    nAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size)
{
    nAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size)
{
    nAllocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void free(void* p)
{
    __libc_free(p);
}

} // extern "C"

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    uc::completeData();
    tempPrefix = "39";
    useProgramFonts();
    // Warm: every font of every chain loaded, the emoji index read
    for (size_t i = 0; i < uc::N_CPS; ++i)
        uc::cpInfo[i].tofuInfo(svgChecker());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    uc::unloadFonts();
    return 0;
}

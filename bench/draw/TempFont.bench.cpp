// Installing program fonts and searching the installed ones, which the program does at
// start-up and on first use of a font; goals: an install within 1 s, the search within 0.5 s.

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include "draw/FontMatch.h"
#include "draw/MemFont.h"
#include "draw/TempFont.h"

namespace {

const QString NOTO_SERIF = "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf";
const QString BABELSTONE_SYSTEM = "/usr/share/fonts/truetype/babelstone/BabelStoneHan.ttf";

// The staged copy when there is one, else the system's.
QString babelStone()
{
    const QString staged = expandTempFontName("BabelStoneHanBasic.ttf");
    return QFileInfo::exists(staged) ? staged : BABELSTONE_SYSTEM;
}

void install(benchmark::State& state, const QString& path)
{
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("font file missing: run tools/setup.sh");
        return;
    }
    tempPrefix = "42";
    for (auto _ : state) {
        const TempFont font = installTempFontFull(path, true, 0x41);
        state.PauseTiming();
        if (font.id < 0)
            state.SkipWithError("install failed");
        QFontDatabase::removeApplicationFont(font.id);
        state.ResumeTiming();
    }
    state.SetLabel(QFileInfo(path).fileName().toStdString() + ", " +
                   std::to_string(QFileInfo(path).size() >> 20) + " MB");
}

void installNotoSerif(benchmark::State& state)
{
    install(state, NOTO_SERIF);
}

void installBabelStoneHan(benchmark::State& state)
{
    install(state, babelStone());
}

// The part of an install that is ours: reading, renaming, collecting the coverage.
void patchBabelStoneHan(benchmark::State& state)
{
    const QString path = babelStone();
    for (auto _ : state) {
        MemFont font;
        font.load(path);
        font.mangle("42");
        CompressedBits bits;
        font.traverseCps([&](char32_t cp, unsigned) { bits.add(cp); });
        benchmark::DoNotOptimize(bits);
    }
}

// The first search of a run also makes Qt read the system's font list.
void fontMatch(benchmark::State& state)
{
    size_t n = 0;
    for (auto _ : state) {
        FontMatch match("Cambria");
        benchmark::DoNotOptimize(match.findPrefix());
        n = match.allFonts().size();
    }
    state.SetLabel(std::to_string(n) + " families");
}

// What the font-support dialog asks: every family that has a character. The first question
// of a run loads each family's font engine.
void allSysFonts(benchmark::State& state)
{
    FontMatch match("Cambria");
    size_t n = 0;
    for (auto _ : state)
        n = match.allSysFonts(U'\u0416', QFontDatabase::Any, ~0ull).fonts.size();
    state.SetLabel(std::to_string(n) + " families have U+0416");
}

} // namespace

BENCHMARK(fontMatch)->Name("FontMatch/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fontMatch)->Name("FontMatch/again")->Unit(benchmark::kMillisecond);
BENCHMARK(allSysFonts)->Name("allSysFonts/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(allSysFonts)->Name("allSysFonts/again")->Unit(benchmark::kMillisecond);
BENCHMARK(installNotoSerif)->Unit(benchmark::kMillisecond);
BENCHMARK(installBabelStoneHan)->Unit(benchmark::kMillisecond);
BENCHMARK(patchBabelStoneHan)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Installing program fonts and searching the installed ones, which the program does at
// start-up and on first use of a font. Goals: the 48 MB CJK font installed within 50 ms, or
// within Qt's own registration of the same bytes plus 20 ms; every program font installed and
// drawn from with at most 40 MiB more anonymous memory (RssAnon) where guards hold the files
// (reading them all costs what Qt's plain reading does); the search within 0.5 s.
//
// The "/first" benchmarks are the cold figures (first use in a fresh process, page faults
// included) only when run alone: --benchmark_filter=<name>/first

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>

#include <string>
#include <utility>

#include "ProcStatus.h"

#include "draw/FontMatch.h"
#include "draw/MemFont.h"
#include "draw/PrivateMap.h"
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

// Qt's own part of an install: registering bytes already in memory
void registerBabelStoneHanQt(benchmark::State& state)
{
    QFile file(babelStone());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("font file missing: run tools/setup.sh");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        state.PauseTiming();
        if (id < 0)
            state.SkipWithError("registration failed");
        QFontDatabase::removeApplicationFont(id);
        state.ResumeTiming();
    }
}

// The floor of any install that reads the file: one plain read
void readBabelStoneHan(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(babelStone());
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("font file missing: run tools/setup.sh");
        benchmark::DoNotOptimize(file.readAll());
    }
}

enum class Installer
{
    PROGRAM,  // installTempFontFull, as the program installs: files mapped under guards
    READING,  // the same where no guard can be had (another user's files, a low open-file
              // limit): every file read into memory
    READ_ALL, // the peer: the file read plainly and registered by Qt unpatched
};

// Opens the font's face and draws one glyph, as the first cell drawn in a font does
bool drawOneGlyph(const QString& family)
{
    QFont font(family, 20);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(font);
    // The first glyphs may be empty (.notdef aside: space, control characters)
    for (quint32 glyph = 1; raw.isValid() && glyph < 100; ++glyph)
        if (!raw.alphaMapForGlyph(glyph).isNull())
            return true;
    return false;
}

// Every staged program font installed and drawn from once, as showing every block does;
// counters: the growth of anonymous memory, and of file pages mapped.
void installEvery(benchmark::State& state, Installer how)
{
    const QDir dir(expandTempFontName(""));
    const auto names = dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        state.SkipWithError("no staged fonts: build the target fonts");
        return;
    }
    tempPrefix = "44";
    if (how == Installer::READING)
        PrivateMap::lowerGuardCap(0);
    long long anonKb = 0, fileKb = 0, bytes = 0;
    int nDrawn = 0;
    for (auto _ : state) {
        const long long anon0 = bench::statusKb("RssAnon"), file0 = bench::statusKb("RssFile");
        nDrawn = 0;
        bytes = 0;
        for (const auto& name : names) {
            const QString path = dir.absoluteFilePath(name);
            bytes += QFileInfo(path).size();
            QStringList families;
            if (how != Installer::READ_ALL) {
                families = installTempFontFull(path, false, 0xDEADBEEF).families;
            } else {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    families = QFontDatabase::applicationFontFamilies(
                        QFontDatabase::addApplicationFontFromData(file.readAll()));
            }
            nDrawn += !families.isEmpty() && drawOneGlyph(families.front());
        }
        anonKb = bench::statusKb("RssAnon") - anon0;
        fileKb = bench::statusKb("RssFile") - file0;
    }
    state.counters["anon_MiB"] = double(anonKb) / 1024;
    state.counters["file_MiB"] = double(fileKb) / 1024;
    state.counters["fonts_MB"] = double(bytes) / 1e6;
    state.counters["drawn"] = nDrawn;
    state.counters["files"] = names.size();
}

void installNotoSerif(benchmark::State& state)
{
    install(state, NOTO_SERIF);
}

void installBabelStoneHan(benchmark::State& state)
{
    install(state, babelStone());
}

// The part of an install that is ours: mapping, renaming, collecting the coverage.
void patchBabelStoneHan(benchmark::State& state)
{
    const QString path = babelStone();
    for (auto _ : state) {
        MemFont font;
        font.map(path);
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
BENCHMARK(installBabelStoneHan)
    ->Name("installBabelStoneHan/first")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(installBabelStoneHan)->Unit(benchmark::kMillisecond);
BENCHMARK(registerBabelStoneHanQt)
    ->Name("registerBabelStoneHanQt/first")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(registerBabelStoneHanQt)->Unit(benchmark::kMillisecond);
BENCHMARK(readBabelStoneHan)->Unit(benchmark::kMillisecond);
BENCHMARK(patchBabelStoneHan)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Each installs everything once; "again" follows "first" in the same process. Reading
    // comes last: it turns the guards off for the rest of the process.
    for (auto [name, how] :
         {std::pair{"program", Installer::PROGRAM}, std::pair{"readAll", Installer::READ_ALL},
          std::pair{"programReading", Installer::READING}})
        for (const char* run : {"first", "again"})
            benchmark::RegisterBenchmark(("installEvery/" + std::string(name) + "/" + run).c_str(),
                                         installEvery, how)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A paste into the search line beside the same text in a bare QLineEdit with Qt's own
// fallback, each in a fresh process of its own: cold is the first layout and paint there, warm
// the median of the next three. The pasted text is 10,000 code points drawn from all blocks
// (a random block, then a random encoded code point of it; fixed seed), or a real text of a
// dozen scripts (words of letters of their main blocks).
//   paste/all_10000:  the whole paste, the line's bound lifted. Goal: the line no slower than the
//                     bare one + 20 %, cold and warm (ratio_cold, ratio_warm).
//   paste/all_bound:  the same paste cut at the line's bound (SearchCombo::MAX_LENGTH) in both.
//   paste/real:       the real text.
//   window/...:       the paste into the main window's line, painted with the window: goal 5 s
//                     cold for the 10,000 code points (cut by the bound), 1 s for the real text.
//   window/all_split: the 10,000 code points behind as many letters 'a' as put the bound between
//                     the halves of a pair: no dearer than window/all_10000, cut between pairs.
// The search line runs as the program runs it: the face filter, the private prefix, the
// application font; the line alone also has every program font installed, as after a session
// that has shown the whole table.
//   build/bench_search_line

#include <benchmark/benchmark.h>

#include "OpenWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/FmMain.h"
#include "draw/FaceFilter.h"
#include "draw/FontMatch.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "loc/LocList.h"
#include "loc/LocManager.h"
#include "uc/UcComplete.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "widgets/SearchWidgets.h"

#include "ui_FmMain.h"

namespace {

constexpr int N_PASTED = 10'000;
constexpr unsigned SEED = 45;
constexpr int N_WARM = 3;

QString randomText()
{
    std::mt19937 random(SEED);
    std::u32string text;
    while (text.size() < size_t(N_PASTED)) {
        const auto& block = uc::blocks[random() % uc::N_BLOCKS];
        const char32_t code =
            block.startingCp + char32_t(random() % (block.endingCp - block.startingCp + 1));
        if (uc::cpsByCode[code])
            text += code;
    }
    return QString::fromStdU32String(text);
}

// Words of two to nine letters, 250 code points a script
QString realText()
{
    constexpr char32_t firstLetters[] = {U'a',      U'\u0430', U'\u03B1', U'\u0627',
                                         U'\u05D0', U'\u0915', U'\u0E01', U'\u4E00',
                                         U'\uAC00', U'\u3041', U'\u10D0', U'\u0561'};
    std::mt19937 random(SEED);
    std::u32string text;
    for (char32_t first : firstLetters) {
        for (int n = 0; n < 250;) {
            const int length = 2 + int(random() % 8);
            for (int i = 0; i < length; ++i)
                text += first + char32_t(random() % 24);
            text += U' ';
            n += length + 1;
        }
    }
    return QString::fromStdU32String(text);
}

enum class Kind
{
    BARE,
    LINE,
    WINDOW
};

enum class Text
{
    ALL,
    ALL_BOUND,
    REAL,
    ALL_SPLIT
};

// The text behind letters that put the line's bound between the halves of a pair
QString splitAtBound(const QString& text)
{
    qsizetype last = SearchCombo::MAX_LENGTH - 1;
    while (!text[last].isHighSurrogate())
        --last;
    return QString(SearchCombo::MAX_LENGTH - 1 - last, u'a') + text;
}

void startProgram()
{
    auto font = QGuiApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QGuiApplication::setFont(font);
    uc::completeData();
}

// Milliseconds from setting the text to the widget painted with it
double showOnce(QWidget& widget, const std::function<void(const QString&)>& setText,
                const QString& text)
{
    setText(QString());
    QApplication::processEvents();
    widget.repaint();
    QElapsedTimer timer;
    timer.start();
    setText(text);
    widget.repaint();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

std::vector<double> showInBare(const QString& text, int maxLength)
{
    QLineEdit edit;
    edit.setMaxLength(maxLength);
    edit.resize(600, 30);
    edit.show();
    std::vector<double> times;
    for (int i = 0; i <= N_WARM; ++i)
        times.push_back(showOnce(
            edit, [&](const QString& t) { edit.setText(t); }, text));
    return times;
}

std::vector<double> showInLine(const QString& text, int maxLength)
{
    FontMatch fontMatch(QGuiApplication::font().family());
    tempPrefix = fontMatch.findPrefix();
    useProgramFonts();
    for (auto& record : uc::fontInfo)
        record.load(uc::NO_TRIGGER);
    std::vector<double> times;
    {
        SearchCombo combo;
        combo.setFontMatch(&fontMatch);
        combo.searchEdit()->setMaxLength(maxLength);
        combo.resize(600, 30);
        combo.show();
        for (int i = 0; i <= N_WARM; ++i)
            times.push_back(showOnce(
                combo, [&](const QString& t) { combo.setEditText(t); }, text));
    }
    uc::unloadFonts();
    return times;
}

// Pasted from the clipboard into the focused line of the window
std::vector<double> showInWindow(const QString& text)
{
    std::vector<double> times;
    {
        FmMain window;
        window.installTempPrefix();
        loc::man.add(window);
        loc::allLangs.collect(QCoreApplication::applicationDirPath().toStdString());
        loc::allLangs.loadStarting("en", 0);
        window.showInfoBox = [](const InfoBox&) {};
        window.resize(1100, 700);
        window.configLoaded();
        window.show();
        auto edit = window.form().edSearch->lineEdit();
        edit->setFocus();
        QApplication::clipboard()->setText(text);
        for (int i = 0; i <= N_WARM; ++i)
            times.push_back(showOnce(
                window,
                [&](const QString& t) {
                    if (t.isEmpty())
                        edit->clear();
                    else
                        edit->paste();
                },
                text));
    }
    uc::unloadFonts();
    return times;
}

int runChild(Kind kind, Text which, int argc, char** argv)
{
    if (kind != Kind::BARE)
        facefilter::install();
    QApplication app(argc, argv);
    startProgram();
    const QString text = which == Text::REAL        ? realText()
                         : which == Text::ALL_SPLIT ? splitAtBound(randomText())
                                                    : randomText();
    const int maxLength = which == Text::ALL ? 32767 : SearchCombo::MAX_LENGTH;
    std::vector<double> times;
    switch (kind) {
    case Kind::BARE:
        times = showInBare(text, maxLength);
        break;
    case Kind::LINE:
        times = showInLine(text, maxLength);
        break;
    case Kind::WINDOW:
        times = showInWindow(text);
        break;
    }
    std::sort(times.begin() + 1, times.end());
    std::printf("%f %f\n", times[0], times[1 + N_WARM / 2]);
    return 0;
}

struct Figures
{
    double cold = 0, warm = 0;
};

Figures runInChild(Kind kind, Text which)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--child=%1").arg(int(kind)), QString("--text=%1").arg(int(which))});
    Figures r;
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fprintf(stderr, "child failed: status %d, code %d\n", int(child.exitStatus()),
                     child.exitCode());
        return r;
    }
    // The figures come last: font installation may have written to the output before
    const auto lines = child.readAllStandardOutput().trimmed().split('\n');
    std::sscanf(lines.back().constData(), "%lf %lf", &r.cold, &r.warm);
    return r;
}

void paste(benchmark::State& state, Text which)
{
    Figures bare, line;
    for (auto _ : state) {
        bare = runInChild(Kind::BARE, which);
        line = runInChild(Kind::LINE, which);
        state.SetIterationTime(line.cold / 1e3);
    }
    state.counters["bare_cold_ms"] = bare.cold;
    state.counters["bare_warm_ms"] = bare.warm;
    state.counters["line_cold_ms"] = line.cold;
    state.counters["line_warm_ms"] = line.warm;
    state.counters["ratio_cold"] = bare.cold > 0 ? line.cold / bare.cold : 0;
    state.counters["ratio_warm"] = bare.warm > 0 ? line.warm / bare.warm : 0;
}

void window(benchmark::State& state, Text which)
{
    Figures figures;
    for (auto _ : state) {
        figures = runInChild(Kind::WINDOW, which);
        state.SetIterationTime(figures.cold / 1e3);
    }
    state.counters["cold_ms"] = figures.cold;
    state.counters["warm_ms"] = figures.warm;
}

} // namespace

BENCHMARK_CAPTURE(paste, all_10000, Text::ALL)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paste, all_bound, Text::ALL_BOUND)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paste, real, Text::REAL)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window, all_10000, Text::ALL)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window, all_split, Text::ALL_SPLIT)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(window, real, Text::REAL)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    int kind = -1, which = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--child="))
            kind = std::atoi(arg.c_str() + 8);
        else if (arg.starts_with("--text="))
            which = std::atoi(arg.c_str() + 7);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind >= 0)
        return runChild(Kind(kind), Text(which), argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

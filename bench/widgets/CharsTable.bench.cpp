// One screen of the Blocks table (25 rows of 40 pixels by 8 cells) painted from the cell cache
// and after the cache was dropped, and scrolling 1,000 rows of CJK Unified Ideographs one row
// at a time with a paint each. Goals (medians): a cached screen 2 ms, a screen after a drop
// 16 ms, a scroll step 16 ms. Fonts are loaded before the benchmarks; what the very first
// paints cost, fonts loading, is printed first (goal: the first CJK Unified Ideographs screen,
// which installs the 48 MB CJK font, within 100 ms).
//
// Device pixel ratio 2: run again with QT_SCALE_FACTOR=2; the ratio is in every name.
// Medians: --benchmark_repetitions=10; the scroll benchmark reports its steps' median itself.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "draw/routines.h"
#include "uc/UcComplete.h"
#include "uc/UcFonts.h"
#include "widgets/CharsModel.h"
#include "widgets/SearchWidgets.h"

namespace {

constexpr int CELL = 40, ROWS = 25;

// The table as the main window has it, with a viewport of 25 x 8 cells
class Screen
{
public:
    QWidget owner;
    uc::GlyphStyleSets sets;
    CharsModel model{&owner, nullptr, sets};
    CharsTable* table = new CharsTable(&owner);
    QImage image;

    explicit Screen(bool isCjkCollapsed)
    {
        model.isCjkCollapsed = isCjkCollapsed;
        model.build();
        table->setModel(&model);
        table->setItemDelegate(model.delegate());
        for (auto header : {table->horizontalHeader(), table->verticalHeader()}) {
            header->setMinimumSectionSize(CELL);
            header->setDefaultSectionSize(CELL);
            header->setSectionResizeMode(QHeaderView::Fixed);
        }
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setFrameShape(QFrame::NoFrame);
        table->resize(table->verticalHeader()->sizeHint().width() + 8 * CELL,
                      table->horizontalHeader()->sizeHint().height() + ROWS * CELL);
        owner.resize(table->size());
        owner.show();
        const double ratio = table->devicePixelRatioF();
        image = QImage(table->viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
    }

    void scrollTo(char32_t code)
    {
        table->verticalScrollBar()->setValue(model.indexOf(code).row());
    }
    void scrollToRow(int row) { table->verticalScrollBar()->setValue(row); }
    int row() const { return table->verticalScrollBar()->value(); }
    void paint() { table->viewport()->render(&image); }
    void drop() { model.cache().drop(); }
};

std::unique_ptr<Screen> expanded;

struct Block
{
    const char* name;
    char32_t start;
};
constexpr Block BLOCKS[]{{"BasicLatin", 0x0000}, {"Cjk", 0x4E00}, {"Emoticons", 0x1F600}};

void screenCached(benchmark::State& state, Block block)
{
    auto& s = *expanded;
    s.scrollTo(block.start);
    s.paint();
    for (auto _ : state)
        s.paint();
}

void screenDropped(benchmark::State& state, Block block)
{
    auto& s = *expanded;
    s.scrollTo(block.start);
    for (auto _ : state) {
        s.drop();
        s.paint();
    }
}

// Steps through the first 1,000 rows of CJK Unified Ideographs; reports the median step
void scrollCjk(benchmark::State& state)
{
    auto& s = *expanded;
    const int first = s.model.indexOf(0x4E00).row();
    std::vector<double> steps;
    steps.reserve(1000);
    for (auto _ : state) {
        s.scrollToRow(first);
        s.drop();
        s.paint();
        steps.clear();
        QElapsedTimer timer;
        for (int i = 1; i <= 1000; ++i) {
            timer.start();
            s.scrollToRow(first + i);
            s.paint();
            steps.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::sort(steps.begin(), steps.end());
    state.counters["step_median_ms"] = steps[steps.size() / 2];
    state.counters["step_p95_ms"] = steps[steps.size() * 95 / 100];
    state.counters["step_max_ms"] = steps.back();
}

// The first paint of each screen ever: fonts and emoji load as they are met
void firstPaints()
{
    for (auto& block : BLOCKS) {
        QElapsedTimer timer;
        timer.start();
        expanded->scrollTo(block.start);
        expanded->paint();
        std::printf("First paint ever, %s at ratio %g: %.1f ms\n", block.name,
                    expanded->table->devicePixelRatioF(), timer.nsecsElapsed() / 1e6);
    }
    std::fflush(stdout);
}

void registerAll()
{
    const auto ratio = QString::number(expanded->table->devicePixelRatioF()).toStdString();
    for (auto& block : BLOCKS) {
        benchmark::RegisterBenchmark(
            ("screen/cached/" + std::string(block.name) + "/dpr" + ratio).c_str(), screenCached,
            block)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("screen/dropped/" + std::string(block.name) + "/dpr" + ratio).c_str(), screenDropped,
            block)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("scroll/Cjk1000/dpr" + ratio).c_str(), scrollCjk)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    uc::completeData();
    tempPrefix = "40";
    useProgramFonts();
    expanded = std::make_unique<Screen>(false);
    firstPaints();
    // Warm: the fonts of the screens measured, their emoji, and the CJK rows scrolled
    for (auto& block : BLOCKS) {
        expanded->scrollTo(block.start);
        expanded->paint();
    }
    for (int row = expanded->model.indexOf(0x4E00).row(), n = 0; n < 1000; ++n)
        expanded->scrollToRow(row + n), expanded->paint();

    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    expanded.reset();
    uc::unloadFonts();
    return 0;
}

// Enter in the search line to the result tree painted: the query, the model reset and a
// forced repaint of the tree, warm, for the ten queries of the search benchmark. Goal: the
// worst query within one frame (16 ms); the counters give median and worst.
//   build/bench_search_page --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/FmMain.h"
#include "draw/ProgramFonts.h"
#include "loc/LocList.h"
#include "uc/UcComplete.h"
#include "uc/uc.h"
#include "wiki/MyWiki.h"

#include "ui_FmMain.h"

namespace {

const char* const QUERIES[] = {
    "a",     "sign",  "letter a", "latin small letter a", "arrow", "smiling face", "heart",
    "digit", "greek", "A1",
};

FmMain& window()
{
    static FmMain* w = openMainWindow().release();
    return *w;
}

void enterToPainted(benchmark::State& state)
{
    auto& w = window();
    auto& ui = w.form();
    const auto query = QString::fromLatin1(QUERIES[state.range(0)]);
    state.SetLabel(QUERIES[state.range(0)]);
    auto run = [&] {
        ui.edSearch->setEditText(query);
        w.startSearch();
        ui.treeSearch->viewport()->repaint();
    };
    run(); // warm: icons' fonts, emoji pictures
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        run();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.counters["rows"] = w.searchResults().rowCount();
}

BENCHMARK(enterToPainted)
    ->DenseRange(0, std::size(QUERIES) - 1)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

} // namespace

int main(int argc, char** argv)
{
    return bench::runProgramBenchmarks(argc, argv, bench::Lang::ENGLISH,
                                       [] { uc::ensureEmojiSearch(); });
}

// Word queries over the whole database, as the search line runs them on the GUI thread.
// Run with --benchmark_repetitions=10 for the median and the worst run of each query.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "uc/UcComplete.h"
#include "uc/request.h"

namespace {

const char* const QUERIES[] = {
    "a",     "sign",  "letter a", "latin small letter a", "arrow", "smiling face", "heart",
    "digit", "greek", "A1",
};

void searchWords(benchmark::State& state)
{
    // The static initialiser completes the database and prepares emoji search once, on the first
    // call. Because of that, setup never falls inside the timed loop.
    static bool isReady = (uc::completeData(), uc::ensureEmojiSearch(), true);
    (void)isReady;
    auto query = QString::fromLatin1(QUERIES[state.range(0)]);
    state.SetLabel(QUERIES[state.range(0)]);
    size_t nLines = 0;
    for (auto _ : state) {
        auto r = uc::doSearch(query);
        // Only the first group's lines are counted; an empty result gives 0.
        nLines = r.groups.empty() ? 0 : r.groups[0].lines.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = static_cast<double>(nLines);
}

// The added "max" statistic reports the worst repetition next to mean and median when run with
// --benchmark_repetitions.
BENCHMARK(searchWords)
    ->DenseRange(0, std::size(QUERIES) - 1)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

// Long pasted texts of name characters: one word 16,384 times, and 30 KB of common words.
QString longText(int kind)
{
    QString r;
    if (kind == 0) {
        // 16,384 copies of "a " make 32,768 UTF-16 units.
        for (int i = 0; i < 16384; ++i)
            r += u"a ";
        return r;
    }
    static const char16_t* const COMMON[]{
        u"the",   u"of",    u"and",    u"a",     u"to",   u"in",    u"is",     u"you",   u"that",
        u"it",    u"he",    u"was",    u"for",   u"on",   u"are",   u"as",     u"with",  u"his",
        u"they",  u"at",    u"be",     u"this",  u"have", u"from",  u"or",     u"one",   u"had",
        u"by",    u"word",  u"but",    u"not",   u"what", u"all",   u"were",   u"we",    u"when",
        u"your",  u"can",   u"said",   u"there", u"use",  u"an",    u"each",   u"which", u"she",
        u"do",    u"how",   u"their",  u"if",    u"will", u"up",    u"other",  u"about", u"out",
        u"many",  u"then",  u"them",   u"these", u"so",   u"some",  u"her",    u"would", u"make",
        u"like",  u"him",   u"into",   u"time",  u"has",  u"look",  u"two",    u"more",  u"write",
        u"go",    u"see",   u"number", u"no",    u"way",  u"could", u"people", u"my",    u"than",
        u"first", u"water", u"been",   u"call",  u"who",  u"oil",   u"its",    u"now",   u"find",
        u"long",  u"down",  u"day",    u"did",   u"get",  u"come",  u"made",   u"may",   u"part",
    };
    // Words are appended until the text reaches at least 30,000 UTF-16 units. After every 17th
    // word a comma goes in: i = 16 gives 16 % 17 == 16, so ", " follows.
    for (size_t i = 0; r.size() < 30000; ++i) {
        // The index cycles through the 99 common words, repeating the list as often as needed.
        r += QStringView(COMMON[i % std::size(COMMON)]);
        r += (i % 17 == 16) ? u", " : u" ";
    }
    return r;
}

void searchLongText(benchmark::State& state)
{
    static bool isReady = (uc::completeData(), uc::ensureEmojiSearch(), true);
    (void)isReady;
    auto text = longText(static_cast<int>(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "a x16384" : "30 KB of common words");
    for (auto _ : state)
        benchmark::DoNotOptimize(uc::doSearch(text));
}

// Argument 0 selects the repeated "a", and 1 selects the common words, as longText reads them.
BENCHMARK(searchLongText)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Link parsing and article rendering, as every description page does them on the GUI thread.
// Goals: at most 2 µs per href and 1 ms per 5 KB article. The counter "allocs" is the number
// of operator new calls per parsed href: the link object alone (targets are split without
// lists). The text that a copy or web link keeps is a QString, whose buffer Qt allocates
// without operator new, so it is not counted.
//   build/bench_wiki --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AllocCount.h"
#include "uc/UcComplete.h"
#include "wiki/MyWiki.h"
#include "wiki/WikiLink.h"

namespace {

void ensureData()
{
    static bool isReady = (uc::completeData(), true);
    (void)isReady;
}

const char* const HREFS[] = {
    "pc:1F600", "pu:ZWSP",       "pt:emoji",        "ps:Latn",     "pk:0410",
    "pv:e13.1", "po:Apple2",     "pl:ZWJ",          "pca:Lu",      "pb:NSM",
    "pin:41",   "pgs:2",         "phi:7",           "gc:41",       "gi:respect",
    "pf:65/33", "srq:s=Latn",    "sre:v=e13.1|x=1", "srd:us",      "srw:he",
    "c:text",   "https://x.org", "zz:rejected",     " pt : tofu ", "pc:ALMX",
};

void parseHref(benchmark::State& state)
{
    ensureData();
    const std::string_view href = HREFS[state.range(0)];
    state.SetLabel(std::string(href));
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto before = bench::nAllocs();
        auto link = mywiki::parseLink(href);
        benchmark::DoNotOptimize(link);
        allocs = static_cast<uint64_t>(bench::nAllocs() - before);
    }
    state.counters["allocs"] = static_cast<double>(allocs);
}

void parseHrefTable(benchmark::State& state)
{
    ensureData();
    for (auto _ : state) {
        for (auto href : HREFS) {
            auto link = mywiki::parseLink(href);
            benchmark::DoNotOptimize(link);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(HREFS)));
}

// About 5 KB of markup with every construct: weights, links of many schemes (each parsed
// for its class), bullets, indents, paragraphs and templates.
std::u8string makeArticle()
{
    const std::u8string paragraph =
        u8"The '''Latin script''' ([[ps:Latn|Latn]]) is the most used [[pt:script|script]] "
        u8"of the world; its letters such as [[pc:0041]], [[pu:00E9]] and ''[[pc:0153|œ]]'' "
        u8"came from the [[ps:Grek|Greek]] alphabet through ''Etruscan''. See "
        u8"[[pk:0100|Latin Extended-A]], [[pv:1.1]], [[pl:AL]] and [[pca:Ll|small letters]].\n"
        u8"* '''bold [[pt:tofu|tofu]]''' and [[srq:s=Latn|all of them]]\n"
        u8"* {{nspk|kht}} [[https://example.org/latin|a web page]]\n"
        u8":: an indented [[gc:41|go to A]] line\n\n";
    std::u8string r;
    while (r.size() < 5000)
        r += paragraph;
    return r;
}

void renderArticle(benchmark::State& state)
{
    ensureData();
    const auto article = makeArticle();
    size_t outSize = 0;
    for (auto _ : state) {
        QString html;
        mywiki::appendNoFont(html, article, wiki::Mode::ARTICLE);
        outSize = static_cast<size_t>(html.size());
        benchmark::DoNotOptimize(html);
    }
    state.counters["bytes"] = static_cast<double>(article.size());
    state.counters["outChars"] = static_cast<double>(outSize);
}

auto maxOf = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };

} // namespace

BENCHMARK(parseHref)->DenseRange(0, std::size(HREFS) - 1)->ComputeStatistics("max", maxOf);
BENCHMARK(parseHrefTable)->ComputeStatistics("max", maxOf);
BENCHMARK(renderArticle)->Unit(benchmark::kMicrosecond)->ComputeStatistics("max", maxOf);
BENCHMARK_MAIN();

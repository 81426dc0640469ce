// Link parsing and article rendering, as every description page does them on the GUI thread.
// Goals: at most 2 µs per href and 1 ms per 5 KB article. The counter "allocs" is the number
// of heap allocations per parsed href: the link object, plus a list of pieces for "pf:",
// "srq:" and "sre:", plus the text a copy or web link keeps.
//   build/bench_wiki --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "uc/UcComplete.h"
#include "wiki/MyWiki.h"
#include "wiki/WikiLink.h"

namespace {
std::atomic<uint64_t> nAllocs{0};
} // namespace

void* operator new(size_t size)
{
    nAllocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

void ensureData()
{
    static bool isReady = (uc::completeData(), true);
    (void)isReady;
}

const char* const HREFS[] = {
    "pc:1F600",   "pu:ZWSP",       "pt:emoji",         "ps:Latn",       "pk:0410",
    "pv:e13.1",   "po:Apple2",     "pl:ZWJ",           "pca:Lu",        "pb:NSM",
    "pin:41",     "pgs:2",         "phi:7",            "gc:41",         "gi:respect",
    "pf:65/33",   "srq:s=Latn",    "sre:v=e13.1|x=1",  "srd:us",        "srw:he",
    "c:text",     "https://x.org", "zz:rejected",      " pt : tofu ",   "pc:ALMX",
};

void parseHref(benchmark::State& state)
{
    ensureData();
    const std::string_view href = HREFS[state.range(0)];
    state.SetLabel(std::string(href));
    uint64_t allocs = 0;
    for (auto _ : state) {
        const auto before = nAllocs.load(std::memory_order_relaxed);
        auto link = mywiki::parseLink(href);
        benchmark::DoNotOptimize(link);
        allocs = nAllocs.load(std::memory_order_relaxed) - before;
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

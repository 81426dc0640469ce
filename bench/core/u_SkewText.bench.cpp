/*
 * Benchmarks decoding about 1 KB of mixed-script UTF-8 with skewtext::to, and simple case folding
 * into one reused output string, reporting throughput in UTF-8 input bytes.
 */
#include "core/u_SkewText.h"

#include <benchmark/benchmark.h>

namespace {

// Mixed scripts, about 1 KB of UTF-8.
std::u8string sampleText()
{
    std::u8string one =
        u8"Grüße, ΣΟΦΙΑ σοφία, Київ, 東京, 𞤀𞤁𞤂, ABCdef 123. ";
    std::u8string r;
    // Whole copies of the sentence are appended until there are at least 1000 bytes, so the text
    // ends on a full sentence.
    while (r.size() < 1000)
        r += one;
    return r;
}

void BM_DecodeUtf8(benchmark::State& state)
{
    auto text = sampleText();
    for (auto _ : state)
        benchmark::DoNotOptimize(skewtext::to(std::u8string_view(text)));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DecodeUtf8);

void BM_SimpleCaseFold(benchmark::State& state)
{
    auto text = sampleText();
    std::u32string out;
    for (auto _ : state)
        benchmark::DoNotOptimize(skewtext::simpleCaseFold(text, out).data());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SimpleCaseFold);

} // namespace

BENCHMARK_MAIN();

#pragma once
// Allocation counting for the benchmarks whose goal is "allocates nothing": linking the
// library `bench_alloc` replaces the global operator new of the whole process.

namespace bench {

// Allocations made by the process so far
long long nAllocs();

} // namespace bench

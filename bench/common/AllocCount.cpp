/*
 * Replaces global new and delete with malloc and free, counting each new for nAllocs.
 */
#include "AllocCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> allocCount{0};

} // anonymous namespace

long long bench::nAllocs()
{
    return allocCount.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size)
{
    allocCount.fetch_add(1, std::memory_order_relaxed);
    // Asks for one byte on zero size, as malloc(0) may return null and throw.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

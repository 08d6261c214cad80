#ifndef BENCH_ALLOCATIONCOUNTER_H
#define BENCH_ALLOCATIONCOUNTER_H

// Counts the heap allocations of a benchmark program: it replaces the global allocation
// functions, so include it from exactly one source file of a program (each bench/*.cpp is
// one program).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench
{

inline std::atomic<unsigned long long> allocationCount{0};

// Sets the counter "allocs" of `state` to the allocations per iteration since `before`.
inline void reportAllocations(benchmark::State& state, unsigned long long before)
{
    const unsigned long long made = allocationCount.load() - before;
    state.counters["allocs"] = state.iterations() > 0
                                   ? static_cast<double>(made) / static_cast<double>(state.iterations())
                                   : 0.0;
}

} // namespace bench

// None of them inlined: the compiler would otherwise pair malloc() with operator delete
// and warn of a mismatch.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

__attribute__((noinline)) void* operator new[](std::size_t size)
{
    return operator new(size);
}

__attribute__((noinline)) void operator delete(void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete[](void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

#endif

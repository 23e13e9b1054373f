// Counts the heap allocations of a benchmark program, so that a benchmark can
// report how many its steady loop makes (which must be 0). Include it in the
// one source file of a benchmark program: it replaces operator new.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The replaced operator new takes its memory from malloc, so the replaced delete
// gives it back with free; GCC cannot see that pairing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace q::bench {
inline std::atomic<uint64_t> g_allocations{0};

inline uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace q::bench

void* operator new(size_t n) {
    q::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

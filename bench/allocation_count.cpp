/*
 * Routes the operator new and delete forms defined here through malloc and free, keeping shared
 * atomic totals. Both throwing and no-throw allocation end in counted, and deletion in released,
 * so the live total balances. Callers measure work by subtracting two readings, or call resetPeak
 * before it.
 */
#include "bench/allocation_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Bytes are counted as the heap hands them out, so small objects count what they cost.
void counted(void* p) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total before the addition, so the size is added again: 100 live plus a
    // 24-byte block gives 124.
    const std::size_t now =
        live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    std::size_t high = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads high, so the loop ends once another thread has stored a peak at
    // least as large.
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

void released(void* p) {
    // The size must be read before free, while the block is still valid.
    if (p) live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace bench {

long allocationCount() { return allocations.load(std::memory_order_relaxed); }
std::size_t liveBytes() { return live.load(std::memory_order_relaxed); }
std::size_t peakBytes() { return peak.load(std::memory_order_relaxed); }
void resetPeak() { peak.store(liveBytes(), std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t size) {
    // A zero-byte request must still yield a non-null pointer, which malloc(0) need not give.
    if (void* p = std::malloc(size ? size : 1)) {
        counted(p);
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { released(p); }
void operator delete(void* p, std::size_t) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete[](void* p, std::size_t) noexcept { released(p); }
// The no-throw forms too: every form that the replaced operator delete frees must be
// counted and come from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* p = std::malloc(size ? size : 1);
    if (p) counted(p);
    return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { released(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { released(p); }

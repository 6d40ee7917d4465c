/*
 * Replaces the global new and delete operators with ones that count, per thread, each allocation
 * made while an AllocationCounter is alive on that thread. All deletes go to free, which matches
 * both malloc and aligned_alloc. A counter records the thread's tally when built, and count
 * returns how far it has grown since. Nested counters share one tally, and counting stops only
 * when the last one on the thread is destroyed.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Grows only while activeCounters is above zero, so allocations outside any counter are not
// tallied.
thread_local std::size_t allocationsOnThisThread = 0;
thread_local int activeCounters = 0;

void* allocate (std::size_t size)
{
    if (activeCounters > 0)
        ++allocationsOnThisThread;
    // malloc may return null for size 0, so at least one byte is asked for and operator new gets a
    // pointer.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (activeCounters > 0)
        ++allocationsOnThisThread;
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc needs a size that is a multiple of the alignment: size 10 at alignment 64
    // rounds to 64, and size 0 takes one alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace tamberlune::testing
{

// Increments after start is read, so the counter's own construction is not counted.
AllocationCounter::AllocationCounter() : start (allocationsOnThisThread) { ++activeCounters; }
AllocationCounter::~AllocationCounter() { --activeCounters; }
std::size_t AllocationCounter::count() const { return allocationsOnThisThread - start; }

} // namespace tamberlune::testing

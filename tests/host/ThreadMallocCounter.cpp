/*
 * Replaces the C allocation entry points with wrappers that count each call and then pass the
 * request to the C library's own allocator. A ThreadMallocCounter turns counting on for the thread
 * that constructs it, and its destructor turns counting off. All state lives in shared atomics, so
 * only one counter can be active at a time. count() reads the tally whenever it is called.
 */
#include "tests/host/ThreadMallocCounter.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
// No thread-local storage here: malloc is called before it may be set up.
std::atomic<bool> counting { false };
std::atomic<pthread_t> countedThread {};
std::atomic<long> allocations { 0 };

// The relaxed flag check comes first, so a call made while no counter exists costs one load. Only
// the thread the constructor stored adds to the tally.
void note() noexcept
{
    if (counting.load (std::memory_order_relaxed) && pthread_equal (countedThread.load(), pthread_self()))
        allocations.fetch_add (1);
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        note();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        note();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        note();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        note();
        // Refuses the request before allocating unless the alignment is both a multiple of the
        // pointer size and a power of two. With 8-byte pointers, 24 passes the first test, but 24
        // & 23 is 16, so the result is EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        *result = __libc_memalign (alignment, size);
        // A null result is success only when the size is zero; any other null result is ENOMEM.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }
}

namespace tamberlune::hosttest
{
ThreadMallocCounter::ThreadMallocCounter() noexcept
{
    // The tally is zeroed and the thread is named before counting turns on, so a call can never be
    // matched against a thread left over from an earlier counter.
    allocations.store (0);
    countedThread.store (pthread_self());
    counting.store (true);
}

ThreadMallocCounter::~ThreadMallocCounter()
{
    // Only the flag is cleared; the tally keeps its value.
    counting.store (false);
}

long ThreadMallocCounter::count() const noexcept
{
    return allocations.load();
}
} // namespace tamberlune::hosttest

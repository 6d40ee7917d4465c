#pragma once
// Counts the heap allocations one thread makes while a counter lives, at the level of
// malloc itself: the test program replaces malloc and its relatives, so allocations made
// inside a loaded module (operator new, and the C library's own, such as the thread-local
// storage of a module opened with dlopen) are counted as well.

namespace tamberlune::hosttest
{
class ThreadMallocCounter
{
public:
    /** Starts counting the calling thread's allocations; one counter at a time. */
    ThreadMallocCounter() noexcept;
    ~ThreadMallocCounter();

    long count() const noexcept;

    ThreadMallocCounter (const ThreadMallocCounter&) = delete;
    ThreadMallocCounter& operator= (const ThreadMallocCounter&) = delete;
};
} // namespace tamberlune::hosttest

#pragma once

namespace tamberlune::testing
{
/** Counts heap allocations made by the current thread while an instance lives.
    The test program replaces the global allocation functions to do the counting. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    long count() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    long start;
};
} // namespace tamberlune::testing

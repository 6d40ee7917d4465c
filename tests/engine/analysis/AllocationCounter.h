#pragma once

#include <cstddef>

namespace tamberlune::testing
{

/** Counts heap allocations made on the calling thread while alive. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    std::size_t count() const;

private:
    std::size_t start;
};

} // namespace tamberlune::testing

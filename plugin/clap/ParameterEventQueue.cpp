/*
 * A fixed-size ring of parameter events that several threads may fill and one thread drains
 * without locks: a cell's sequence number tells whose turn it is, push claims its position by
 * compare-and-swap, and pop, which claims nothing, frees the cell for the writer one lap ahead.
 */
#include "plugin/clap/ParameterEventQueue.h"

namespace tamberlune::clap
{

ParameterEventQueue::ParameterEventQueue (size_t capacity)
{
    // Rounds up to a power of two, at least 2, so that position & mask wraps: 1000 gives 1024, and
    // 0 or 1 gives 2.
    size_t size = 2;

    while (size < capacity)
        size <<= 1;

    mask = size - 1;
    cells.reset (new Cell[size]);

    // Cell i starts free for the writer at position i.
    for (size_t i = 0; i < size; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
}

// Each cell carries a sequence number telling whether it is free for the
// writer at a position or filled for the reader at that position; writers
// claim positions with a compare-and-swap.
bool ParameterEventQueue::push (const Event& event) noexcept
{
    auto position = writePosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        if (difference == 0)
        {
            if (writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.event = event;
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            // The cell still holds the event from a lap before, not yet popped: the queue is full
            // and the event is dropped.
            return false;
        }
        else
        {
            position = writePosition.load (std::memory_order_relaxed);
        }
    }
}

bool ParameterEventQueue::pop (Event& event) noexcept
{
    const auto position = readPosition.load (std::memory_order_relaxed);
    auto& cell = cells[position & mask];
    const auto sequence = cell.sequence.load (std::memory_order_acquire);

    if ((std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1) < 0)
        return false;

    event = cell.event;
    readPosition.store (position + 1, std::memory_order_relaxed);
    // Adding the size frees the cell for the writer one lap later: with 1024 cells, the cell read
    // at position 5 next takes position 1029.
    cell.sequence.store (position + mask + 1, std::memory_order_release);
    return true;
}

} // namespace tamberlune::clap

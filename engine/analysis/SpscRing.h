#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace tamberlune
{

/** Single-producer / single-consumer ring without locks.

    The producer (audio thread) writes only the write index, the consumer
    (message thread) only the read index; each index is stored with release
    order after the elements it covers and loaded with acquire order by the
    other side, so neither side ever sees an index ahead of the data.

    Indices run freely and wrap with their own type; a slot is index & mask.
    At most `usableLimit` elements are held at once (the capacity, or one
    less for rings that keep a slot free).

    allocate, release and resetIndices belong to the non-audio threads and
    must not overlap a push or a drain. */
template <typename Element, typename Index>
class SpscRing
{
public:
    /** Sizes the ring to a power-of-two capacity with every element zeroed.
        Keeps the storage when the capacity is unchanged. May throw
        std::bad_alloc. */
    void allocate (std::size_t capacityPowerOfTwo, std::size_t usableLimitToUse)
    {
        storage.assign (capacityPowerOfTwo, Element {});
        mask = capacityPowerOfTwo > 0 ? capacityPowerOfTwo - 1 : 0;
        usableLimit = std::min (usableLimitToUse, capacityPowerOfTwo);
        resetIndices();
    }

    void release()
    {
        std::vector<Element>().swap (storage);
        mask = 0;
        usableLimit = 0;
        resetIndices();
    }

    void resetIndices() noexcept
    {
        writeIndex.store (0, std::memory_order_release);
        readIndex.store (0, std::memory_order_release);
    }

    //==============================================================================
    // Producer side.

    /** Writes as many of the n elements as fit and returns how many did. */
    std::size_t push (const Element* data, std::size_t n) noexcept
    {
        const Index write = writeIndex.load (std::memory_order_relaxed);
        const std::size_t count = std::min (n, freeSpace (write));
        if (count == 0)
            return 0;

        const std::size_t start = static_cast<std::size_t> (write) & mask;
        const std::size_t first = std::min (count, storage.size() - start);
        std::copy (data, data + first, storage.data() + start);
        std::copy (data + first, data + count, storage.data());
        writeIndex.store (static_cast<Index> (write + static_cast<Index> (count)), std::memory_order_release);
        return count;
    }

    /** Writes elementAt (i) for i = 0 … n − 1 while they fit; returns the count. */
    template <typename ElementAt>
    std::size_t pushGenerated (std::size_t n, ElementAt&& elementAt) noexcept
    {
        const Index write = writeIndex.load (std::memory_order_relaxed);
        const std::size_t count = std::min (n, freeSpace (write));
        Element* const data = storage.data();
        for (std::size_t i = 0; i < count; ++i)
            data[(static_cast<std::size_t> (write) + i) & mask] = elementAt (i);
        if (count > 0)
            writeIndex.store (static_cast<Index> (write + static_cast<Index> (count)), std::memory_order_release);
        return count;
    }

    //==============================================================================
    // Consumer side.

    /** Hands every element available now to consume (pointer, count), in at
        most two contiguous spans, then releases them. Returns the count. */
    template <typename ConsumeSpan>
    std::size_t drain (ConsumeSpan&& consume)
    {
        const Index read = readIndex.load (std::memory_order_relaxed);
        const Index write = writeIndex.load (std::memory_order_acquire);
        const std::size_t count = static_cast<std::size_t> (static_cast<Index> (write - read));
        if (count == 0)
            return 0;

        const std::size_t start = static_cast<std::size_t> (read) & mask;
        const std::size_t first = std::min (count, storage.size() - start);
        consume (static_cast<const Element*> (storage.data() + start), first);
        if (count > first)
            consume (static_cast<const Element*> (storage.data()), count - first);
        readIndex.store (write, std::memory_order_release);
        return count;
    }

    /** Releases everything available without looking at it. */
    void discard() noexcept
    {
        readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }

private:
    std::size_t freeSpace (Index write) const noexcept
    {
        const auto used =
            static_cast<std::size_t> (static_cast<Index> (write - readIndex.load (std::memory_order_acquire)));
        return used < usableLimit ? usableLimit - used : 0;
    }

    std::vector<Element> storage;
    std::size_t mask = 0;
    std::size_t usableLimit = 0;
    alignas (64) std::atomic<Index> writeIndex { 0 };
    alignas (64) std::atomic<Index> readIndex { 0 };
};

} // namespace tamberlune

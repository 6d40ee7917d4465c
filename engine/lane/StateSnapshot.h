// Threads: owned by one lane. reserve allocates and runs while no block is processed; capture
// and compare run on the audio thread and never allocate.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tamberlune
{
/** A byte copy of a set of trivially copyable objects, to tell later whether they still hold exactly
    what they held (bit for bit, so -0 and +0 differ). The same objects must be passed in the same
    order to capture and to compare.

    reserve allocates (call it while no audio runs); capture and compare never do: objects beyond
    the reserved size make compare answer false. */
class StateSnapshot
{
public:
    void reserve (std::size_t bytes) { storage.assign (bytes, 0); }

    void beginCapture() noexcept
    {
        used = 0;
        complete = true;
    }

    template <typename T>
    void capture (const T& object) noexcept
    {
        static_assert (std::is_trivially_copyable_v<T>);
        if (used + sizeof (T) > storage.size())
        {
            complete = false;
            return;
        }
        std::memcpy (storage.data() + used, &object, sizeof (T));
        used += sizeof (T);
    }

    void beginCompare() noexcept
    {
        compared = 0;
        same = complete;
    }

    template <typename T>
    void compare (const T& object) noexcept
    {
        static_assert (std::is_trivially_copyable_v<T>);
        if (! same || compared + sizeof (T) > used || std::memcmp (storage.data() + compared, &object, sizeof (T)) != 0)
            same = false;
        compared += sizeof (T);
    }

    /** True when every compared object matched and all captured bytes were compared. */
    bool matches() const noexcept { return same && compared == used; }

private:
    std::vector<unsigned char> storage;
    std::size_t used = 0, compared = 0;
    bool complete = false, same = false;
};
} // namespace tamberlune

#pragma once

#include <cstddef>
#include <cstdint>

namespace tamberlune
{
/** Asks the processor to bring the cache lines of `bytes` bytes from `data` on into its caches ahead
    of use, so that state that lay idle long enough to leave the nearer caches comes back in parallel
    (while other work runs) instead of one miss at a time when it is first read. Only a hint: it
    changes no result, touches no memory and cannot fault, whatever the address. Any thread. */
inline void prefetchBytes (const void* data, std::size_t bytes) noexcept
{
#if defined(__GNUC__)
    constexpr std::uintptr_t lineBytes = 64;
    const auto first = reinterpret_cast<std::uintptr_t> (data) & ~(lineBytes - 1);
    const auto end = reinterpret_cast<std::uintptr_t> (data) + bytes;
    for (auto line = first; line < end; line += lineBytes)
        __builtin_prefetch (reinterpret_cast<const void*> (line));
#else
    (void) data;
    (void) bytes;
#endif
}

template <typename T>
void prefetchObject (const T& object) noexcept
{
    prefetchBytes (&object, sizeof (T));
}

/** The first n values of a buffer. */
template <typename T>
void prefetchValues (const T* values, int n) noexcept
{
    if (n > 0)
        prefetchBytes (values, sizeof (T) * static_cast<std::size_t> (n));
}
} // namespace tamberlune

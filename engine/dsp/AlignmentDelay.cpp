/*
 * Delays a signal through a ring buffer whose indices wrap with mask. process stores each input
 * and reads the sample delay positions back, push only stores, and copyHistory returns the latest
 * samples, oldest first.
 */
#include "engine/dsp/AlignmentDelay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tamberlune
{
void AlignmentDelay::setDelay (int samples) noexcept
{
    // Out-of-range delays are clamped to 0..maxDelay.
    delay = std::clamp (samples, 0, maxDelay);
}

void AlignmentDelay::reset() noexcept
{
    ring.fill (0.0f);
    writeIndex = 0;
}

void AlignmentDelay::push (const float* in, int n) noexcept
{
    int w = writeIndex;
    for (int i = 0; i < n; ++i)
    {
        ring[static_cast<size_t> (w)] = in[i];
        w = (w + 1) & mask;
    }
    writeIndex = w;
}

void AlignmentDelay::copyHistory (float* out, int n) const noexcept
{
    n = std::clamp (n, 0, capacity);
    for (int i = 0; i < n; ++i)
        out[i] = ring[static_cast<size_t> ((writeIndex - n + i) & mask)];
}

bool AlignmentDelay::holdsOneValue() const noexcept
{
    // Bit patterns are compared, so 0.0 and -0.0 count as different values.
    std::uint32_t first, differences = 0;
    std::memcpy (&first, ring.data(), sizeof (first));
    for (const float v : ring)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        differences |= bits ^ first;
    }
    return differences == 0;
}

void AlignmentDelay::process (const float* in, float* out, int n) noexcept
{
    int w = writeIndex;
    for (int i = 0; i < n; ++i)
    {
        // The write comes before the read, so a delay of 0 returns the input sample itself.
        ring[static_cast<size_t> (w)] = in[i];
        out[i] = ring[static_cast<size_t> ((w - delay) & mask)];
        w = (w + 1) & mask;
    }
    writeIndex = w;
}
} // namespace tamberlune

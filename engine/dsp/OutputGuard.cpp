/*
 * Cleans output samples: process runs the same per-sample pass on each non-null channel, while
 * flushSubnormals works on the float's bit pattern so it finds subnormals even when comparisons
 * cannot see them.
 */
#include "engine/dsp/OutputGuard.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tamberlune
{
namespace
{
constexpr float limit = 8.5f;
constexpr float flushThreshold = 1.0e-30f;

void guardChannel (float* data, int n, bool bypassed) noexcept
{
    if (data == nullptr)
        return;
    for (int i = 0; i < n; ++i)
    {
        float v = data[i];
        if (! bypassed)
            v = std::isfinite (v) ? (v < -limit ? -limit : (v > limit ? limit : v)) : 0.0f;
        // Applies even in bypass; 1e-30 lies far above the largest subnormal (about 1.2e-38), so
        // very small normal values are flushed too.
        if (std::fabs (v) < flushThreshold)
            v = 0.0f;
        data[i] = v;
    }
}
} // namespace

void OutputGuard::flushSubnormals (float* data, int n) noexcept
{
    if (data == nullptr)
        return;
    for (int i = 0; i < n; ++i)
    {
        // Read as bits: with denormals-are-zero set, a comparison would not see them.
        std::uint32_t bits;
        std::memcpy (&bits, data + i, sizeof (bits));
        // An all-zero exponent field means zero or subnormal; keeping only the sign bit turns
        // either into a signed zero, e.g. 0x80000001 becomes 0x80000000.
        if ((bits & 0x7f800000u) == 0u)
            bits &= 0x80000000u;
        std::memcpy (data + i, &bits, sizeof (bits));
    }
}

void OutputGuard::process (float* left, float* right, int n, bool bypassed) const noexcept
{
    if (n <= 0)
        return;
    guardChannel (left, n, bypassed);
    guardChannel (right, n, bypassed);
}
} // namespace tamberlune

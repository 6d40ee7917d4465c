#include "OutputGuard.h"

#include <cmath>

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
        if (std::fabs (v) < flushThreshold)
            v = 0.0f;
        data[i] = v;
    }
}
} // namespace

void OutputGuard::process (float* left, float* right, int n, bool bypassed) const noexcept
{
    if (n <= 0)
        return;
    guardChannel (left, n, bypassed);
    guardChannel (right, n, bypassed);
}
} // namespace tamberlune

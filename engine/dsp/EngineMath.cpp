/*
 * Bounds raw parameter values, one function to 0..1 and one to a valid choice index.
 */
#include "engine/dsp/EngineMath.h"

#include <cmath>

namespace tamberlune
{
float clampUnit (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

int choiceIndexFromValue (float x, int n, int fallback) noexcept
{
    if (n <= 0)
        return 0;
    if (! std::isfinite (x))
        return fallback < n ? fallback : 0;
    if (x <= -0.5f)
        return 0;
    // For n = 4, any value of 3.5 or above gives 3, and 1.5 rounds to 2.
    if (x >= static_cast<float> (n - 1) + 0.5f)
        return n - 1;
    return static_cast<int> (std::round (x));
}
} // namespace tamberlune

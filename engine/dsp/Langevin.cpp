#include "engine/dsp/Langevin.h"

#include <cmath>

namespace tamberlune
{
float langevin (float x) noexcept
{
    const float ax = std::fabs (x);
    if (ax < 1.0f)
    {
        // x/3 - x^3/45 + 2x^5/945 - ... : the series of coth(x) - 1/x through x^13, good to
        // about 1e-7 below 1, where the closed form would lose digits to cancellation.
        const float y = x * x;
        float p = 4.0f / 18243225.0f;
        p = p * y - 1382.0f / 638512875.0f;
        p = p * y + 2.0f / 93555.0f;
        p = p * y - 1.0f / 4725.0f;
        p = p * y + 2.0f / 945.0f;
        p = p * y - 1.0f / 45.0f;
        p = p * y + 1.0f / 3.0f;
        return x * p;
    }
    if (! (ax < 20.0f))
    {
        if (std::isnan (x))
            return x;
        return x > 0.0f ? 1.0f - 1.0f / x : -1.0f - 1.0f / x;
    }
    // coth(|x|) from one exp: (1 + e) / (1 - e) with e = exp(-2|x|).
    const float e = std::exp (-2.0f * ax);
    const float magnitude = (1.0f + e) / (1.0f - e) - 1.0f / ax;
    return std::copysign (magnitude, x);
}
} // namespace tamberlune

// Pure function: any thread, no allocation.
#pragma once

#if defined(__SSE2__)
#include "engine/dsp/LangevinFraction.h"

#include <emmintrin.h>

namespace tamberlune
{
/** Four Langevin values at once (SSE2), relative error below 1e-6 like tamberlune::langevin, but
    built for a short dependency chain: below |x| = 8 the value is x P(x^2) / Q(x^2), the eleventh
    convergent of Lambert's continued fraction coth(x) - 1/x = x / (3 + x^2 / (5 + x^2 / (7 + ...)))
    (positive coefficients, so nothing cancels); from 8 on, sign(x) (1 - 1/|x|), whose error
    2 exp(-2|x|) is below 3e-7 there. Infinities give +-1, NaN gives NaN. */
inline __m128 langevinSse (__m128 x) noexcept
{
    const __m128 signMask = _mm_set1_ps (-0.0f);
    const __m128 ax = _mm_andnot_ps (signMask, x);
    const __m128 one = _mm_set1_ps (1.0f);

    const __m128 y = _mm_mul_ps (x, x);
    const __m128 y2 = _mm_mul_ps (y, y);
    const __m128 y4 = _mm_mul_ps (y2, y2);
    const auto estrin = [&] (const float (&c)[6])
    {
        const __m128 low = _mm_add_ps (_mm_set1_ps (c[0]), _mm_mul_ps (_mm_set1_ps (c[1]), y));
        const __m128 mid = _mm_add_ps (_mm_set1_ps (c[2]), _mm_mul_ps (_mm_set1_ps (c[3]), y));
        const __m128 high = _mm_add_ps (_mm_set1_ps (c[4]), _mm_mul_ps (_mm_set1_ps (c[5]), y));
        return _mm_add_ps (_mm_add_ps (low, _mm_mul_ps (mid, y2)), _mm_mul_ps (high, y4));
    };
    const __m128 p = estrin (langevinFraction::numerator);
    const __m128 q = estrin (langevinFraction::denominator);
    const __m128 near = _mm_div_ps (_mm_mul_ps (x, p), q);

    const __m128 far = _mm_or_ps (_mm_sub_ps (one, _mm_div_ps (one, ax)), _mm_and_ps (signMask, x));
    const __m128 useNear = _mm_cmplt_ps (ax, _mm_set1_ps (8.0f));
    return _mm_or_ps (_mm_and_ps (useNear, near), _mm_andnot_ps (useNear, far));
}
} // namespace tamberlune
#endif

#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

namespace tamberlune
{
/** Four Langevin values at once (SSE2), to the same accuracy as tamberlune::langevin: the series
    below |x| = 1, coth from one exp above. Both branches are evaluated and the right one picked, so
    the latency is that of the exp branch. Arguments of any size, including infinities, are safe;
    NaN gives NaN. */
inline __m128 langevinSse (__m128 x) noexcept
{
    const __m128 signMask = _mm_set1_ps (-0.0f);
    const __m128 ax = _mm_andnot_ps (signMask, x);
    const __m128 sign = _mm_and_ps (signMask, x);
    const __m128 one = _mm_set1_ps (1.0f);

    // Series of coth(x) - 1/x through x^13 (Estrin form in y = x^2).
    const __m128 y = _mm_mul_ps (x, x);
    const __m128 y2 = _mm_mul_ps (y, y);
    const __m128 y4 = _mm_mul_ps (y2, y2);
    const __m128 p01 = _mm_add_ps (_mm_set1_ps (1.0f / 3.0f), _mm_mul_ps (_mm_set1_ps (-1.0f / 45.0f), y));
    const __m128 p23 = _mm_add_ps (_mm_set1_ps (2.0f / 945.0f), _mm_mul_ps (_mm_set1_ps (-1.0f / 4725.0f), y));
    const __m128 p45 = _mm_add_ps (_mm_set1_ps (2.0f / 93555.0f), _mm_mul_ps (_mm_set1_ps (-1382.0f / 638512875.0f), y));
    const __m128 p456 = _mm_add_ps (p45, _mm_mul_ps (_mm_set1_ps (4.0f / 18243225.0f), y2));
    const __m128 poly = _mm_add_ps (_mm_add_ps (p01, _mm_mul_ps (p23, y2)), _mm_mul_ps (p456, y4));
    const __m128 series = _mm_mul_ps (x, poly);

    // e = exp(-2|x|) = 2^z, z = -2|x| log2(e), split into a rounded integer and f in [-0.5, 0.5].
    // z stops at -125 so that e stays a normal number (coth is exactly 1 in floats long before).
    __m128 z = _mm_mul_ps (ax, _mm_set1_ps (-2.8853900817779268f));
    z = _mm_max_ps (z, _mm_set1_ps (-125.0f));
    const __m128i n = _mm_cvtps_epi32 (z);
    const __m128 f = _mm_sub_ps (z, _mm_cvtepi32_ps (n));
    const __m128 f2 = _mm_mul_ps (f, f);
    const __m128 f4 = _mm_mul_ps (f2, f2);
    const __m128 q01 = _mm_add_ps (one, _mm_mul_ps (_mm_set1_ps (0.6931471805599453f), f));
    const __m128 q23 = _mm_add_ps (_mm_set1_ps (0.2402265069591007f), _mm_mul_ps (_mm_set1_ps (0.05550410866482158f), f));
    const __m128 q45 = _mm_add_ps (_mm_set1_ps (0.009618129107628477f), _mm_mul_ps (_mm_set1_ps (0.0013333558146428443f), f));
    const __m128 q456 = _mm_add_ps (q45, _mm_mul_ps (_mm_set1_ps (0.0001540353039338161f), f2));
    const __m128 twoToF = _mm_add_ps (_mm_add_ps (q01, _mm_mul_ps (q23, f2)), _mm_mul_ps (q456, f4));
    const __m128 scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (n, _mm_set1_epi32 (127)), 23));
    const __m128 e = _mm_mul_ps (twoToF, scale);

    const __m128 coth = _mm_div_ps (_mm_add_ps (one, e), _mm_sub_ps (one, e));
    const __m128 far = _mm_or_ps (_mm_sub_ps (coth, _mm_div_ps (one, ax)), sign);

    const __m128 useSeries = _mm_cmplt_ps (ax, one);
    return _mm_or_ps (_mm_and_ps (useSeries, series), _mm_andnot_ps (useSeries, far));
}
} // namespace tamberlune
#endif

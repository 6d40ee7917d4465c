#pragma once

// Vector form of one Jiles-Atherton model step for up to two channels (lanes 0 and 1), used by
// JilesAthertonShaper's block processing. Internal to the shaper.

namespace tamberlune::shaper_step
{
constexpr float tinyDenominator = 1.0e-12f; // smallest magnitude of a slope denominator
constexpr float outputLimit = 8.0f;
} // namespace tamberlune::shaper_step

#if defined(__SSE2__)
#include "LangevinSse.h"

#include <cmath>
#include <xmmintrin.h>

namespace tamberlune::shaper_step
{
/** Flushes subnormal results and inputs to zero while a block runs (restored afterwards). */
struct ScopedFlushDenormals
{
    ScopedFlushDenormals() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | 0x8040u); }
    ~ScopedFlushDenormals() { _mm_setcsr (saved); }
    unsigned saved;
};

inline __m128 select (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
}

inline __m128 isFinite (__m128 v) noexcept
{
    return _mm_cmplt_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), v), _mm_set1_ps (INFINITY));
}

// Limits to -1 ... 1 and lets NaN through, like the scalar clamp.
inline __m128 clampUnitRange (__m128 v) noexcept
{
    return _mm_min_ps (_mm_set1_ps (1.0f), _mm_max_ps (_mm_set1_ps (-1.0f), v));
}

/** Per base-rate sample constants, broadcast to all lanes. */
struct StepConstants
{
    __m128 driveGain, biasOffset, invA, alpha, k, c, oneMinusC, outputGain, grainScale;
    __m128 alphaInvA;          // alpha / a: weight of m in a Langevin argument
    __m128 passTwoIrreversible; // (1 - c) alpha / a: weight of the new mIrr in the second pass's argument
};

/** Model state of up to two channels in lanes 0 and 1 (lanes 2 and 3 idle at zero). */
struct StepState
{
    __m128 mIrr, m, hPrev;
};

inline __m128 absolute (__m128 v) noexcept
{
    return _mm_andnot_ps (_mm_set1_ps (-0.0f), v);
}

// (man - mIrr) / (direction * k - alpha * (man - mIrr)), with the denominator kept away from 0.
inline __m128 guardedSlope (__m128 man, __m128 mIrr, __m128 directedK, __m128 alpha) noexcept
{
    const __m128 numerator = _mm_sub_ps (man, mIrr);
    const __m128 d = _mm_sub_ps (directedK, _mm_mul_ps (alpha, numerator));
    // |d| raised to at least 1e-12 with d's sign (an exact +-0 has +0 here, as k > 0); NaN passes.
    const __m128 raised = _mm_max_ps (_mm_set1_ps (tinyDenominator), absolute (d));
    return _mm_div_ps (numerator, _mm_or_ps (raised, _mm_and_ps (_mm_set1_ps (-0.0f), d)));
}

/** The inputs of one irreversible-magnetisation step: the anhysteretic values at the start, middle
    and end of the field step, all at the old m. */
struct SlopeInputs
{
    __m128 mIrr, manPrev, manMid, manEnd, dH, halfDH, directedK, alpha;
};

/** The step exactly as written: every stage clamps its trial magnetisation and guards its
    denominator. */
template <bool rungeKutta>
inline __m128 irreversibleStepInOrder (const SlopeInputs& in, __m128& k1) noexcept
{
    k1 = guardedSlope (in.manPrev, in.mIrr, in.directedK, in.alpha);
    const __m128 k2 = guardedSlope (in.manMid, clampUnitRange (_mm_add_ps (in.mIrr, _mm_mul_ps (in.halfDH, k1))), in.directedK, in.alpha);
    if constexpr (rungeKutta)
    {
        const __m128 k3 = guardedSlope (in.manMid, clampUnitRange (_mm_add_ps (in.mIrr, _mm_mul_ps (in.halfDH, k2))), in.directedK, in.alpha);
        const __m128 k4 = guardedSlope (in.manEnd, clampUnitRange (_mm_add_ps (in.mIrr, _mm_mul_ps (in.dH, k3))), in.directedK, in.alpha);
        const __m128 two = _mm_set1_ps (2.0f);
        const __m128 sum = _mm_add_ps (_mm_add_ps (_mm_add_ps (k1, _mm_mul_ps (two, k2)), _mm_mul_ps (two, k3)), k4);
        return clampUnitRange (_mm_add_ps (in.mIrr, _mm_mul_ps (_mm_div_ps (in.dH, _mm_set1_ps (6.0f)), sum)));
    }
    else
    {
        return clampUnitRange (_mm_add_ps (in.mIrr, _mm_mul_ps (in.dH, k2)));
    }
}

/** The same step with a short dependency chain. A stage's numerator N' = man' - mIrr - c k follows
    from the previous one through a Moebius map, N' = (q - p N) / (dk - alpha N) with
    p = alpha (man' - mIrr) + c and q = (man' - mIrr) dk, so the later numerators are computed from
    the first one through the composed maps, side by side instead of one after another. This equals
    the stepwise form as long as no trial magnetisation leaves -1 ... 1 and no denominator needs its
    guard; when one does (hard saturation), the step is taken again in order. */
template <bool rungeKutta>
inline __m128 irreversibleStep (const SlopeInputs& in, __m128& k1) noexcept
{
    const __m128 alpha = in.alpha, dk = in.directedK;
    const __m128 n1 = _mm_sub_ps (in.manPrev, in.mIrr);
    const __m128 aMid = _mm_sub_ps (in.manMid, in.mIrr);
    const __m128 d1 = _mm_sub_ps (dk, _mm_mul_ps (alpha, n1));
    k1 = _mm_div_ps (n1, d1);
    const __m128 n2 = _mm_sub_ps (aMid, _mm_mul_ps (in.halfDH, k1));
    const __m128 d2 = _mm_sub_ps (dk, _mm_mul_ps (alpha, n2));
    const __m128 k2 = _mm_div_ps (n2, d2);
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 tiny = _mm_set1_ps (tinyDenominator);
    __m128 outOfLine = _mm_or_ps (_mm_cmpgt_ps (absolute (_mm_add_ps (in.mIrr, _mm_mul_ps (in.halfDH, k1))), one),
                                  _mm_or_ps (_mm_cmplt_ps (absolute (d1), tiny), _mm_cmplt_ps (absolute (d2), tiny)));
    __m128 result;
    if constexpr (rungeKutta)
    {
        // Map of the middle stages: [[-p, q], [-alpha, dk]], applied twice to reach N3.
        const __m128 p = _mm_add_ps (_mm_mul_ps (alpha, aMid), in.halfDH);
        const __m128 q = _mm_mul_ps (aMid, dk);
        const __m128 dkMinusP = _mm_sub_ps (dk, p);
        const __m128 sq11 = _mm_sub_ps (_mm_mul_ps (p, p), _mm_mul_ps (alpha, q)); // M^2 = [[sq11, q (dk - p)], [-alpha (dk - p), dk^2 - alpha q]]
        const __m128 sq12 = _mm_mul_ps (q, dkMinusP);
        const __m128 sq21 = _mm_sub_ps (_mm_setzero_ps(), _mm_mul_ps (alpha, dkMinusP));
        const __m128 sq22 = _mm_sub_ps (_mm_mul_ps (dk, dk), _mm_mul_ps (alpha, q));
        const __m128 n3 = _mm_div_ps (_mm_add_ps (_mm_mul_ps (sq11, n1), sq12), _mm_add_ps (_mm_mul_ps (sq21, n1), sq22));
        // Last stage map [[-pEnd, qEnd], [-alpha, dk]] after M^2.
        const __m128 aEnd = _mm_sub_ps (in.manEnd, in.mIrr);
        const __m128 pEnd = _mm_add_ps (_mm_mul_ps (alpha, aEnd), in.dH);
        const __m128 qEnd = _mm_mul_ps (aEnd, dk);
        const __m128 negPEnd = _mm_sub_ps (_mm_setzero_ps(), pEnd);
        const __m128 f11 = _mm_add_ps (_mm_mul_ps (negPEnd, sq11), _mm_mul_ps (qEnd, sq21));
        const __m128 f12 = _mm_add_ps (_mm_mul_ps (negPEnd, sq12), _mm_mul_ps (qEnd, sq22));
        const __m128 f21 = _mm_sub_ps (_mm_mul_ps (dk, sq21), _mm_mul_ps (alpha, sq11));
        const __m128 f22 = _mm_sub_ps (_mm_mul_ps (dk, sq22), _mm_mul_ps (alpha, sq12));
        // k4 = N4 / (dk - alpha N4) with N4 = F / G is F / (dk G - alpha F): one division after N1.
        const __m128 f = _mm_add_ps (_mm_mul_ps (f11, n1), f12);
        const __m128 g = _mm_add_ps (_mm_mul_ps (f21, n1), f22);
        const __m128 lastDenominator = _mm_sub_ps (_mm_mul_ps (dk, g), _mm_mul_ps (alpha, f));
        const __m128 d3 = _mm_sub_ps (dk, _mm_mul_ps (alpha, n3));
        const __m128 d4 = _mm_div_ps (lastDenominator, g);
        const __m128 k3 = _mm_div_ps (n3, d3);
        outOfLine = _mm_or_ps (outOfLine, _mm_or_ps (_mm_cmpgt_ps (absolute (_mm_add_ps (in.mIrr, _mm_mul_ps (in.halfDH, k2))), one),
                                                     _mm_cmpgt_ps (absolute (_mm_add_ps (in.mIrr, _mm_mul_ps (in.dH, k3))), one)));
        outOfLine = _mm_or_ps (outOfLine, _mm_or_ps (_mm_cmplt_ps (absolute (d3), tiny), _mm_cmplt_ps (absolute (d4), tiny)));
        // mIrr + dH/6 (k1 + 2 k2 + 2 k3 + k4), with everything but the k4 term summed first.
        const __m128 sixth = _mm_div_ps (in.dH, _mm_set1_ps (6.0f));
        const __m128 partial = _mm_add_ps (in.mIrr, _mm_mul_ps (sixth, _mm_add_ps (k1, _mm_mul_ps (_mm_set1_ps (2.0f), _mm_add_ps (k2, k3)))));
        result = _mm_add_ps (partial, _mm_div_ps (_mm_mul_ps (sixth, f), lastDenominator));
    }
    else
    {
        result = _mm_add_ps (in.mIrr, _mm_mul_ps (in.dH, k2));
    }
    if (_mm_movemask_ps (outOfLine) != 0)
        return irreversibleStepInOrder<rungeKutta> (in, k1);
    // The final clamp only acts in saturation; testing for it keeps it off the dependency chain.
    if (_mm_movemask_ps (_mm_cmpgt_ps (absolute (result), one)) != 0)
        result = clampUnitRange (result);
    return result;
}

/** One oversampled step of both channels. Returns the model output (m + H) * gain and the grain
    activity. The slopes of the integrator all evaluate the anhysteretic curve at the old m, so their
    Langevin values do not depend on each other and are computed together up front; the first
    slope is also the one the grain activity needs. */
template <bool rungeKutta>
inline __m128 modelStep (__m128 x, StepState& s, const StepConstants& k, __m128& activity) noexcept
{
    const __m128 h = _mm_add_ps (_mm_mul_ps (k.driveGain, x), k.biasOffset);
    const __m128 dH = _mm_sub_ps (h, s.hPrev);
    const __m128 rising = _mm_cmpge_ps (dH, _mm_setzero_ps());
    const __m128 directedK = select (rising, k.k, _mm_sub_ps (_mm_setzero_ps(), k.k));
    const __m128 halfDH = _mm_mul_ps (dH, _mm_set1_ps (0.5f));

    // Langevin arguments (alpha m + H) / a at the old m.
    const __m128 mPart = _mm_mul_ps (k.alphaInvA, s.m);
    const __m128 argPrev = _mm_add_ps (mPart, _mm_mul_ps (s.hPrev, k.invA));
    const __m128 argMid = _mm_add_ps (mPart, _mm_mul_ps (_mm_add_ps (s.hPrev, halfDH), k.invA));
    const __m128 hScaled = _mm_mul_ps (h, k.invA);
    const __m128 argPass = _mm_add_ps (mPart, hScaled);

    const __m128 prevMid = langevinSse (_mm_movelh_ps (argPrev, argMid));
    SlopeInputs in { s.mIrr, prevMid, _mm_movehl_ps (prevMid, prevMid), _mm_setzero_ps(), dH, halfDH, directedK, k.alpha };
    __m128 passOne;
    if constexpr (rungeKutta)
    {
        const __m128 argEnd = _mm_add_ps (mPart, _mm_mul_ps (_mm_add_ps (s.hPrev, dH), k.invA));
        const __m128 endPass = langevinSse (_mm_movelh_ps (argEnd, argPass));
        in.manEnd = endPass;
        passOne = _mm_movehl_ps (endPass, endPass);
    }
    else
    {
        passOne = langevinSse (argPass);
    }

    __m128 k1;
    const __m128 mIrrNew = irreversibleStep<rungeKutta> (in, k1);

    // Two fixed-point passes for the total magnetisation, the first from the old m:
    // m' = c L((alpha m' + H) / a) + (1 - c) mIrr'.
    const __m128 irreversiblePart = _mm_mul_ps (k.oneMinusC, mIrrNew);
    const __m128 passTwoBase = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (k.alphaInvA, k.c), passOne), hScaled);
    const __m128 passTwo = langevinSse (_mm_add_ps (passTwoBase, _mm_mul_ps (k.passTwoIrreversible, mIrrNew)));
    const __m128 m2 = _mm_add_ps (_mm_mul_ps (k.c, passTwo), irreversiblePart);

    const __m128 rawActivity = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (0.5f), absolute (dH)), _mm_mul_ps (_mm_set1_ps (0.05f), absolute (k1)));
    activity = _mm_min_ps (_mm_max_ps (rawActivity, _mm_setzero_ps()), _mm_set1_ps (1.0f));

    // Only a non-finite input makes the new state non-finite; the old state is kept then.
    if (_mm_movemask_ps (_mm_andnot_ps (_mm_and_ps (isFinite (mIrrNew), isFinite (m2)), _mm_castsi128_ps (_mm_set1_epi32 (-1)))) != 0)
    {
        s.mIrr = select (isFinite (mIrrNew), mIrrNew, s.mIrr);
        s.m = select (isFinite (m2), m2, s.m);
    }
    else
    {
        s.mIrr = mIrrNew;
        s.m = m2;
    }
    s.hPrev = h;
    return _mm_mul_ps (_mm_add_ps (m2, h), k.outputGain);
}

// Limits to -8 ... 8; non-finite values pass unchanged.
inline __m128 limitOutput (__m128 v) noexcept
{
    const __m128 limited = _mm_min_ps (_mm_set1_ps (outputLimit), _mm_max_ps (_mm_set1_ps (-outputLimit), v));
    return select (isFinite (v), limited, v);
}
} // namespace tamberlune::shaper_step
#endif

#include "JilesAthertonShaper.h"

#include "Langevin.h"
#include "LangevinSse.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace tamberlune
{
namespace
{
constexpr float memoryScale = 0.84999996f; // one step below the single nearest to 0.85
constexpr float grainLevel = 0.035f;
constexpr float outputLimit = 8.0f;
constexpr float tinyDenominator = 1.0e-12f;

float clamp01 (float v) noexcept
{
    return v < 0.0f ? 0.0f : std::min (1.0f, v);
}

float clampM (float v) noexcept
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

float guardDenominator (float d) noexcept
{
    if (d == 0.0f)
        return tinyDenominator;
    if (std::fabs (d) < tinyDenominator)
        return std::copysign (tinyDenominator, d);
    return d;
}

#if defined(__SSE2__)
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
#endif
} // namespace

void JilesAthertonShaper::prepare (float newSampleRate, int /*maxBlockSize*/) noexcept
{
    sampleRate = newSampleRate;
    for (int i = 0; i < numSmoothers; ++i)
        smoothers[static_cast<std::size_t> (i)].configure (sampleRate, i == driveSmoother ? 0.03f : 0.05f);
    reset();
}

void JilesAthertonShaper::reset() noexcept
{
    for (auto& smoother : smoothers)
        smoother.reset();
    left = ChannelState {};
    right = ChannelState {};
    reseedPending = true;
    coefficientsValid = false;
}

void JilesAthertonShaper::setParameters (std::uint32_t seed, int newQuality, float driveDb, float bias, float hysteresis,
                                         float saturation, float memory, float coupling, float barkhausen) noexcept
{
    quality = newQuality;
    if (reseedPending || seed != lastSeed)
    {
        lastSeed = seed;
        reseedPending = false;
        const std::uint32_t s = seed != 0u ? seed : 0x6D2B79F5u;
        noiseLeft.seed (s ^ 0xA341316Cu);
        noiseRight.seed (s ^ 0xC8013EA4u);
    }
    smoothers[driveSmoother].setTarget (std::clamp (driveDb, -24.0f, 24.0f));
    smoothers[biasSmoother].setTarget (std::clamp (bias, -1.0f, 1.0f));
    smoothers[hysteresisSmoother].setTarget (std::clamp (hysteresis, 0.0f, 1.0f));
    smoothers[saturationSmoother].setTarget (std::clamp (saturation, 0.0f, 1.0f));
    smoothers[memorySmoother].setTarget (std::clamp (memory, 0.0f, 1.0f));
    smoothers[couplingSmoother].setTarget (std::clamp (coupling, 0.0f, 1.0f));
    smoothers[barkhausenSmoother].setTarget (std::clamp (barkhausen, 0.0f, 1.0f));
}

int JilesAthertonShaper::factorForQuality (int q) noexcept
{
    switch (q)
    {
        case 0: return 1;
        case 2: return 4;
        case 3: return 8;
        default: return 2;
    }
}

void JilesAthertonShaper::stepSmoothers() noexcept
{
    for (auto& smoother : smoothers)
        smoother.step();
}

void JilesAthertonShaper::advanceIdle (int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        stepSmoothers();
        updateCoefficients();
    }
}

void JilesAthertonShaper::updateCoefficients() noexcept
{
    std::array<float, numSmoothers> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = smoothers[i].getCurrent();
    if (coefficientsValid && inputs == coefficientInputs)
        return;
    coefficientInputs = inputs;
    coefficientsValid = true;

    a = 0.3f + 1.2f * inputs[saturationSmoother];

    const float t = 2.0f * (clamp01 (inputs[hysteresisSmoother]) - 0.5f);
    const float signT = t >= 0.0f ? 1.0f : -1.0f;
    k = 0.1f + 0.7f * (0.5f + 0.5f * signT * std::pow (std::fabs (t), 2.5f));

    c = 0.05f + memoryScale * std::pow (clamp01 (inputs[memorySmoother]), 1.5f);

    const float threeA = 3.0f * a;
    const float coupling = clamp01 (inputs[couplingSmoother]);
    alpha = std::min (0.98f / std::max (1.0e-12f, 1.0f / threeA), 0.9f * (coupling * coupling));

    float d = inputs[driveSmoother];
    if (d > 0.0f)
        d = 24.0f * std::pow (d / 24.0f, 1.5f); // boosts follow a softer curve; cuts stay as they are
    driveGain = std::exp (d / 20.0f * 2.3025851f);

    biasOffset = 0.25f * inputs[biasSmoother];

    // Inverse small-signal slope of m + H on the anhysteretic curve: quiet signals pass at about unity.
    outputGain = 1.0f / std::max (1.0e-12f, ((1.0f - alpha) / threeA + 1.0f) / std::max (1.0e-12f, 1.0f - alpha / threeA));

    const float grain = inputs[barkhausenSmoother];
    const float g = grain < 0.0f ? 0.0f : std::min (1.0f, grain);
    grainScale = std::pow (g, 2.5f) * grainLevel;
}

float JilesAthertonShaper::irreversibleSlope (float h, float mIrr, float m, float direction) const noexcept
{
    const float man = langevin ((alpha * m + h) / a);
    const float denominator = guardDenominator (direction * k - alpha * (man - mIrr));
    return (man - mIrr) / denominator;
}

float JilesAthertonShaper::processSample (float x, float& mIrr, float& m, float& hPrev) const noexcept
{
    const float h = driveGain * x + biasOffset;
    const float dH = h - hPrev;
    const float direction = dH >= 0.0f ? 1.0f : -1.0f;
    const auto slopeAt = [&] (float field, float mi) { return irreversibleSlope (field, mi, m, direction); };

    float mIrrNew;
    const float k1 = slopeAt (hPrev, mIrr);
    const float k2 = slopeAt (hPrev + dH / 2.0f, clampM (mIrr + dH / 2.0f * k1));
    if (quality >= 2)
    {
        const float k3 = slopeAt (hPrev + dH / 2.0f, clampM (mIrr + dH / 2.0f * k2));
        const float k4 = slopeAt (hPrev + dH, clampM (mIrr + dH * k3));
        mIrrNew = clampM (mIrr + dH / 6.0f * (k1 + 2.0f * k2 + 2.0f * k3 + k4));
    }
    else
    {
        mIrrNew = clampM (mIrr + dH * k2);
    }

    float mNew = m;
    for (int pass = 0; pass < 2; ++pass)
        mNew = c * langevin ((alpha * mNew + h) / a) + (1.0f - c) * mIrrNew;

    if (std::isfinite (mIrrNew))
        mIrr = mIrrNew;
    if (std::isfinite (mNew))
        m = mNew;
    hPrev = h;
    return (mNew + h) * outputGain;
}

template <int numChannels>
void JilesAthertonShaper::processBlock (const float* upL, const float* upR, int n, float* outL, float* outR) noexcept
{
    if (n <= 0)
        return;
    const int factor = factorForQuality (quality);
    const bool rungeKutta = quality >= 2;

#if defined(__SSE2__)
    const ScopedFlushDenormals noDenormals;
    StepState state {
        _mm_setr_ps (left.mIrr, numChannels == 2 ? right.mIrr : 0.0f, 0.0f, 0.0f),
        _mm_setr_ps (left.m, numChannels == 2 ? right.m : 0.0f, 0.0f, 0.0f),
        _mm_setr_ps (left.hPrev, numChannels == 2 ? right.hPrev : 0.0f, 0.0f, 0.0f),
    };

    for (int i = 0; i < n; ++i)
    {
        stepSmoothers();
        updateCoefficients();
        const bool grainOn = smoothers[barkhausenSmoother].getCurrent() != 0.0f;
        const float invA = 1.0f / a;
        const StepConstants constants {
            _mm_set1_ps (driveGain), _mm_set1_ps (biasOffset), _mm_set1_ps (invA), _mm_set1_ps (alpha),
            _mm_set1_ps (k), _mm_set1_ps (c), _mm_set1_ps (1.0f - c), _mm_set1_ps (outputGain), _mm_set1_ps (grainScale),
            _mm_set1_ps (alpha * invA), _mm_set1_ps ((1.0f - c) * alpha * invA),
        };

        for (int j = 0; j < factor; ++j)
        {
            const int p = i * factor + j;
            const __m128 x = numChannels == 2 ? _mm_unpacklo_ps (_mm_load_ss (upL + p), _mm_load_ss (upR + p)) : _mm_load_ss (upL + p);
            __m128 activity;
            const __m128 y = rungeKutta ? modelStep<true> (x, state, constants, activity)
                                        : modelStep<false> (x, state, constants, activity);
            __m128 noise = _mm_setzero_ps();
            if (grainOn)
            {
                const float uL = noiseLeft.nextUniform();
                const float uR = numChannels == 2 ? noiseRight.nextUniform() : 0.0f;
                const __m128 centred = _mm_sub_ps (_mm_mul_ps (_mm_set1_ps (2.0f), _mm_setr_ps (uL, uR, 0.0f, 0.0f)), _mm_set1_ps (1.0f));
                noise = _mm_mul_ps (_mm_mul_ps (constants.grainScale, centred), activity);
            }
            const __m128 out = limitOutput (_mm_add_ps (y, noise));
            _mm_store_ss (outL + p, out);
            if (numChannels == 2)
                _mm_store_ss (outR + p, _mm_shuffle_ps (out, out, _MM_SHUFFLE (1, 1, 1, 1)));
        }
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, state.mIrr);
    left.mIrr = lanes[0];
    right.mIrr = numChannels == 2 ? lanes[1] : right.mIrr;
    _mm_store_ps (lanes, state.m);
    left.m = lanes[0];
    right.m = numChannels == 2 ? lanes[1] : right.m;
    _mm_store_ps (lanes, state.hPrev);
    left.hPrev = lanes[0];
    right.hPrev = numChannels == 2 ? lanes[1] : right.hPrev;
#else
    (void) rungeKutta;
    for (int i = 0; i < n; ++i)
    {
        stepSmoothers();
        updateCoefficients();
        const bool grainOn = smoothers[barkhausenSmoother].getCurrent() != 0.0f;
        for (int j = 0; j < factor; ++j)
        {
            const int p = i * factor + j;
            for (int ch = 0; ch < numChannels; ++ch)
            {
                ChannelState& s = ch == 0 ? left : right;
                const float x = ch == 0 ? upL[p] : upR[p];
                const float dH = driveGain * x + biasOffset - s.hPrev;
                const float k1 = irreversibleSlope (s.hPrev, s.mIrr, s.m, dH >= 0.0f ? 1.0f : -1.0f);
                const float y = processSample (x, s.mIrr, s.m, s.hPrev);
                const float activity = std::clamp (0.5f * std::fabs (dH) + 0.05f * std::fabs (k1), 0.0f, 1.0f);
                float noise = 0.0f;
                if (grainOn)
                    noise = grainScale * (2.0f * (ch == 0 ? noiseLeft : noiseRight).nextUniform() - 1.0f) * activity;
                const float sum = y + noise;
                (ch == 0 ? outL : outR)[p] = std::isfinite (sum) ? std::clamp (sum, -outputLimit, outputLimit) : sum;
            }
        }
    }
#endif
}

void JilesAthertonShaper::processStereo (const float* upL, const float* upR, int n, float* outL, float* outR) noexcept
{
    processBlock<2> (upL, upR, n, outL, outR);
}

void JilesAthertonShaper::processMono (const float* up, int n, float* out) noexcept
{
    processBlock<1> (up, nullptr, n, out, nullptr);
}
} // namespace tamberlune

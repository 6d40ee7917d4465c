/*
 * Computes a slow, fully written-out version of a hysteresis shaper, so tests can compare a fast
 * implementation against it. setParameters clamps each amount and hands it to a one-pole smoother.
 * At each base-rate sample, process steps every smoother, rebuilds the model coefficients from the
 * smoothed values, and runs that sample's oversampled values per channel through step. It then
 * adds seeded noise scaled by an activity measure. Per-channel model state and noise generators
 * persist across calls, so output depends on the whole call history.
 */
#pragma once

#include "engine/dsp/GrainGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tamberlune::reference
{
/** Langevin function in double precision: the accuracy yardstick. */
inline float referenceLangevin (float x)
{
    const double d = x;
    // Near zero, 1/tanh(d) - 1/d cancels badly, so the first three odd terms of its series are
    // used instead; at d = 0 this gives exactly 0.
    if (std::fabs (d) < 1.0e-3)
        return static_cast<float> (d / 3.0 - d * d * d / 45.0 + 2.0 * std::pow (d, 5) / 945.0);
    return static_cast<float> (1.0 / std::tanh (d) - 1.0 / d);
}

/** Plain scalar shaper used to check the fast one: every step written out as the model reads, one
    channel after the other, the coefficients recomputed every base-rate sample and the activity
    slope evaluated on its own. The Langevin function is a parameter (double precision by default). */
template <float (*langevinFunction) (float)>
class PlainShaper
{
public:
    // Each coefficient is exp(-1/(sampleRate*tau)), with tau 0.03 s for index 0, 0.15 s for index
    // 1 and 0.05 s for the rest; at 48000 Hz index 0 gets exp(-1/1440), about 0.9993.
    explicit PlainShaper (float sampleRate)
    {
        for (int i = 0; i < 7; ++i)
            smoothers[i].coefficient = std::exp (-1.0f / (sampleRate * (i == 0 ? 0.03f : (i == 1 ? 0.15f : 0.05f))));
    }

    void setParameters (std::uint32_t seed, int newQuality, const float (&amounts)[7])
    {
        quality = newQuality;
        // The noise generators are reseeded only on the first call or when the seed changes, so
        // repeated calls with the same seed continue the sequence rather than restart it.
        if (! seeded || seed != lastSeed)
        {
            seeded = true;
            lastSeed = seed;
            const std::uint32_t s = seed != 0u ? seed : 0x6D2B79F5u;
            // Each channel's xorshift state is kept nonzero, because a zero state stays zero and
            // yields no noise.
            noise[0] = nonZero (s ^ 0xA341316Cu);
            noise[1] = nonZero (s ^ 0xC8013EA4u);
        }
        // Index 0 is clamped to ±24 and index 1 to ±1, every other amount to 0..1;
        // updateCoefficients reads the smoothed values by these same indices.
        const float lo[7] = { -24.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        const float hi[7] = { 24.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
        for (int i = 0; i < 7; ++i)
            smoothers[i].setTarget (std::clamp (amounts[i], lo[i], hi[i]));
    }

    /** channels 1 or 2; up and out hold n * factor samples per channel. */
    void process (const float* const* up, float* const* out, int channels, int n)
    {
        // Quality 0 gives factor 1, 2 gives 4, 3 gives 8, and any other value, including the
        // default 1, gives 2.
        const int factor = quality == 0 ? 1 : (quality == 2 ? 4 : (quality == 3 ? 8 : 2));
        for (int i = 0; i < n; ++i)
        {
            for (auto& s : smoothers)
                s.step();
            // Coefficients are recomputed once per base-rate sample, so they stay fixed across its
            // oversampled samples.
            updateCoefficients();
            const float grain = smoothers[6].current;
            const float g = grain < 0.0f ? 0.0f : std::min (1.0f, grain);
            for (int j = 0; j < factor; ++j)
            {
                const int p = i * factor + j;
                for (int ch = 0; ch < channels; ++ch)
                {
                    State& s = state[ch];
                    const float h = driveGain * up[ch][p] + biasOffset;
                    const float dH = h - s.hPrev;
                    const float direction = dH >= 0.0f ? 1.0f : -1.0f;
                    // The activity slope uses the state before step updates it, with the same
                    // direction step will use.
                    const float slope = irreversibleSlope (s.hPrev, s.mIrr, s.m, direction);
                    const float y = step (up[ch][p], s);
                    const float activity =
                        std::fabs (dH) > 0.0f
                            ? std::clamp (0.5f * std::fabs (dH) + 0.05f * std::fabs (slope), 0.0f, 1.0f)
                            : 0.0f;
                    float n0 = 0.0f;
                    if (grain != 0.0f && activity > 0.0f)
                    {
                        std::uint32_t& r = noise[ch];
                        r ^= r << 13;
                        r ^= r >> 17;
                        r ^= r << 5;
                        // The top 24 bits of the state map u into [0, 1), so 2u - 1 lies in [-1,
                        // 1).
                        const float u = static_cast<float> (r >> 8) * (1.0f / 16777216.0f);
                        n0 = std::pow (g, 2.5f) * 0.035f * (2.0f * u - 1.0f) * activity;
                    }
                    const float sum = y + n0;
                    // Finite sums are limited to ±8; NaN or infinity passes through unclamped.
                    out[ch][p] = std::isfinite (sum) ? std::clamp (sum, -8.0f, 8.0f) : sum;
                }
            }
        }
    }

    struct State
    {
        float mIrr = 0.0f, m = 0.0f, hPrev = 0.0f;
    };
    State state[2];

private:
    struct Smoother
    {
        float current = 0.0f, coefficient = 0.0f, target = 0.0f;
        bool initialised = false;
        // The first target sets current directly, so smoothing applies only to later changes.
        void setTarget (float v)
        {
            target = v;
            if (! initialised)
            {
                current = v;
                initialised = true;
            }
        }
        void step() { current = coefficient * current + (1.0f - coefficient) * target; }
    };

    static std::uint32_t nonZero (std::uint32_t s) { return s != 0u ? s : GrainGenerator::zeroReplacement; }
    static float clamp01 (float v) { return v < 0.0f ? 0.0f : std::min (1.0f, v); }
    static float clampM (float v) { return std::clamp (v, -1.0f, 1.0f); }

    void updateCoefficients()
    {
        float v[7];
        for (int i = 0; i < 7; ++i)
            v[i] = smoothers[i].current;
        a = 0.3f + 1.2f * v[3];
        const float t = 2.0f * (clamp01 (v[2]) - 0.5f);
        // t maps the amount to [-1, 1], and a signed power of 2.5 flattens the middle; amount 0.5
        // gives t = 0 and k = 0.1 + 0.7*0.5 = 0.45, and the ends give 0.1 and 0.8.
        k = 0.1f + 0.7f * (0.5f + 0.5f * (t >= 0.0f ? 1.0f : -1.0f) * std::pow (std::fabs (t), 2.5f));
        c = 0.05f + 0.84999996f * std::pow (clamp01 (v[4]), 1.5f);
        // The first term equals 2.94*a, with the max only guarding the division, so alpha is the
        // smaller of 2.94*a and 0.9 times the squared amount.
        alpha = std::min (0.98f / std::max (1.0e-12f, 1.0f / (3.0f * a)), 0.9f * (clamp01 (v[5]) * clamp01 (v[5])));
        float d = v[0];
        // Positive drive is bent as 24*(d/24)^1.5, so 12 becomes about 8.49; negative drive is
        // unchanged. The gain line turns decibels into a factor, since exp(d/20*ln 10) =
        // 10^(d/20).
        if (d > 0.0f)
            d = 24.0f * std::pow (d / 24.0f, 1.5f);
        driveGain = std::exp (d / 20.0f * 2.3025851f);
        biasOffset = 0.25f * v[1];
        // For alpha 0 and a 0.3 the gain is 1/(1/0.9 + 1), about 0.474.
        outputGain = 1.0f
                     / std::max (1.0e-12f,
                                 ((1.0f - alpha) / (3.0f * a) + 1.0f) / std::max (1.0e-12f, 1.0f - alpha / (3.0f * a)));
    }

    float irreversibleSlope (float h, float mIrr, float m, float direction) const
    {
        const float man = langevinFunction ((alpha * m + h) / a);
        // The denominator keeps its sign and a magnitude of at least 1e-12; an exact zero becomes
        // +1e-12.
        float denominator = direction * k - alpha * (man - mIrr);
        if (denominator == 0.0f)
            denominator = 1.0e-12f;
        else if (std::fabs (denominator) < 1.0e-12f)
            denominator = std::copysign (1.0e-12f, denominator);
        return (man - mIrr) / denominator;
    }

    float step (float x, State& s) const
    {
        const float h = driveGain * x + biasOffset;
        const float dH = h - s.hPrev;
        const float direction = dH >= 0.0f ? 1.0f : -1.0f;
        const auto S = [&] (float field, float mi) { return irreversibleSlope (field, mi, s.m, direction); };
        float mIrrNew;
        // mIrr is integrated over dH with slopes at hPrev, the midpoint and hPrev + dH, holding m
        // at its old value. Each intermediate estimate is clamped to [-1, 1].
        const float k1 = S (s.hPrev, s.mIrr);
        const float k2 = S (s.hPrev + dH / 2.0f, clampM (s.mIrr + dH / 2.0f * k1));
        if (quality >= 2)
        {
            const float k3 = S (s.hPrev + dH / 2.0f, clampM (s.mIrr + dH / 2.0f * k2));
            const float k4 = S (s.hPrev + dH, clampM (s.mIrr + dH * k3));
            mIrrNew = clampM (s.mIrr + dH / 6.0f * (k1 + 2.0f * k2 + 2.0f * k3 + k4));
        }
        else
        {
            // Below quality 2 a single midpoint step is used; quality 2 and up take the four-slope
            // weighted sum.
            mIrrNew = clampM (s.mIrr + dH * k2);
        }
        float m = s.m;
        // Two fixed-point passes, starting from the previous m, approximate m = c*L((alpha*m +
        // h)/a) + (1 - c)*mIrrNew.
        for (int pass = 0; pass < 2; ++pass)
            m = c * langevinFunction ((alpha * m + h) / a) + (1.0f - c) * mIrrNew;
        // Non-finite results leave the stored values as they were, while hPrev always moves to h.
        // The returned value still uses this pass's m, even when that m is not finite.
        if (std::isfinite (mIrrNew))
            s.mIrr = mIrrNew;
        if (std::isfinite (m))
            s.m = m;
        s.hPrev = h;
        return (m + h) * outputGain;
    }

    Smoother smoothers[7];
    std::uint32_t noise[2] { 1u, 1u };
    std::uint32_t lastSeed = 0;
    bool seeded = false;
    int quality = 1;
    // Until setParameters runs, every coefficient is zero except the two gains.
    float a = 0, k = 0, c = 0, alpha = 0, biasOffset = 0, driveGain = 1, outputGain = 1;
};

using ReferenceShaper = PlainShaper<referenceLangevin>;
} // namespace tamberlune::reference

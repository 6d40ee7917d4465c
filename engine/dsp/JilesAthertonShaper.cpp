#include "JilesAthertonShaper.h"

#include "JilesAthertonStepSse.h"
#include "Langevin.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
namespace
{
constexpr float memoryScale = 0.84999996f; // one step below the single nearest to 0.85
constexpr float grainLevel = 0.035f;
using shaper_step::outputLimit;
using shaper_step::tinyDenominator;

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
    using namespace shaper_step;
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

#include "engine/dsp/JilesAthertonShaper.h"

#include "engine/dsp/Langevin.h"
#include "engine/dsp/ShaperBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace tamberlune
{
namespace
{
constexpr float memoryScale = 0.84999996f; // one step below the single nearest to 0.85
constexpr float grainLevel = 0.035f;
using shaper_step::tinyDenominator;
// Within this distance of the anchor, a cubic from exp(x0) gives exp(x) to well below a float's
// rounding (the first term left out is below 2e-11 relative).
constexpr float driveAnchorReach = 1.0f / 256.0f;

float clamp01 (float v) noexcept
{
    return v < 0.0f ? 0.0f : std::min (1.0f, v);
}

float clampM (float v) noexcept
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

// v^1.5 and v^2.5 of v >= 0 from a square root (correctly rounded) instead of pow.
float powOneAndHalf (float v) noexcept
{
    return v * std::sqrt (v);
}

float powTwoAndHalf (float v) noexcept
{
    return v * v * std::sqrt (v);
}

bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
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

std::uint64_t JilesAthertonShaper::freshVersionRange() noexcept
{
    static std::atomic<std::uint32_t> ranges { 0 };
    return static_cast<std::uint64_t> (ranges.fetch_add (1u, std::memory_order_relaxed)) << 32;
}

float JilesAthertonShaper::smoothingSeconds (int smoother) noexcept
{
    // The bias moves the loop's operating point and so the output's DC, which the lane's DC blocker
    // (10 Hz) takes away: moved slowly, the DC blocker follows it without a low thump.
    switch (smoother)
    {
        case driveSmoother: return 0.03f;
        case biasSmoother: return 0.15f;
        default: return 0.05f;
    }
}

void JilesAthertonShaper::prepare (float newSampleRate, int /*maxBlockSize*/) noexcept
{
    sampleRate = newSampleRate;
    for (int i = 0; i < numSmoothers; ++i)
        smoothers[static_cast<std::size_t> (i)].configure (sampleRate, smoothingSeconds (i));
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
    amountsSettled = false;
    movingSmoothers = (1u << numSmoothers) - 1u;
    driveAnchorValid = false;
}

void JilesAthertonShaper::setParameters (std::uint32_t seed, int newQuality, float driveDb, float bias,
                                         float hysteresis, float saturation, float memory, float coupling,
                                         float barkhausen) noexcept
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
    const float amounts[numSmoothers] = { driveDb, bias, hysteresis, saturation, memory, coupling, barkhausen };
    for (std::size_t i = 0; i < smoothers.size(); ++i)
    {
        auto& smoother = smoothers[i];
        const float target = std::clamp (amounts[i], amountRanges[i].low, amountRanges[i].high);
        if (! smoother.isInitialised() || ! sameBits (smoother.getTarget(), target))
        {
            amountsSettled = false;
            movingSmoothers |= 1u << i;
        }
        smoother.setTarget (target);
    }
}

int JilesAthertonShaper::factorForQuality (int q) noexcept
{
    switch (q)
    {
        case liveQuality: return 1;
        case mixQuality: return 4;
        case masterQuality: return 8;
        default: return 2;
    }
}

void JilesAthertonShaper::stepSmoothers() noexcept
{
    // A smoother whose step changed no bit gives the same bits on every later step until its
    // target moves: it leaves the moving set, and stepping it would change nothing.
    for (std::uint32_t moving = movingSmoothers; moving != 0; moving &= moving - 1u)
    {
        const auto i = static_cast<std::size_t> (__builtin_ctz (moving));
        auto& smoother = smoothers[i];
        const float before = smoother.getCurrent();
        const bool wasInitialised = smoother.isInitialised();
        if (sameBits (smoother.step(), before) && wasInitialised)
            movingSmoothers &= ~(1u << i);
    }
    amountsSettled = movingSmoothers == 0;
}

void JilesAthertonShaper::advanceIdle (int n) noexcept
{
    for (int i = 0; i < n && ! amountsSettled; ++i)
        stepAmounts();
}

void JilesAthertonShaper::updateCoefficients() noexcept
{
    // Only what depends on an amount that moved is computed again (a glide of one amount, or of a
    // few); the rest stands as it was computed from the same amounts, bit for bit.
    // Amounts equal to those of the last computation (a zero of the other sign included) change nothing.
    bool anyUnequal = ! coefficientsValid;
    for (std::size_t i = 0; i < coefficientInputs.size(); ++i)
        anyUnequal = anyUnequal || ! (smoothers[i].getCurrent() == coefficientInputs[i]);
    if (! anyUnequal)
        return;
    std::uint32_t moved = 0;
    for (std::size_t i = 0; i < coefficientInputs.size(); ++i)
    {
        const float input = smoothers[i].getCurrent();
        if (! coefficientsValid || ! sameBits (input, coefficientInputs[i]))
            moved |= 1u << i;
        coefficientInputs[i] = input;
    }
    coefficientsValid = true;
    ++coefficientVersion;

    const auto& inputs = coefficientInputs;
    const auto movedAmount = [moved] (int smoother) { return (moved & (1u << smoother)) != 0; };
    const bool aMoved = movedAmount (saturationSmoother);
    const bool alphaMoved = aMoved || movedAmount (couplingSmoother);
    const bool cMoved = movedAmount (memorySmoother);
    auto& lane = laneCoefficients;

    if (aMoved)
    {
        a = 0.3f + 1.2f * inputs[saturationSmoother];
        lane[ShaperKernelJob::invA] = 1.0f / a;
    }
    if (movedAmount (hysteresisSmoother))
    {
        const float t = 2.0f * (clamp01 (inputs[hysteresisSmoother]) - 0.5f);
        const float signT = t >= 0.0f ? 1.0f : -1.0f;
        k = 0.1f + 0.7f * (0.5f + 0.5f * signT * powTwoAndHalf (std::fabs (t)));
        lane[ShaperKernelJob::k] = k;
    }
    if (cMoved)
    {
        c = 0.05f + memoryScale * powOneAndHalf (clamp01 (inputs[memorySmoother]));
        lane[ShaperKernelJob::c] = c;
        lane[ShaperKernelJob::oneMinusC] = 1.0f - c;
    }
    if (alphaMoved || cMoved)
    {
        const float threeA = 3.0f * a;
        const float coupling = clamp01 (inputs[couplingSmoother]);
        alpha = std::min (0.98f / std::max (1.0e-12f, 1.0f / threeA), 0.9f * (coupling * coupling));
        // Inverse small-signal slope of m + H on the anhysteretic curve: quiet signals pass at about unity.
        outputGain =
            1.0f / std::max (1.0e-12f, ((1.0f - alpha) / threeA + 1.0f) / std::max (1.0e-12f, 1.0f - alpha / threeA));
        lane[ShaperKernelJob::alpha] = alpha;
        lane[ShaperKernelJob::outputGain] = outputGain;
        lane[ShaperKernelJob::alphaInvA] = alpha * lane[ShaperKernelJob::invA];
    }
    if (alphaMoved || cMoved)
    {
        const float invA = lane[ShaperKernelJob::invA];
        lane[ShaperKernelJob::passTwoIrreversible] = (1.0f - c) * alpha * invA;
        lane[ShaperKernelJob::alphaInvAc] = alpha * invA * c;
    }
    if (movedAmount (driveSmoother))
    {
        updateDriveGain (inputs[driveSmoother]);
        lane[ShaperKernelJob::driveGain] = driveGain;
    }
    if (movedAmount (biasSmoother))
    {
        biasOffset = 0.25f * inputs[biasSmoother];
        lane[ShaperKernelJob::biasOffset] = biasOffset;
    }
    if (movedAmount (barkhausenSmoother))
    {
        const float grain = inputs[barkhausenSmoother];
        const float g = grain < 0.0f ? 0.0f : std::min (1.0f, grain);
        grainScale = powTwoAndHalf (g) * grainLevel;
        lane[ShaperKernelJob::grainScale] = grainScale;
        lane[ShaperKernelJob::grainOn] = grain != 0.0f ? 1.0f : 0.0f;
    }
}

void JilesAthertonShaper::updateDriveGain (float driveDb) noexcept
{
    float d = driveDb;
    if (d > 0.0f)
        d = 24.0f * powOneAndHalf (d / 24.0f); // boosts follow a softer curve; cuts stay as they are
    const float exponent = d / 20.0f * 2.3025851f;
    const float e = exponent - driveExponentAnchor;
    if (driveAnchorValid && std::fabs (e) <= driveAnchorReach)
    {
        driveGain = driveGainAnchor * (1.0f + e * (1.0f + e * (0.5f + e * (1.0f / 6.0f))));
    }
    else
    {
        driveGain = std::exp (exponent);
        driveExponentAnchor = exponent;
        driveGainAnchor = driveGain;
        driveAnchorValid = true;
    }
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
    if (stepsInFourthOrder (quality))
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

void JilesAthertonShaper::processStereo (const float* upL, const float* upR, int n, float* outL, float* outR) noexcept
{
    ShaperBank bank;
    bank.addChannel (*this, 0, upL, outL);
    bank.addChannel (*this, 1, upR, outR);
    bank.process (n);
}

void JilesAthertonShaper::processMono (const float* up, int n, float* out) noexcept
{
    ShaperBank bank;
    bank.addChannel (*this, 0, up, out);
    bank.process (n);
}
} // namespace tamberlune

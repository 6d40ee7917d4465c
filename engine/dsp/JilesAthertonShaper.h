// Threads: owned by one band of a lane. prepare runs only while no block is processed; every other
// member may run on the audio thread (directly or through ShaperBank). Nothing allocates, locks or
// fails.
#pragma once

#include "engine/dsp/GrainGenerator.h"
#include "engine/dsp/OnePoleSmoother.h"
#include "engine/dsp/ShaperKernelJob.h"

#include <array>
#include <cstdint>

namespace tamberlune
{
/** Magnetic hysteresis shaper after Jiles and Atherton: the input drives the field H, the output is
    the normalised magnetisation plus the field. Seven smoothed amounts (drive, bias, hysteresis,
    saturation, memory, coupling, Barkhausen grain) set the model coefficients once per base-rate
    sample; the model runs per oversampled sample with the midpoint method (Live, Design) or fourth-
    order Runge-Kutta (Mix, Master). One or two channels, single precision, no allocation. */
class JilesAthertonShaper
{
public:
    struct ChannelState
    {
        float mIrr = 0.0f; // irreversible magnetisation, within -1 ... 1
        float m = 0.0f;    // total magnetisation
        float hPrev = 0.0f;
    };

    enum SmootherIndex
    {
        driveSmoother,
        biasSmoother,
        hysteresisSmoother,
        saturationSmoother,
        memorySmoother,
        couplingSmoother,
        barkhausenSmoother,
        numSmoothers
    };

    /** The range setParameters clamps each amount to, in smoother order (drive in dB). The lanes
        check, as they compile, that these are the parameter table's ranges. */
    struct AmountRange
    {
        float low, high;
    };
    static constexpr std::array<AmountRange, numSmoothers> amountRanges { { { -24.0f, 24.0f },
                                                                            { -1.0f, 1.0f },
                                                                            { 0.0f, 1.0f },
                                                                            { 0.0f, 1.0f },
                                                                            { 0.0f, 1.0f },
                                                                            { 0.0f, 1.0f },
                                                                            { 0.0f, 1.0f } } };

    void prepare (float newSampleRate, int maxBlockSize) noexcept;
    void reset() noexcept;
    void setParameters (std::uint32_t seed, int newQuality, float driveDb, float bias, float hysteresis,
                        float saturation, float memory, float coupling, float barkhausen) noexcept;

    /** n base-rate samples; the buffers hold n * factor oversampled samples per channel. Both run
        through ShaperBank (several shapers share one vector chain when run through a bank directly). */
    void processStereo (const float* upL, const float* upR, int n, float* outL, float* outR) noexcept;
    void processMono (const float* up, int n, float* out) noexcept;
    /** Keeps the amounts gliding for n base-rate samples without touching the model or the grain. */
    void advanceIdle (int n) noexcept;

    void updateCoefficients() noexcept;
    /** One base-rate sample of the smoothers, then the coefficients (ShaperBank calls it). Once a
        step changes nothing, nothing is done until a target moves. */
    void stepAmounts() noexcept
    {
        if (amountsSettled)
            return;
        stepSmoothers();
        updateCoefficients();
    }
    /** The smoothers have settled: stepping them changes no bit. */
    bool areAmountsSettled() const noexcept { return amountsSettled; }
    using LaneCoefficients = std::array<float, ShaperKernelJob::numCoefficients>;
    /** The current coefficients as the vector kernel takes them (ShaperKernelJob::Coefficient order). */
    const LaneCoefficients& getLaneCoefficients() const noexcept { return laneCoefficients; }
    /** Changes whenever getLaneCoefficients changes, and never takes a value this shaper (or another
        object that lived at its address) had before: equal versions of one address mean equal
        coefficients, so a bank may keep rows it filled earlier. */
    std::uint64_t getCoefficientVersion() const noexcept { return coefficientVersion; }
    /** A shaper that took another's state by assignment calls this before it runs again: the
        versions it took are the other one's. Lock-free, allocates nothing. */
    void renewCoefficientVersion() noexcept { coefficientVersion = freshVersionRange(); }
    /** One model step for one channel (the plain form of what the block functions do). */
    float processSample (float x, float& mIrr, float& m, float& hPrev) const noexcept;
    float irreversibleSlope (float h, float mIrr, float m, float direction) const noexcept;

    /** The qualities, numbered as the lane's choice index (the lane checks that they agree). */
    enum QualityIndex : int
    {
        liveQuality = 0,
        designQuality = 1,
        mixQuality = 2,
        masterQuality = 3
    };
    /** Mix and Master step the model in fourth order (Runge-Kutta), the others by the midpoint rule. */
    static constexpr bool stepsInFourthOrder (int quality) noexcept { return quality >= mixQuality; }

    /** Oversampling factor of a quality: Live 1, Design 2, Mix 4, Master 8, anything else 2. */
    static int factorForQuality (int quality) noexcept;
    /** Time constant of an amount's glide: drive 30 ms, bias 150 ms, the others 50 ms. */
    static float smoothingSeconds (int smoother) noexcept;

    int getQuality() const noexcept { return quality; }
    float getA() const noexcept { return a; }
    float getK() const noexcept { return k; }
    float getC() const noexcept { return c; }
    float getAlpha() const noexcept { return alpha; }
    float getBiasOffset() const noexcept { return biasOffset; }
    float getDriveGain() const noexcept { return driveGain; }
    float getOutputGain() const noexcept { return outputGain; }
    ChannelState& channelState (int channel) noexcept { return channel == 0 ? left : right; }
    GrainGenerator& grainGenerator (int channel) noexcept { return channel == 0 ? noiseLeft : noiseRight; }
    const ChannelState& getLeftState() const noexcept { return left; }
    const ChannelState& getRightState() const noexcept { return right; }
    const OnePoleSmoother& getSmoother (int index) const noexcept
    {
        return smoothers[static_cast<std::size_t> (index)];
    }

private:
    void stepSmoothers() noexcept;
    /** The drive gain of a smoothed drive in dB, from the anchor while the glide stays near it. */
    void updateDriveGain (float driveDb) noexcept;

    std::array<OnePoleSmoother, numSmoothers> smoothers {};
    GrainGenerator noiseLeft, noiseRight;
    std::uint32_t lastSeed = 0;
    bool reseedPending = true;
    ChannelState left, right;
    int quality = 1;
    float sampleRate = 48000.0f;
    float a = 0.0f;
    float k = 0.0f;
    float c = 0.0f;
    float alpha = 0.0f;
    float biasOffset = 0.0f;
    float driveGain = 1.0f;
    float outputGain = 1.0f;
    float grainScale = 0.0f; // g^2.5 * 0.035 of the smoothed grain amount
    // The drive gain exp(x) is taken from exp(x0) of a nearby exponent x0 while a glide stays close.
    float driveExponentAnchor = 0.0f;
    float driveGainAnchor = 1.0f;
    bool driveAnchorValid = false;

    // Smoothed amounts the coefficients were last computed from: settled amounts skip the work.
    std::array<float, numSmoothers> coefficientInputs {};
    bool coefficientsValid = false;
    bool amountsSettled = false;
    // The smoothers whose steps may still change a bit (one bit each, by SmootherIndex): a settled
    // smoother gives the same bits on every step, so only these are stepped.
    std::uint32_t movingSmoothers = (1u << numSmoothers) - 1u;
    LaneCoefficients laneCoefficients {};

    /** A range of versions no shaper had yet (each takes 2^32). */
    static std::uint64_t freshVersionRange() noexcept;
    std::uint64_t coefficientVersion = freshVersionRange();
};
} // namespace tamberlune

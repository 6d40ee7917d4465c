#pragma once

#include "engine/parameters/ParameterIds.h"

#include <array>
#include <cstddef>

namespace tamberlune
{
/** Splits up to two channels into low, mid and high bands with two fourth-order
    Linkwitz–Riley crossovers, and gives the dry signal the same phase.

    Each crossover is built from trapezoidal state-variable sections with the
    Butterworth damping: one section yields the first low-pass and high-pass
    halves, two more square them. The responses equal the bilinear (cookbook)
    Linkwitz–Riley sections, but the state stays meaningful when the
    coefficients change, so a moving split stays bounded.

    A Linkwitz–Riley pair sums to a second-order all-pass at its split
    frequency. The low band also runs through the mid/high split's all-pass, so
    low + mid + high equals the input through both all-passes; the dry output is
    that sum, so blending bands and dry in any proportion is flat in magnitude.

    A move never jumps while the sections hold signal: the split frequencies glide
    there, retuned every glideInterval samples, at a speed in octaves per second
    that is proportional to the frequency (capped at maxGlideRate e-folds per
    second). A moving split is an all-pass whose phase turns under every tone
    near and below it, which bends the pitch; at this speed the bend stays
    within about 20 cents for any tone wherever the split stands, so a move
    from 20 Hz to 500 Hz takes 2.3 seconds, 40 Hz to 80 Hz 0.6 seconds and
    200 Hz to 2 kHz a fifth of one. While the
    sections hold nothing (after reset, or once silence has settled) a move
    applies at once. No transcendental function runs per sample: a retune costs
    one tangent and one exponential per moving crossover.

    Both channels run side by side in one vector loop (x86 SSE).

    Audio thread: setFrequencies, process and reset (the lane
    resets a set of lanes the router stopped playing there; the host's reset
    runs while no block is processed). prepare runs while no block is
    processed. Nothing allocates; a state that turns
    non-finite is cleared at the end of the block, and so are states that
    have decayed below -300 dB by the end of a block of exact silence, so
    silence settles at exact zero. */
class ThreeBandSplitter
{
public:
    static constexpr int maxChannels = 2;
    /** Where the splits start: the crossover parameters' defaults. */
    static constexpr float defaultLowMidHz = defaults::lowMidHz1;
    static constexpr float defaultMidHighHz = defaults::midHighHz1;
    /** Samples between two retunes of a gliding split. */
    static constexpr int glideInterval = 32;
    /** A split at f Hz glides at glideRate · f e-folds (factors of e) per second. */
    static constexpr double glideRate = 0.021;
    static constexpr double maxGlideRate = 90.0;

    /** Where one block goes; channel 1's pointers may be null when only channel 0 runs. */
    struct Outputs
    {
        std::array<float*, maxChannels> low {}, mid {}, high {}, dry {};
    };

    /** Designs every section at the default frequencies and clears all states. */
    void prepare (double sampleRate) noexcept;

    /** The frequencies to split at from now on (see the class comment for how they are reached). */
    void setFrequencies (float lowMidHz, float midHighHz) noexcept;

    /** Where the split stands now (the frequencies last asked for, within the biquad limit, once
        arrived). */
    float getAppliedLowMidHz() const noexcept { return active.lowMid.hz; }
    float getAppliedMidHighHz() const noexcept { return active.midHigh.hz; }
    bool isGliding() const noexcept;

    /** Splits n samples; in1 null means channel 1 is silent and not written. */
    void process (const float* in0, const float* in1, const Outputs& out, int n) noexcept;

    /** Clears every state and ends a running glide at its target. */
    void reset() noexcept;

    /** Bilinear-matched section coefficients; the frequency is clamped like a biquad's
        (1 Hz … min (20 kHz, 0.45 of the Nyquist frequency)). */
    struct Tuning
    {
        float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
        float hz = 0.0f;
    };
    static Tuning tune (double hz, double sampleRate) noexcept;

private:
    // Four stages of four lanes. Stage 0 runs the input of both channels, stage 1 the
    // low/mid squaring sections, stage 2 the mid/high section and the low band's
    // all-pass, stage 3 the mid/high squaring sections. Lanes 0/1 are channels 0/1 of
    // the first job of a stage, lanes 2/3 of the second.
    struct Sections
    {
        alignas (16) std::array<std::array<float, 4>, 4> s1 {};
        alignas (16) std::array<std::array<float, 4>, 4> s2 {};
        Tuning lowMid, midHigh;

        void clear() noexcept;
        bool isFinite() const noexcept;
        bool isClear() const noexcept;
        bool isBelow (float threshold) const noexcept;
    };

    template <int numChannels>
    void run (const float* in0, const float* in1, const Outputs& out, int start, int n) noexcept;
    /** The frequency a request acts at: within 1 Hz … min (20 kHz, 0.45 of the Nyquist frequency). */
    float limited (float hz) const noexcept;
    void arrive() noexcept;
    void glideStep() noexcept;
    float glideTowards (float fromHz, float toHz) const noexcept;

    Sections active;
    double sampleRate = 48000.0;
    float targetLowMidHz = defaultLowMidHz;
    float targetMidHighHz = defaultMidHighHz;
    int untilRetune = 0; // samples until the next retune of a glide
};
} // namespace tamberlune

#pragma once

#include "engine/lane/BypassAllPass.h"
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
    A second input (the lane's raw one, for bypass) can run through the same two
    all-passes (BypassAllPass) at the very tunings the split runs with, sample by
    sample, so that it stays in phase with the bands through every glide.

    Each channel has its own tunings: both follow the same frequencies, but a
    channel taken over from another split (continueChannel) glides on from where
    that one stood.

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

    Audio thread: setFrequencies, process, continueChannel (the
    router hands two lanes' channels to a linked pair), and reset (the lane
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

    /** Where one block goes; channel 1's pointers may be null when only channel 0 runs. phase
        receives the second input through the split's all-passes; null where it is not wanted. */
    struct Outputs
    {
        std::array<float*, maxChannels> low {}, mid {}, high {}, dry {}, phase {};
    };

    /** Designs every section at the default frequencies and clears all states. */
    void prepare (double sampleRate) noexcept;

    /** The frequencies to split at from now on (see the class comment for how they are reached). */
    void setFrequencies (float lowMidHz, float midHighHz) noexcept;

    /** Where a channel's split stands now (the frequencies last asked for, within the biquad
        limit, once arrived). */
    float getAppliedLowMidHz (int channel = 0) const noexcept { return active.lowMid[index (channel)].hz; }
    float getAppliedMidHighHz (int channel = 0) const noexcept { return active.midHigh[index (channel)].hz; }
    bool isGliding() const noexcept;

    /** Splits n samples; in1 null means channel 1 is silent and not written. Where out.phase names
        a channel, phaseIn's same channel goes there through the split's two all-passes. */
    void process (const float* in0, const float* in1, const Outputs& out, int n,
                  const std::array<const float*, maxChannels>& phaseIn = {}) noexcept;

    /** Takes over `fromChannel` of `other` (prepared at the same rate) as `channel`: its states,
        those of its all-passes for the second input, and where its split stands, from which
        `channel` glides on to the frequencies asked for here. */
    void continueChannel (int channel, const ThreeBandSplitter& other, int fromChannel) noexcept;

    /** Clears every state (the second input's all-passes too) and ends a running glide at its
        target. */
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
        std::array<Tuning, maxChannels> lowMid, midHigh; // per channel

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
    std::array<BypassAllPass::ChannelTunings, maxChannels> phaseTunings() const noexcept;
    static size_t index (int channel) noexcept { return channel == 1 ? 1u : 0u; }

    Sections active;
    BypassAllPass phaseFollower; // the second input through the split's all-passes
    double sampleRate = 48000.0;
    float targetLowMidHz = defaultLowMidHz;
    float targetMidHighHz = defaultMidHighHz;
    int untilRetune = 0; // samples until the next retune of a glide
};
} // namespace tamberlune

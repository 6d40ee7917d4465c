#pragma once

#include <array>

namespace tamberlune
{
/** The band split's phase for the raw input, so that bypass fades between signals in phase.

    Two second-order all-passes per channel (trapezoidal state-variable sections with the
    Butterworth damping, as in ThreeBandSplitter) at the two split frequencies give the raw
    input the phase the processed signal has. Bypass plays the raw input through them: flat in
    magnitude. They own no tuning: the split hands them the coefficients its own sections run
    with, chunk by chunk, so they stand where the split stands at every sample, also while it
    glides, and leaving bypass at any moment fades between signals in phase.

    A channel reaches its plain input, bit for bit, at the first quiet moment: once its input and
    every state of its sections are below the rest threshold (-300 dB), the states are cleared and
    the input passes unchanged until it rises above that threshold again, when the sections start
    from their clear states. That is the all-passes' own output there, to within -300 dB.

    Audio thread: process, continueChannel and reset (the lane resets a set of lanes the router
    stopped playing there; the host's reset runs while no block is processed). Nothing allocates;
    states that turn non-finite are cleared at the end of a block. */
class BypassAllPass
{
public:
    /** One section's tuning, as ThreeBandSplitter::tune makes it for its own sections. */
    struct Coefficients
    {
        float a1 = 0.0f, a2 = 0.0f, a3 = 1.0f;
    };
    /** Per channel, the low/mid and the mid/high sections' tunings. */
    using ChannelTunings = std::array<Coefficients, 2>;

    void reset() noexcept;

    /** Runs n samples in place at the given tunings (per channel); ch1 may be null when only
        channel 0 carries signal. */
    void process (float* ch0, float* ch1, int n, const std::array<ChannelTunings, 2>& tunings) noexcept;

    /** Takes over the states of `fromChannel` of `other` as `channel`. */
    void continueChannel (int channel, const BypassAllPass& other, int fromChannel) noexcept;

private:
    struct Section
    {
        float s1 = 0.0f, s2 = 0.0f;
    };
    using Channel = std::array<Section, 2>; // low/mid, mid/high

    static float step (Section& s, const Coefficients& c, float x) noexcept;
    static float run (Channel& channel, const ChannelTunings& c, float x) noexcept;

    std::array<Channel, 2> sections {};
};
} // namespace tamberlune

#pragma once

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

    Small moves (up to a semitone), and any move while the sections hold
    nothing, retune the running sections. A larger move starts a second set of
    sections at the new frequencies, so the energy stored at the old frequencies
    never rings out at the new ones: the set copies the sections that keep their
    frequency, runs unheard until the moved ones, started from silence, have
    settled, then takes over in a crossfade of at least handoverLength samples
    and two periods of the lowest split frequency involved, so the phase below
    the split turns slowly. Requests that arrive during a handover are applied
    when it ends. No transcendental function runs per sample: tuning
    costs one tangent per crossover and move.

    Both channels run side by side in one vector loop (x86 SSE).

    Audio thread: setFrequencies, process, resetChannel. prepare and reset run
    while no block is processed. Nothing allocates; a state that turns
    non-finite is cleared at the end of the block, and so are states that
    have decayed below -300 dB by the end of a block of exact silence, so
    silence settles at exact zero. */
class ThreeBandSplitter
{
public:
    static constexpr int maxChannels = 2;
    static constexpr float defaultLowMidHz = 20.0f;
    static constexpr float defaultMidHighHz = 20000.0f;
    static constexpr int handoverLength = 256;
    /** Moves up to this frequency ratio retune the running sections. */
    static constexpr double retuneRatio = 1.06;

    /** Where one block goes; channel 1's pointers may be null when only channel 0 runs. */
    struct Outputs
    {
        std::array<float*, maxChannels> low {}, mid {}, high {}, dry {};
    };

    /** Designs every section at the default frequencies and clears all states. */
    void prepare (double sampleRate) noexcept;

    /** The frequencies to split at from now on (see the class comment for how they are reached). */
    void setFrequencies (float lowMidHz, float midHighHz) noexcept;

    /** The frequencies last asked for. */
    float getLowMidHz() const noexcept { return targetLowMidHz; }
    float getMidHighHz() const noexcept { return targetMidHighHz; }
    bool isHandingOver() const noexcept { return handoverCount > 0; }

    /** Splits n samples; in1 null means channel 1 is silent and not written. */
    void process (const float* in0, const float* in1, const Outputs& out, int n) noexcept;

    /** Clears every state and ends a running handover at its target. */
    void reset() noexcept;

    /** Clears one channel's states, leaving the other running. */
    void resetChannel (int channel) noexcept;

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
        void clearStages (size_t from, size_t to) noexcept;
        void clearChannel (int channel) noexcept;
        bool isFinite() const noexcept;
        bool isClear() const noexcept;
        bool isBelow (float threshold) const noexcept;
    };

    template <int numChannels, bool handover>
    void run (const float* in0, const float* in1, const Outputs& out, int start, int n) noexcept;
    void startMove() noexcept;
    static bool isSmallMove (float fromHz, float toHz) noexcept;
    static int settleSamples (double hz, double sampleRate) noexcept;

    Sections active, incoming;
    double sampleRate = 48000.0;
    float targetLowMidHz = defaultLowMidHz;
    float targetMidHighHz = defaultMidHighHz;
    int handoverCount = 0;
    int fadeLength = handoverLength; // of the running handover
};
} // namespace tamberlune

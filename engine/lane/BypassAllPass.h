#pragma once

#include <array>

namespace tamberlune
{
/** The band split's phase for the raw input, so that bypass fades between signals in phase.

    Two second-order all-passes per channel (trapezoidal state-variable sections with the
    Butterworth damping, as in ThreeBandSplitter) at the two split frequencies give the raw
    input the phase the processed signal has. Along a glide position the sections move
    towards the Nyquist frequency: their tuning 1 / tan (pi f / rate) falls evenly to 0,
    where a section passes its input unchanged, bit for bit. The pace turns the phase of
    every frequency gently enough that a tone's steps stay close to its own: position 0 is
    the split's phase, glideLength () the plain input.

    Audio thread: setSplit, process, holdInput, clearChannel. prepare and reset run while no
    block is processed. Nothing allocates; states that turn non-finite are cleared, and so are
    states that have decayed below -300 dB by the end of a block of exact silence. */
class BypassAllPass
{
public:
    /** Tuning travelled per sample, in units of 1 / pi: the period at the section's frequency
        shortens by a quarter of a sample per sample. */
    static constexpr double glidePace = 0.15;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** The split frequencies to match; clamped like the split's. */
    void setSplit (float lowMidHz, float midHighHz) noexcept;

    /** Samples from the split's phase to the plain input. */
    int glideLength() const noexcept { return length; }

    /** Runs n samples of two channels in place. Sample j sits at glide position
        start + direction * (j + 1), held within 0 … glideLength (). */
    void process (float* ch0, float* ch1, int n, int start, int direction) noexcept;

    /** While the plain input plays without the sections: the state they would hold there. */
    void holdInput (float x0, float x1) noexcept;

    void clearChannel (int channel) noexcept;

private:
    struct Section
    {
        float s1 = 0.0f, s2 = 0.0f;
    };
    struct Coefficients
    {
        float a1 = 0.0f, a2 = 0.0f, a3 = 1.0f;
    };
    static Coefficients coefficients (double tuning) noexcept;
    static float step (Section& s, const Coefficients& c, float x) noexcept;

    std::array<std::array<Section, 2>, 2> sections {}; // [channel][low/mid, mid/high]
    std::array<double, 2> tunings { 0.0, 0.0 };        // 1 / tan (pi f / rate) at the split
    std::array<Coefficients, 2> split {};              // at position 0
    double sampleRate = 48000.0;
    int length = 0;
};
} // namespace tamberlune

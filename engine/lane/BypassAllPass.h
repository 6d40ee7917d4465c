#pragma once

#include <array>

namespace tamberlune
{
/** The band split's phase for the raw input, so that bypass fades between signals in phase.

    Two second-order all-passes per channel (trapezoidal state-variable sections with the
    Butterworth damping, as in ThreeBandSplitter) at the two split frequencies give the raw
    input the phase the processed signal has. Bypass plays the raw input through them: flat in
    magnitude, and they stay where they are while the split does.

    While they are heard, a moved split is followed with the states carried, at a pace that keeps
    a held tone within about 21 cents of its pitch: the period at a section's frequency changes by
    at most 11.3 ms per second, so a move from 20 Hz up takes up to 4.4 s, and moves among higher
    frequencies take milliseconds. Unheard, or while they hold nothing, they take it at once.

    A channel reaches its plain input, bit for bit, at the first quiet moment: once its input and
    every state of its sections are below the rest threshold (-300 dB), the states are cleared and
    the input passes unchanged until it rises above that threshold again, when the sections start
    from their clear states. That is the all-passes' own output there, to within -300 dB.

    Audio thread: setSplit, process and reset (the lane resets a set of lanes the
    router stopped playing there; the host's reset runs while no block is processed). prepare runs
    while no block is processed. Nothing allocates; states that turn non-finite are cleared at the
    end of a block. */
class BypassAllPass
{
public:
    /** How far a section's tuning 1 / tan (pi f / rate) moves per sample while it follows the split:
        1 / f then changes by pi times as much, in seconds per second. */
    static constexpr double tuningPace = 0.0113 / 3.14159265358979323846;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    /** The split frequencies to match (clamped like the split's): followed at tuningPace while
        `heard`, otherwise taken at once. */
    void setSplit (float lowMidHz, float midHighHz, bool heard) noexcept;

    /** Whether the sections still move towards the split. */
    bool isFollowingSplit() const noexcept { return tunings != targets; }

    /** Runs n samples of two channels in place. */
    void process (float* ch0, float* ch1, int n) noexcept;

private:
    struct Section
    {
        float s1 = 0.0f, s2 = 0.0f;
    };
    struct Coefficients
    {
        float a1 = 0.0f, a2 = 0.0f, a3 = 1.0f;
    };
    using Channel = std::array<Section, 2>; // low/mid, mid/high

    static Coefficients coefficients (double tuning) noexcept;
    static float step (Section& s, const Coefficients& c, float x) noexcept;
    static float run (Channel& channel, const std::array<Coefficients, 2>& c, float x) noexcept;
    bool holdsNothing() const noexcept;
    void moveTowardsSplit() noexcept;

    std::array<Channel, 2> sections {};
    std::array<double, 2> tunings { 0.0, 0.0 }; // where the sections stand
    std::array<double, 2> targets { 0.0, 0.0 }; // the split's
    std::array<Coefficients, 2> current {};
    std::array<float, 2> splitHz { 0.0f, 0.0f };
    double sampleRate = 48000.0;
};
} // namespace tamberlune

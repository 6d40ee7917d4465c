// Threads: owned by one lane, which calls it on the audio thread and while no block is processed.
// Fixed storage: nothing allocates, locks or fails.
#pragma once

#include <array>

namespace tamberlune
{
/** A short whole-sample delay for one channel, used to line signal paths up
    with the oversampled path. It never allocates: the ring is a fixed array,
    so delays of 0 … maxDelay samples are available at any time. Changing the
    delay moves the read position within the history the ring already holds. */
class AlignmentDelay
{
public:
    static constexpr int capacity = 64;
    static constexpr int maxDelay = capacity - 1;

    /** Clamped to 0 … maxDelay. */
    void setDelay (int samples) noexcept;

    /** Clears the history. */
    void reset() noexcept;

    /** Every sample of the history has the same bits: the output then does not depend on where
        the ring stands. */
    bool holdsOneValue() const noexcept;
    /** The value of the history's first sample, which is every sample's when holdsOneValue. */
    float getHeldValue() const noexcept { return ring[0]; }

    /** Writes the samples into the history without reading any. */
    void push (const float* in, int n) noexcept;

    /** The last n samples written (n ≤ capacity), oldest first. */
    void copyHistory (float* out, int n) const noexcept;

    /** out[i] = in[i − delay]; in and out may be the same buffer. */
    void process (const float* in, float* out, int n) noexcept;

private:
    static constexpr int mask = capacity - 1;

    std::array<float, capacity> ring {};
    int writeIndex = 0;
    int delay = 0;
};
} // namespace tamberlune

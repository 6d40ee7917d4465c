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
    int getDelay() const noexcept { return delay; }

    /** Clears the history. */
    void reset() noexcept;

    /** Writes the samples into the history without reading any. */
    void push (const float* in, int n) noexcept;

    /** out[i] = in[i − delay]; in and out may be the same buffer. */
    void process (const float* in, float* out, int n) noexcept;

private:
    static constexpr int mask = capacity - 1;

    std::array<float, capacity> ring {};
    int writeIndex = 0;
    int delay = 0;
};
} // namespace tamberlune

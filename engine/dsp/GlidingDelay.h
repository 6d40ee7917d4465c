// Threads: owned by the lane router, which calls it on the audio thread and while no block is
// processed. Fixed storage: nothing allocates, locks or fails.
#pragma once

#include <array>

namespace tamberlune
{
/** A two-channel delay whose length may be a fraction of a sample and moves towards a target at a
    fixed speed (setSpeed, in samples of delay per sample played), so that a change of length bends
    every frequency by the same small ratio instead of jumping the waveform. A whole-sample length at
    rest reads the history exactly; in between, four-point Lagrange interpolation reads it (linear
    below one sample). The history keeps running at every length, so a glide may start at any time. */
class GlidingDelay
{
public:
    static constexpr int capacity = 128;
    /** The longest delay: the history holds it plus the interpolation's reach. */
    static constexpr float maxDelay = 120.0f;

    /** Samples of delay gained or lost per sample played (clamped to 1e-6 … 1). */
    void setSpeed (float samplesPerSample) noexcept;
    /** The length glides there from where it stands (clamped to 0 … maxDelay). */
    void setTarget (float samples) noexcept;
    /** The length is `samples` at once (clamped); the history stays. */
    void jumpTo (float samples) noexcept;
    /** Clears the history; the length is 0 and at rest. */
    void reset() noexcept;

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    bool isSettled() const noexcept { return ! (current < target) && ! (current > target); }
    /** Settled at no delay: the output is the input bit for bit. */
    bool passesThrough() const noexcept { return isSettled() && ! (current > 0.0f); }

    /** In place, both channels the same course; right may be null for one channel. */
    void process (float* left, float* right, int n) noexcept;

private:
    static constexpr int mask = capacity - 1;

    float read (const std::array<float, capacity>& ring, int newest, float delay) const noexcept;

    std::array<std::array<float, capacity>, 2> rings {};
    int writeIndex = 0;
    float current = 0.0f;
    float target = 0.0f;
    float speed = 0.005f;
};
} // namespace tamberlune

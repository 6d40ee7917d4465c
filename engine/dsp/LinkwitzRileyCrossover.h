// Threads: not shared: one caller at a time. Nothing allocates, locks or fails, so every member
// may run on the audio thread.
#pragma once

#include "engine/dsp/Biquad.h"

namespace tamberlune
{
/** Fourth-order Linkwitz-Riley band split: two cascaded Butterworth low-pass sections give the
    low output, two cascaded Butterworth high-pass sections the high output; low + high is an
    all-pass of the input. */
class LinkwitzRileyCrossover
{
public:
    /** Designs all four sections for the split frequency and clears their states. */
    void prepare (double newSampleRate, double newFrequencyHz) noexcept;
    /** Redesigns all four sections for a new split frequency and keeps their states,
        so a moving crossover does not click. */
    void setFrequency (double newFrequencyHz) noexcept;
    void process (const float* in, float* low, float* high, int n) noexcept;
    void reset() noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    bool isPrepared() const noexcept { return prepared; }
    const Biquad& getLowSection (int index) const noexcept { return index == 0 ? lowA : lowB; }
    const Biquad& getHighSection (int index) const noexcept { return index == 0 ? highA : highB; }

private:
    Biquad lowA, lowB, highA, highB;
    double sampleRate = 48000.0;
    double frequencyHz = 1000.0;
    bool prepared = false;
};
} // namespace tamberlune

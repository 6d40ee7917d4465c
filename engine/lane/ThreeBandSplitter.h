#pragma once

#include "Biquad.h"
#include "LinkwitzRileyCrossover.h"

#include <array>

namespace tamberlune
{
/** Splits up to two channels into low, mid and high bands with two fourth-order
    Linkwitz–Riley crossovers, and gives the dry signal the same phase.

    A Linkwitz–Riley pair sums to a second-order all-pass at its crossover
    frequency. The low band also runs through the mid/high split's all-pass, so
    low + mid + high equals the input through both all-passes; the dry path runs
    through the same two all-passes. Blending bands and dry in any proportion is
    therefore flat in magnitude.

    Moving a crossover recomputes coefficients and keeps the filter states, so
    the split can follow a parameter without clicks. */
class ThreeBandSplitter
{
public:
    static constexpr int maxChannels = 2;
    static constexpr float defaultLowMidHz = 20.0f;
    static constexpr float defaultMidHighHz = 20000.0f;

    /** Designs every section at the default frequencies and clears all states. */
    void prepare (double sampleRate);

    /** Redesigns only the crossover whose frequency changed; states are kept. */
    void setFrequencies (float lowMidHz, float midHighHz);

    float getLowMidHz() const noexcept { return appliedLowMidHz; }
    float getMidHighHz() const noexcept { return appliedMidHighHz; }

    /** rest is scratch of n samples (the part above the low/mid split). */
    void split (int channel, const float* in, float* low, float* mid, float* high, float* rest, int n) noexcept;

    /** The dry path: in through the low/mid and the mid/high all-pass (in may equal out). */
    void processDry (int channel, const float* in, float* out, int n) noexcept;

    /** Clears the band split's states (the dry path keeps its own). */
    void resetBands() noexcept;

    /** Clears every state. */
    void reset() noexcept;

private:
    static BiquadDesign allPassDesign (double frequencyHz) noexcept;

    std::array<LinkwitzRileyCrossover, maxChannels> lowMid, midHigh;
    std::array<Biquad, maxChannels> lowBandAllPass, dryLowMidAllPass, dryMidHighAllPass;
    double sampleRate = 48000.0;
    float appliedLowMidHz = defaultLowMidHz;
    float appliedMidHighHz = defaultMidHighHz;
};
} // namespace tamberlune

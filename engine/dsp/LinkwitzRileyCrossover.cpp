/*
 * Splits a signal into low and high bands by running each sample through two identical Butterworth
 * low-pass biquads in series and, in parallel, two identical high-pass biquads in series; prepare
 * sets rate and frequency before process runs, and setFrequency can later move the split.
 */
#include "engine/dsp/LinkwitzRileyCrossover.h"

#include <initializer_list>

namespace tamberlune
{
void LinkwitzRileyCrossover::prepare (double newSampleRate, double newFrequencyHz) noexcept
{
    sampleRate = newSampleRate;
    for (Biquad* section : { &lowA, &lowB, &highA, &highB })
        section->setSampleRate (newSampleRate);
    setFrequency (newFrequencyHz);
    prepared = true;
}

void LinkwitzRileyCrossover::setFrequency (double newFrequencyHz) noexcept
{
    frequencyHz = newFrequencyHz;
    // 1/sqrt(2): each section is -3 dB at the split, so two in series are -6 dB there and the two
    // bands sum to a flat magnitude.
    constexpr double butterworthQ = 0.7071067811865476;
    const BiquadDesign lowPass { Biquad::Type::LowPass, newFrequencyHz, butterworthQ, 0.0 };
    const BiquadDesign highPass { Biquad::Type::HighPass, newFrequencyHz, butterworthQ, 0.0 };
    lowA.setDesign (lowPass);
    lowB.setDesign (lowPass);
    highA.setDesign (highPass);
    highB.setDesign (highPass);
}

void LinkwitzRileyCrossover::process (const float* in, float* low, float* high, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float x = in[i];
        // Both sections of a band run on each sample in order, and their states carry across
        // calls, so consecutive blocks join without a seam.
        low[i] = lowB.processSample (lowA.processSample (x));
        high[i] = highB.processSample (highA.processSample (x));
    }
}

void LinkwitzRileyCrossover::reset() noexcept
{
    lowA.reset();
    lowB.reset();
    highA.reset();
    highB.reset();
}
} // namespace tamberlune

/*
 * Test helpers: seeded noise to feed the processor, a driver that plays a buffer through
 * processBlock in host-sized slices, and two checks on the result, its peak magnitude and whether
 * every sample is finite.
 */
#include "tests/engine/audio/AudioPathTestSupport.h"

#include <cmath>

namespace tamberlune::testing
{
juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, float amplitude, std::uint32_t seed)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (static_cast<juce::int64> (seed));
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

void processInBlocks (TamberluneAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // The last slice takes what is left: 1000 samples in blocks of 512 play as 512 then 488.
        const int n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // Refers to the buffer's own memory from start on, so processBlock works in place.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        processor.processBlock (block, midi);
    }
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = juce::jmax (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));
    return peak;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace tamberlune::testing

#pragma once

#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <cstdint>

namespace tamberlune::testing
{
using namespace ::test_support;

/** Stereo (or mono) noise at the given RMS-ish amplitude, reproducible per seed. */
juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, float amplitude, std::uint32_t seed);

/** Runs the buffer through processBlock in host blocks of blockSize samples. */
void processInBlocks (TamberluneAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize);

float peakOf (const juce::AudioBuffer<float>& buffer);
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace tamberlune::testing

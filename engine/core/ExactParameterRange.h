#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tamberlune
{
/** A continuous, skewed parameter range whose conversions between plain and normalised
    values run in double precision. Hosts speak normalised values, so every plain value
    passes through them: with JUCE's single-precision skew, 1000 Hz came back as 999.99994
    and an arbitrary crossover value moved by a few steps on each trip. Here a value the
    parameter produced converts to the same normalised value and back exactly. (Linear
    ranges need none of this: their single-precision conversions already round-trip.)

    skew has JUCE's meaning (1 is linear); the range's skew field carries it for readers,
    while the conversions use the double-precision functions. Any thread; pure. */
juce::NormalisableRange<float> makeExactRange (float start, float end, double skew = 1.0);

/** The skew that puts centre at the normalised midpoint, in double precision. */
double skewForCentre (double start, double end, double centre) noexcept;
} // namespace tamberlune

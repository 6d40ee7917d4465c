// Threads: pure conversions of their arguments; any thread (the host asks from its own).
#pragma once

#include <juce_core/juce_core.h>

namespace tamberlune
{
// Text conversions a host shows and parses for the parameters. The "from text"
// functions never return a non-finite value.
juce::String onOffText (bool value, int maximumLength = 0);
bool onOffFromText (const juce::String& text);

juce::String percentText (float value, int maximumLength = 0);
float percentFromText (const juce::String& text);

juce::String bipolarPercentText (float value, int maximumLength = 0);
float bipolarPercentFromText (const juce::String& text);

juce::String decibelText (float value, int maximumLength = 0);
float decibelFromText (const juce::String& text);

juce::String frequencyText (float value, int maximumLength = 0);
float frequencyFromText (const juce::String& text);
} // namespace tamberlune

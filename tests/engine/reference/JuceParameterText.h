#pragma once

// The parameter texts as the JUCE layer formatted and parsed them with juce::String,
// kept as the yardstick for the plain C++ conversions: a host must see the same bytes.

#include <juce_core/juce_core.h>

#include <cmath>

namespace tamberlune::reference
{
// Single-precision product, widened and rounded to the nearest integer, ties to even.
inline long long roundHalfEven (float product)
{
    return static_cast<long long> (std::nearbyint (static_cast<double> (product)));
}

inline float finiteOrZero (float x)
{
    return std::isfinite (x) ? x : 0.0f;
}

inline float clampTo (float x, float lo, float hi)
{
    return x < lo ? lo : (x > hi ? hi : x);
}

inline float percentLikeFromText (const juce::String& text, bool bipolar)
{
    auto trimmed = text.trim();
    const bool hadPercent = trimmed.containsChar ('%');
    auto number = trimmed.removeCharacters ("%").trim().getFloatValue();
    const bool large = bipolar ? std::abs (number) > 1.0f : number > 1.0f;
    if (hadPercent || large)
        number /= 100.0f;
    number = finiteOrZero (number);
    return bipolar ? clampTo (number, -1.0f, 1.0f) : clampTo (number, 0.0f, 1.0f);
}
inline juce::String onOffText (bool value, int = 0)
{
    return value ? "On" : "Off";
}

inline bool onOffFromText (const juce::String& text)
{
    const auto t = text.trim();
    return t.equalsIgnoreCase ("on") || t.equalsIgnoreCase ("enabled") || t.equalsIgnoreCase ("true")
           || t.equalsIgnoreCase ("yes") || t == "1";
}

inline juce::String percentText (float value, int = 0)
{
    const auto v = clampTo (finiteOrZero (value), 0.0f, 1.0f);
    return juce::String (roundHalfEven (v * 100.0f)) + " %";
}

inline float percentFromText (const juce::String& text)
{
    return percentLikeFromText (text, false);
}

inline juce::String bipolarPercentText (float value, int = 0)
{
    auto v = finiteOrZero (value);
    if (std::abs (v) < 0.005f)
        v = 0.0f;
    v = clampTo (v, -1.0f, 1.0f);
    const auto rounded = roundHalfEven (v * 100.0f);
    return (rounded > 0 ? "+" : "") + juce::String (rounded) + " %";
}

inline float bipolarPercentFromText (const juce::String& text)
{
    return percentLikeFromText (text, true);
}

inline juce::String decibelText (float value, int = 0)
{
    auto v = finiteOrZero (value);
    if (std::abs (v) < 0.05f)
        v = 0.0f;
    return (v > 0.0f ? "+" : "") + juce::String (v, 1) + " dB";
}

inline float decibelFromText (const juce::String& text)
{
    return finiteOrZero (text.removeCharacters ("dBD").trim().getFloatValue());
}

inline juce::String frequencyText (float value, int = 0)
{
    // The unit and the decimals follow the number as it is shown, so that a value just
    // below a step (999.6 Hz, 9.996 kHz) reads like the step itself and that text
    // parses back to a value that reads the same.
    const auto v = finiteOrZero (value);
    const auto hertz = roundHalfEven (v);
    if (hertz < 1000)
        return juce::String (hertz) + " Hz";
    const float k = v / 1000.0f;
    auto number = juce::String (k, 2);
    if (number.getFloatValue() >= 10.0f)
        number = juce::String (k, 1);
    return number + " kHz";
}

inline float frequencyFromText (const juce::String& text)
{
    const auto t = text.trim().toLowerCase();
    const bool kilo = t.endsWith ("khz") || t.endsWith ("k");
    auto number = t.removeCharacters (" hkz").getFloatValue();
    if (kilo)
        number *= 1000.0f;
    return finiteOrZero (number);
}
} // namespace tamberlune::reference

// Plain data: what a spectrum chart paints, a value its owner fills and copies on the message thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>

namespace quarnwell::ui_pro::controls
{

/** What a host view hands the spectrum chart painter: one lane's analyser traces.
    The arrays are not owned and must stay unchanged while the painter runs. */
struct SpectrumChartSnapshot
{
    bool hasData = false;
    size_t numBins = 0;                         // only the first 2048 values are ever read
    const float* inputDb = nullptr;             // input level per bin, dB
    const float* outputDb = nullptr;            // output level per bin, dB; null hides output and difference
    std::function<float (size_t)> binFrequency; // centre frequency of bin i in Hz; empty = default spread
};

/** The user's legend toggles of the three built-in traces. */
struct SpectrumChartVisibility
{
    bool showInput = true;
    bool showOutput = true;
    bool showDiff = true;
};

/** Which built-in traces exist and their colours. A transparent difference colour
    stands for the accent colour. */
struct SpectrumChartTraceConfig
{
    bool inputEnabled = true;
    bool outputEnabled = true;
    bool diffEnabled = true;
    juce::Colour inputColour { 0xFF6F777Bu };
    juce::Colour outputColour { 0xFF4A5256u };
    juce::Colour diffColour { 0x00000000u };
};

/** A caller-supplied trace drawn after the built-in ones. */
struct SpectrumChartExtraTrace
{
    enum Kind : int
    {
        levelKind = 0,             // level in dB
        signedDifferenceKind = 1,  // signed difference in dB
        positiveDifferenceKind = 2 // positive difference in dB
    };

    juce::String name;                          // legend label; empty shows "TRACE"
    const float* values = nullptr;              // one value per bin; not owned
    size_t numValues = 0;                       // fewer than 2 draws nothing
    std::function<float (size_t)> binFrequency; // empty = default spread
    juce::Colour colour;                        // transparent = accent colour
    int kind = levelKind;                       // any other value draws like a level
    bool visible = true;
    bool showInLegend = true;
    bool tilt = false; // level traces only: 4.3 dB per octave about 1 kHz
    bool fill = false;
    float alpha = 1.0f;
    float strokeWidth = 0.0f; // 0 or less: 1.45 for differences, else 1.15
};

} // namespace quarnwell::ui_pro::controls

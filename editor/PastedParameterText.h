#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

namespace tamberlune
{
/** Turns text from the clipboard into a clean "Parameters" tree. The text comes
    from outside and is not trusted: it is measured and scanned before any XML
    parser sees it, and nothing of it is kept except one finite, in-range value
    for each known parameter.

    Message thread only (it reads the parameters' ranges and defaults, nothing else).
    Refused text gives an invalid tree; nothing here throws. */
class PastedParameterText
{
public:
    /** Longest accepted text, in UTF-8 bytes; a copied state is about 4 KiB. */
    static constexpr std::size_t maxBytes = 64 * 1024;

    /** Deepest element nesting the scan lets through to the parser; the state has two levels. */
    static constexpr int maxNestingDepth = 8;

    /** A fresh tree of type "Parameters" holding one "PARAM" child (properties "id" and
        "value") per ID of the core's table, in table order: the first element of the
        text with that ID and a finite number as "value" gives the value, clamped into
        the parameter's range and snapped to a legal value; every other parameter gets
        its default. Unknown IDs, other elements, attributes, text and children are dropped.
        Invalid when the text is empty, longer than maxBytes, holds a document type or
        entity declaration, leaves an element open, nests deeper than maxNestingDepth,
        does not parse, or has a root other than "Parameters". */
    static juce::ValueTree toParametersTree (const juce::String& text, juce::AudioProcessorValueTreeState& state);

    /** Whether the text may be handed to the XML parser at all (size, declarations,
        elements closed and nesting). */
    static bool mayBeParsed (const juce::String& text);

    /** The number a "value" attribute holds, when it is a whole finite decimal number. */
    static bool readFiniteNumber (const juce::String& text, double& number);

private:
    static bool elementsAreShallowAndClosed (const juce::String& text);
};
} // namespace tamberlune

/*
 * Turns pasted text into a parameters tree, refusing doubtful input before any parse. mayBeParsed
 * checks size and entity declarations, then runs elementsAreShallowAndClosed, a scan that tracks
 * element depth; only then is the XML parsed. toParametersTree walks the fixed parameter ID list
 * rather than the pasted elements. Its result therefore holds one PARAM for each listed ID the
 * state knows, carrying either the pasted value, clamped and snapped to that parameter's range, or
 * the default.
 */
#include "editor/PastedParameterText.h"

#include "engine/parameters/ParameterIds.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tamberlune
{
namespace
{
// The largest size_t never equals a real position, which lets the scan loop spot a construct that
// never ends.
constexpr std::size_t notFound = static_cast<std::size_t> (-1);

/** Position just past the first occurrence of a marker at or after pos, or notFound. */
std::size_t skipPast (const char* text, std::size_t length, std::size_t pos, const char* marker)
{
    const std::size_t markerLength = std::strlen (marker);
    // The bound keeps memcmp inside the text, so a marker longer than what remains yields
    // notFound.
    for (; pos + markerLength <= length; ++pos)
        if (std::memcmp (text + pos, marker, markerLength) == 0)
            return pos + markerLength;
    return notFound;
}

bool startsWithAt (const char* text, std::size_t length, std::size_t pos, const char* marker)
{
    const std::size_t markerLength = std::strlen (marker);
    return pos + markerLength <= length && std::memcmp (text + pos, marker, markerLength) == 0;
}
} // namespace

bool PastedParameterText::elementsAreShallowAndClosed (const juce::String& text)
{
    // Every element must be closed and none nested deeper than maxNestingDepth.
    // A small tokenizer that knows comments, CDATA, processing instructions and quoted
    // attribute values, so that neither a "/>" inside quotes nor a "<" in a comment
    // can hide how deep the elements really go.
    const char* utf8 = text.toRawUTF8();
    const std::size_t length = std::strlen (utf8);
    int depth = 0;
    std::size_t pos = 0;

    while (pos < length)
    {
        if (utf8[pos] != '<')
        {
            ++pos;
            continue;
        }
        // Order matters: "<!--" and "<![CDATA[" must be tested before the general "<!", and "</"
        // before the start-tag branch.
        if (startsWithAt (utf8, length, pos, "<!--"))
            pos = skipPast (utf8, length, pos + 4, "-->");
        else if (startsWithAt (utf8, length, pos, "<![CDATA["))
            pos = skipPast (utf8, length, pos + 9, "]]>");
        else if (startsWithAt (utf8, length, pos, "<?"))
            pos = skipPast (utf8, length, pos + 2, "?>");
        else if (startsWithAt (utf8, length, pos, "<!"))
            pos = skipPast (utf8, length, pos + 2, ">");
        else if (startsWithAt (utf8, length, pos, "</"))
        {
            // An end tag with no open element fails at once.
            if (--depth < 0)
                return false;
            pos = skipPast (utf8, length, pos + 2, ">");
        }
        else
        {
            char quote = 0;
            bool closed = false, selfClosing = false;
            // Inside quotes every character but the matching quote is skipped, so a '>' in an
            // attribute value does not end the tag.
            for (++pos; pos < length && ! closed; ++pos)
            {
                const char c = utf8[pos];
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                {
                    closed = true;
                    // "<a/>" sees '/' just before '>' and leaves depth unchanged, while "<a>" adds
                    // one.
                    selfClosing = utf8[pos - 1] == '/';
                }
            }
            if (! closed)
                return false;
            if (! selfClosing && ++depth > maxNestingDepth)
                return false;
        }
        // A comment, declaration or end tag that never ends.
        if (pos == notFound)
            return false;
    }
    return depth == 0;
}

bool PastedParameterText::mayBeParsed (const juce::String& text)
{
    if (text.isEmpty() || text.getNumBytesAsUTF8() > maxBytes)
        return false;
    // Entity declarations are how a few bytes expand into gigabytes; a state never has them.
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;
    return elementsAreShallowAndClosed (text);
}

bool PastedParameterText::readFiniteNumber (const juce::String& text, double& number)
{
    const auto trimmed = text.trim();
    // The character filter rejects words such as "inf" or "nan" that strtod would accept; the end
    // check then rejects leftovers such as "1-2".
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789+-.eE"))
        return false;
    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const double parsed = std::strtod (utf8.c_str(), &end);
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (parsed))
        return false;
    number = parsed;
    return true;
}

juce::ValueTree PastedParameterText::toParametersTree (const juce::String& text,
                                                       juce::AudioProcessorValueTreeState& state)
{
    if (! mayBeParsed (text))
        return {};

    const auto xml = juce::parseXML (text);
    if (xml == nullptr || ! xml->hasTagName ("Parameters"))
        return {};

    juce::ValueTree tree ("Parameters");
    for (const auto* id : parameterIds)
    {
        auto* parameter = state.getParameter (id);
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        // The value starts as the default, converted from normalised 0..1 to the plain range, so a
        // missing or unreadable value keeps it.
        double value = range.convertFrom0to1 (parameter->getDefaultValue());

        for (const auto* element : xml->getChildWithTagNameIterator ("PARAM"))
        {
            if (element->getStringAttribute ("id") != id)
                continue;
            double pasted = 0.0;
            // A readable number is clamped, then snapped by the range: a pasted 150 against 0..100
            // becomes 100 before snapping.
            if (readFiniteNumber (element->getStringAttribute ("value"), pasted))
                value = range.snapToLegalValue (
                    static_cast<float> (juce::jlimit ((double) range.start, (double) range.end, pasted)));
            // Only the first PARAM with a matching id counts, readable or not.
            break;
        }

        juce::ValueTree child ("PARAM");
        child.setProperty ("id", juce::String (id), nullptr);
        child.setProperty ("value", value, nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}
} // namespace tamberlune

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarnwell::engine::settings
{

/** Reads the values of a juce::PropertiesFile kept as XML ("PROPERTIES" holding
    "VALUE" elements with "name" and "val") without recursion that the text controls:
    elements nested deeper than maxDepth, a document type declaration (and with it
    any entity of the file's own) or broken XML make the whole text unreadable.

    A VALUE whose value is an XML element (how juce::PropertiesFile keeps one) reads
    as an empty text; a repeated name keeps its last value. Any thread. */
class SettingsPropertiesReader
{
public:
    static constexpr int maxDepth = 16;

    /** The name-value pairs, or nothing when the text is not a properties file that can be read. */
    static std::optional<juce::StringPairArray> parse (const juce::String& text);
};

} // namespace quarnwell::engine::settings

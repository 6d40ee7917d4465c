#pragma once

#include <juce_core/juce_core.h>

namespace quarnwell::engine::settings
{

/** Reads the JSON of a small settings file without recursion that the text controls:
    objects and arrays nested deeper than maxDepth make the whole text unreadable, so
    no file can exhaust the reading thread's stack.

    Values come out as juce::JSON gives them: whole numbers as int (int64 when they
    need more than 31 bits), others as double, strings (in double or single quotes),
    bools, void for null, arrays and objects (a repeated name keeps its last value).
    Text after the top-level value is ignored. Any thread. */
class SettingsJsonReader
{
public:
    static constexpr int maxDepth = 16;

    /** The top-level object, or void when the text is not an object that can be read. */
    static juce::var parseObject (const juce::String& text);
};

} // namespace quarnwell::engine::settings

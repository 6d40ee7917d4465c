#include "SettingsFileAccess.h"

namespace quarnwell::ui::settings
{

bool isReadableSettingsFile (const juce::File& file)
{
    return file.existsAsFile() && file.getSize() <= maxSettingsFileBytes;
}

juce::String loadSettingsFileText (const juce::File& file)
{
    if (! isReadableSettingsFile (file))
        return {};

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return {};

    // The size may have grown since it was checked: never read past the limit.
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes, maxSettingsFileBytes + 1);

    if ((juce::int64) bytes.getSize() > maxSettingsFileBytes)
        return {};

    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}

} // namespace quarnwell::ui::settings

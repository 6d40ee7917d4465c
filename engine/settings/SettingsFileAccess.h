#pragma once

#include <juce_core/juce_core.h>

namespace quarnwell::ui::settings
{

/** Settings files larger than this are never read. */
constexpr juce::int64 maxSettingsFileBytes = 64 * 1024;

/** True when the file exists as a file and is small enough to be read. */
bool isReadableSettingsFile (const juce::File& file);

/** The file's text, or an empty string when it is missing, too large or unreadable. */
juce::String loadSettingsFileText (const juce::File& file);

/** What identifies one version of a watched file: its modification time and size.
    The file system's times are only as fine as a second here, so the size also
    tells apart two writes within the same second. */
struct SettingsFileStamp
{
    juce::Time modified;
    juce::int64 size = -1;

    static SettingsFileStamp of (const juce::File& file)
    {
        return file.existsAsFile() ? SettingsFileStamp { file.getLastModificationTime(), file.getSize() }
                                   : SettingsFileStamp {};
    }

    bool operator== (const SettingsFileStamp& other) const { return modified == other.modified && size == other.size; }
    bool operator!= (const SettingsFileStamp& other) const { return ! operator== (other); }
};

} // namespace quarnwell::ui::settings

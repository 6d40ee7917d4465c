#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarnwell::ui::settings
{

/** Settings files larger than this are never read. */
constexpr juce::int64 maxSettingsFileBytes = 64 * 1024;

/** Settings files are outside input: another program (or a user) may have put a
    FIFO, a device, a folder or a symbolic link to one of those where a settings file
    belongs. Reading one opens it without blocking and goes on only when the opened
    descriptor is a regular file, so nothing ever waits for a writer that never comes;
    at most maxSettingsFileBytes are read. Any thread; touches no shared state. */
enum class SettingsFileKind
{
    missing, ///< nothing at that path
    regular, ///< a regular file (after following links), whatever its size
    other    ///< something that is not a regular file, or a path that cannot be looked at
};

/** What is at the path, without opening it. */
SettingsFileKind settingsFileKind (const juce::File& file);

/** True when the file is a regular file small enough to be read. */
bool isReadableSettingsFile (const juce::File& file);

/** The file's bytes, or nothing when it is missing, not a regular file, larger than
    maxSettingsFileBytes or unreadable. */
std::optional<juce::MemoryBlock> readSettingsFileBytes (const juce::File& file);

/** The file's text, or an empty string whenever readSettingsFileBytes gives nothing. */
juce::String loadSettingsFileText (const juce::File& file);

/** What identifies one version of a watched file: its modification time and size.
    The file system's times are only as fine as a second here, so the size also
    tells apart two writes within the same second. Only looks at the file, never
    opens it. */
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

#pragma once

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>

namespace quarnwell::engine::settings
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

/** What identifies one version of a watched file: what is at the path and, for a
    regular file small enough to be read, its bytes. Time stamps are left out on
    purpose: two writes within the file system's time resolution (or with their
    times set back) still differ in what they hold, and a rewrite of the same bytes
    is no change. Reads the file the way readSettingsFileBytes does (never waits,
    at most maxSettingsFileBytes); any thread. */
struct SettingsFileStamp
{
    SettingsFileKind kind = SettingsFileKind::missing;
    std::optional<juce::MemoryBlock> bytes; ///< nothing when not a readable regular file

    static SettingsFileStamp of (const juce::File& file);

    /** Bytes are compared only when both hold some: an empty file's block has no data at all,
        and JUCE's own comparison would hand that null to memcmp. */
    bool operator== (const SettingsFileStamp& other) const
    {
        if (kind != other.kind || bytes.has_value() != other.bytes.has_value())
            return false;
        if (! bytes.has_value())
            return true;
        return bytes->getSize() == other.bytes->getSize()
               && (bytes->isEmpty() || std::memcmp (bytes->getData(), other.bytes->getData(), bytes->getSize()) == 0);
    }
    bool operator!= (const SettingsFileStamp& other) const { return ! operator== (other); }
};

} // namespace quarnwell::engine::settings

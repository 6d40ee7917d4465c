#pragma once

#include "engine/settings/EngineModeSettings.h"

#include <juce_core/juce_core.h>

namespace tamberlune::test
{

/** Writes a watched settings file and gives it a modification time no earlier
    write had, so a watcher sees every write as a change without waiting. */
inline void writeWatchedFile (const juce::File& file, const juce::String& text)
{
    static juce::int64 nextSecond = 0;
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
    file.setLastModificationTime (juce::Time (1'700'000'000'000LL + 1000LL * ++nextSecond));
}

/** Text of the given size that is a valid JSON object or properties file but too large to be read. */
inline juce::String paddedTo (const juce::String& head, const juce::String& tail, int totalBytes)
{
    return head + juce::String::repeatedString (" ", totalBytes - head.length() - tail.length()) + tail;
}

/** Sets the module-wide engine mode the way a user does: by rewriting the per-user
    file, then running the settings' check at once (the settings exist while any
    engine-mode controller does). */
inline void setGlobalModeThroughFile (const char* token)
{
    writeWatchedFile (quarnwell::engine::settings::getEngineModeFile(),
                      juce::String ("{\"engineMode\": \"") + token + "\"}");
    quarnwell::engine::settings::EngineModeSettings::getShared()->checkForChange();
}

} // namespace tamberlune::test

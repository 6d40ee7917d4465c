#pragma once

#include "engine/settings/EngineMode.h"
#include "engine/settings/SettingsFileAccess.h"
#include "engine/settings/SettingsFileWatch.h"
#include "engine/settings/SettingsListenerList.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

namespace quarnwell::engine::settings
{

/** The per-user engine-mode file: ~/.drovemark/drovemark-enginemode.json. */
juce::File getEngineModeFile();

/** The module-wide engine mode, kept in the per-user engine-mode file.

    The file is read when the object is made and again, on the message thread,
    whenever the module's settings watch (SettingsFileWatch, a thread of its own)
    finds what it holds changed; listeners hear of every change read from it. Nothing
    runs while the file stays as it is: no timer, no message. The plug-in only reads
    the file; setMode writes it.

    A file that is missing, empty, larger than maxSettingsFileBytes, not a regular
    file (a FIFO, a device, a folder, a link to one), nested too deeply, not JSON or
    not an object leaves the current values in place; it is never waited for. Inside an object, "engineMode" is
    read as text (anything but a known token reads as Live) and "revision" as a
    whole number (numeric text included, anything else 0).
*/
class EngineModeSettings
{
public:
    using Listener = std::function<void (EngineMode)>;

    /** The module-wide instance, shared by everyone who holds one of these handles.
        The first handle makes it (from any thread); the last one released deletes it,
        which ends its watch. Release the last handle on the message thread, before
        JUCE shuts down: nothing of it may run once the module is unloaded. */
    static std::shared_ptr<EngineModeSettings> getShared();

    /** Watches the given file; the module-wide instance watches getEngineModeFile(). */
    explicit EngineModeSettings (juce::File fileToWatch);
    ~EngineModeSettings();

    EngineMode getMode() const noexcept;
    int getRevision() const noexcept;

    /** Makes the mode current, writes the file and tells the listeners. */
    void setMode (EngineMode newMode);

    /** Registers a callback and returns its id (1 upward); an empty callback gives 0. */
    int addListener (Listener callback);
    void removeListener (int id);

    /** Message thread: reads the file again when what it holds differs from what was
        last read or written, and tells the listeners when that changed the mode or the
        revision. The watch calls it after a change. */
    void checkForChange();

    /** Reads the file; true when mode or revision changed. Nobody is told. */
    bool loadFromFile();
    void saveToFile();

    /** Reads the file and tells the listeners when it changed something. */
    void reload();

    juce::File getFile() const { return file; }

    void notifyListeners();

private:
    std::atomic<int> mode { toIndex (EngineMode::Design) };
    std::atomic<int> revision { 0 };
    SettingsFileStamp fileStamp;
    int loadedRevision = 0;
    const juce::File file;
    SettingsListenerList<EngineMode> listeners;
    std::shared_ptr<SettingsFileWatch> watch;
    int watchId = 0;

    JUCE_DECLARE_NON_COPYABLE (EngineModeSettings)
};

} // namespace quarnwell::engine::settings

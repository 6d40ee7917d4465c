#pragma once

#include "engine/settings/SettingsFileAccess.h"
#include "engine/settings/SettingsFileWatch.h"
#include "engine/settings/SettingsListenerList.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarnwell::engine::settings
{

/** The module-wide settings scope (0 or 1), kept in a per-user properties file.

    The file is opened lazily and only read: it is created only when the scope is
    changed or a save is asked for. While some listener is registered, the module's
    settings watch (SettingsFileWatch, a thread of its own) picks up changes made
    from outside and the listeners hear when the scope changed; they also hear of a
    new product name. With no listener nobody could be told of a change, so nothing
    watches the file: the scope is read again when the first listener comes, or by
    checkForExternalChange. No timer runs but the delayed save after setScope. A file larger than maxSettingsFileBytes, that is not a regular
    file (a FIFO, a device, a folder, a link to one), nested too deeply or that is
    not a properties file in XML leaves the scope as it is until the file changes
    again; it is never waited for.
*/
class SettingsScopeManager : public juce::MultiTimer
{
public:
    using Listener = std::function<void()>;

    enum TimerIds
    {
        saveTimerId = 0
    };

    static constexpr int saveDelayMs = 500;

    /** The module-wide instance, shared by everyone who holds one of these handles.
        The first handle makes it (from any thread); the last one released deletes it,
        which saves a pending change and stops its timer and its watch. Release the last handle on
        the message thread, before JUCE shuts down. */
    static std::shared_ptr<SettingsScopeManager> getShared();

    /** Made by getShared with the pending default options; public so that a separate
        manager can be made for one purpose. Given options replace the default ones. */
    explicit SettingsScopeManager (std::optional<juce::PropertiesFile::Options> options = std::nullopt);
    ~SettingsScopeManager() override;

    /** The options the scope file uses unless overridden. */
    static juce::PropertiesFile::Options makeScopeFileOptions();

    /** Options for the first instance, given before it exists; ignored once it does. */
    static void setPendingDefaultOptions (const juce::PropertiesFile::Options& options);

    int getScope() const noexcept { return scope.load(); }
    void setScope (int newScope);

    std::string getProductName() const;
    void setProductName (const std::string& newName);

    /** The first listener starts the file's watch (after reading it again), the
        removal of the last one stops it. Message thread. */
    int addListener (Listener callback);
    void removeListener (int id);

    /** Whether the scope file is being watched (some listener is registered). */
    bool isWatchingFile() const noexcept { return watchId != 0; }

    void timerCallback (int timerId) override;

    void saveNow();
    void scheduleSave();
    void reload();
    /** Reads the file again when what it holds changed since it was last read or saved. */
    void checkForExternalChange();

    void setOptionsOverride (const juce::PropertiesFile::Options& options);

    /** Where settings of the current scope would be stored, in order of preference. */
    std::vector<juce::PropertiesFile::Options> getCandidateOptions (const juce::PropertiesFile::Options& base) const;
    juce::PropertiesFile::Options getPreferredOptions (const juce::PropertiesFile::Options& base) const;

    /** The scope file under the current options. */
    juce::File getScopeFile() const;

private:
    juce::PropertiesFile::Options currentOptions() const;
    /** The values of the scope file, or nothing when there is none that can be read. */
    std::optional<juce::StringPairArray> readScopeFile() const;
    /** The properties file to save into; null when something that is not a regular file is in the way. */
    std::unique_ptr<juce::PropertiesFile> createPropertiesFile() const;
    void loadScope();
    void reopenAfterChange();
    void notifyListeners() { listeners.notify(); }
    void startWatching();
    void stopWatching();
    void rewatch();

    std::atomic<int> scope { 0 };
    mutable std::mutex productNameMutex;
    std::string productName;
    std::unique_ptr<juce::PropertiesFile> file;
    std::optional<juce::PropertiesFile::Options> optionsOverride;
    SettingsFileStamp fileStamp;
    SettingsListenerList<> listeners;
    int listenerCount = 0;
    std::shared_ptr<SettingsFileWatch> watch;
    int watchId = 0;

    JUCE_DECLARE_NON_COPYABLE (SettingsScopeManager)
};

} // namespace quarnwell::engine::settings

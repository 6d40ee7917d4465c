/*
 * Keeps one module-wide integer scope, 0 or 1, in a per-user properties file, with a single shared
 * instance held through a weak pointer under a mutex. Reads go through SettingsPropertiesReader,
 * and a juce::PropertiesFile is made only when a save needs one. After each read or save the
 * file's stamp is recorded, so checkForExternalChange can tell an outside edit from the manager's
 * own write. setScope starts a delayed save and tells listeners; the first listener starts a file
 * watch that calls checkForExternalChange, and removing the last one stops it.
 */
#include "engine/settings/SettingsScopeManager.h"

#include "engine/settings/SettingsPropertiesReader.h"

namespace quarnwell::engine::settings
{

namespace
{
// The only key this code reads from or writes to the scope file.
const juce::String scopeKey { "settings_scope" };

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<SettingsScopeManager>& sharedInstance()
{
    static std::weak_ptr<SettingsScopeManager> instance;
    return instance;
}

// Copied by each new instance that getShared makes, so after the last handle is released a new
// instance uses these options again.
std::optional<juce::PropertiesFile::Options>& pendingDefaultOptions()
{
    static std::optional<juce::PropertiesFile::Options> options;
    return options;
}
} // namespace

std::shared_ptr<SettingsScopeManager> SettingsScopeManager::getShared()
{
    std::optional<juce::PropertiesFile::Options> options;

    {
        const std::lock_guard<std::mutex> lock (instanceMutex());

        if (auto instance = sharedInstance().lock())
            return instance;

        // Copied under the lock so that a concurrent setPendingDefaultOptions cannot change it
        // halfway.
        options = pendingDefaultOptions();
    }

    // Made, and the file read, outside the lock: no instance's creation waits for
    // another one's file system work. Of two made at once, the first one kept wins.
    auto made = std::make_shared<SettingsScopeManager> (std::move (options));

    const std::lock_guard<std::mutex> lock (instanceMutex());

    // Another thread stored its instance meanwhile: the one made here is destroyed on return, with
    // no save pending and no watch to stop.
    if (auto instance = sharedInstance().lock())
        return instance;

    sharedInstance() = made;
    return made;
}

SettingsScopeManager::SettingsScopeManager (std::optional<juce::PropertiesFile::Options> options)
    : optionsOverride (std::move (options))
{
    loadScope();
    // Without this stamp the first checkForExternalChange would read an unchanged file again.
    fileStamp = SettingsFileStamp::of (getScopeFile());
}

SettingsScopeManager::~SettingsScopeManager()
{
    stopWatching();

    // A change still waiting for its delayed save is not lost.
    if (isTimerRunning (saveTimerId))
        saveNow();

    stopTimer (saveTimerId);
}

juce::PropertiesFile::Options SettingsScopeManager::makeScopeFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Drovemark";
    options.filenameSuffix = ".drovemark-scope";
    options.folderName = ".drovemark";
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // A negative delay keeps juce::PropertiesFile from saving by itself; writes happen only
    // through saveIfNeeded in saveNow.
    options.millisecondsBeforeSaving = -1;
    return options;
}

void SettingsScopeManager::setPendingDefaultOptions (const juce::PropertiesFile::Options& options)
{
    const std::lock_guard<std::mutex> lock (instanceMutex());

    // While an instance is alive the options are ignored, since its file is already chosen.
    if (sharedInstance().expired())
        pendingDefaultOptions() = options;
}

void SettingsScopeManager::setScope (int newScope)
{
    // Setting the value it already holds does nothing: no save, no notification.
    if (scope.exchange (newScope) == newScope)
        return;

    // Restarting the timer pushes the save back, so changes less than 500 ms apart end in one
    // write.
    startTimer (saveTimerId, saveDelayMs);
    notifyListeners();
}

std::string SettingsScopeManager::getProductName() const
{
    const std::lock_guard<std::mutex> lock (productNameMutex);
    return productName;
}

void SettingsScopeManager::setProductName (const std::string& newName)
{
    {
        const std::lock_guard<std::mutex> lock (productNameMutex);

        if (productName == newName)
            return;

        productName = newName;
    }

    notifyListeners();
}

int SettingsScopeManager::addListener (Listener callback)
{
    const auto id = listeners.add (std::move (callback));

    // An id of 0 counts as not added and leaves the count alone.
    if (id != 0 && listenerCount++ == 0)
    {
        // Nothing watched the file until now: what it holds may have changed meanwhile.
        checkForExternalChange();
        startWatching();
    }

    return id;
}

void SettingsScopeManager::removeListener (int id)
{
    if (id == 0 || ! listeners.contains (id))
        return;

    listeners.remove (id);

    // Only ids that were registered reach here, so the count cannot go below zero.
    if (--listenerCount == 0)
        stopWatching();
}

void SettingsScopeManager::startWatching()
{
    if (watchId != 0)
        return;

    if (watch == nullptr)
        watch = SettingsFileWatch::getShared();

    // The callback captures this; the destructor's stopWatching removes it before the object goes
    // away.
    watchId = watch->add (getScopeFile(), [this] { checkForExternalChange(); });
}

void SettingsScopeManager::stopWatching()
{
    if (watchId == 0)
        return;

    // The id is cleared before the removal, so isWatchingFile is already false.
    watch->remove (std::exchange (watchId, 0));
}

void SettingsScopeManager::timerCallback (int timerId)
{
    if (timerId == saveTimerId)
        saveNow();
}

void SettingsScopeManager::saveNow()
{
    // Stopped first, so a delayed save that is still pending does not write the same value again.
    stopTimer (saveTimerId);

    if (file == nullptr)
        file = createPropertiesFile();

    // Something that is not a regular file is in the way: nothing is written and the scope lives
    // only in memory.
    if (file == nullptr)
        return;

    file->setValue (scopeKey, scope.load());
    file->saveIfNeeded();
    // Stamped after its own write, so the watch's report of that write does not trigger a reload.
    fileStamp = SettingsFileStamp::of (getScopeFile());
}

void SettingsScopeManager::scheduleSave()
{
    startTimer (saveTimerId, saveDelayMs);
}

void SettingsScopeManager::reload()
{
    const auto before = scope.load();
    reopenAfterChange();

    if (scope.load() != before)
        notifyListeners();
}

void SettingsScopeManager::checkForExternalChange()
{
    const auto scopeFile = getScopeFile();

    // A deleted file keeps the scope that is in memory.
    if (! scopeFile.existsAsFile())
        return;

    if (SettingsFileStamp::of (scopeFile) == fileStamp)
        return;

    reload();
}

void SettingsScopeManager::setOptionsOverride (const juce::PropertiesFile::Options& options)
{
    optionsOverride = options;
    reopenAfterChange();
    rewatch();
}

void SettingsScopeManager::rewatch()
{
    // The file may be another one now.
    if (watchId == 0)
        return;

    stopWatching();
    startWatching();
}

std::vector<juce::PropertiesFile::Options> SettingsScopeManager::getCandidateOptions (
    const juce::PropertiesFile::Options& base) const
{
    const auto name = getProductName();

    // With base name "A" and product "P": scope 0 gives {A, A-P}, scope 1 gives {A-P}, and an
    // empty name or any other scope gives {A}.
    if (name.empty() || (scope.load() != 0 && scope.load() != 1))
        return { base };

    auto productVariant = base;
    productVariant.applicationName = base.applicationName + "-" + juce::String (name);

    if (scope.load() == 1)
        return { productVariant };

    return { base, productVariant };
}

juce::PropertiesFile::Options SettingsScopeManager::getPreferredOptions (
    const juce::PropertiesFile::Options& base) const
{
    // The list always holds at least one entry.
    return getCandidateOptions (base).front();
}

juce::File SettingsScopeManager::getScopeFile() const
{
    return currentOptions().getDefaultFile();
}

juce::PropertiesFile::Options SettingsScopeManager::currentOptions() const
{
    return optionsOverride.has_value() ? *optionsOverride : makeScopeFileOptions();
}

std::optional<juce::StringPairArray> SettingsScopeManager::readScopeFile() const
{
    const auto text = loadSettingsFileText (getScopeFile());

    // An empty text reads as no file at all.
    if (text.isEmpty())
        return std::nullopt;

    return SettingsPropertiesReader::parse (text);
}

std::unique_ptr<juce::PropertiesFile> SettingsScopeManager::createPropertiesFile() const
{
    const auto options = currentOptions();
    const auto scopeFile = options.getDefaultFile();

    switch (settingsFileKind (scopeFile))
    {
        case SettingsFileKind::missing: break;
        // Never read, nor written over: a FIFO, a device or a folder is not ours.
        case SettingsFileKind::other: return nullptr;
        case SettingsFileKind::regular:
            // The properties file reads what is there: only what the reader above takes.
            if (! readScopeFile().has_value())
                scopeFile.deleteFile();
            break;
    }

    return std::make_unique<juce::PropertiesFile> (options);
}

void SettingsScopeManager::loadScope()
{
    // Read without the properties file, which would open anything at that path and
    // parse it without limits; the properties file is made only to save.
    if (const auto values = readScopeFile())
        scope.store (values->getValue (scopeKey, "0").getIntValue() == 1 ? 1 : 0);
}

void SettingsScopeManager::reopenAfterChange()
{
    // Dropped so that the next save opens the file at the current options' path.
    file.reset();
    loadScope();
    fileStamp = SettingsFileStamp::of (getScopeFile());
}

} // namespace quarnwell::engine::settings

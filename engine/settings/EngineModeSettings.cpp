#include "engine/settings/EngineModeSettings.h"

#include "engine/settings/SettingsJsonReader.h"

#include <mutex>

namespace quarnwell::engine::settings
{

namespace
{
const juce::Identifier engineModeKey { "engineMode" };
const juce::Identifier revisionKey { "revision" };
} // namespace

juce::File getEngineModeFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".drovemark")
        .getChildFile ("drovemark-enginemode.json");
}

std::shared_ptr<EngineModeSettings> EngineModeSettings::getShared()
{
    // Hosts may create the first instance off the message thread. Only a weak
    // reference stays here, so the instance goes with the last plug-in instance
    // and its watch never outlives the module.
    static std::mutex mutex;
    static std::weak_ptr<EngineModeSettings> current;

    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (auto instance = current.lock())
            return instance;
    }

    // Made, and the file read, outside the lock: no instance's creation waits for
    // another one's file system work. Of two made at once, the first one kept wins.
    auto made = std::make_shared<EngineModeSettings> (getEngineModeFile());

    const std::lock_guard<std::mutex> lock (mutex);

    if (auto instance = current.lock())
        return instance;

    current = made;
    return made;
}

EngineModeSettings::EngineModeSettings (juce::File fileToWatch) : file (std::move (fileToWatch))
{
    fileStamp = SettingsFileStamp::of (file);
    loadFromFile();

    // Last, once everything it reads is set.
    watch = SettingsFileWatch::getShared();
    watchId = watch->add (file, [this] { checkForChange(); });
}

EngineModeSettings::~EngineModeSettings()
{
    // First: waits for a running check, and no later one reaches this object.
    watch->remove (watchId);
}

EngineMode EngineModeSettings::getMode() const noexcept
{
    return engineModeFromIndex (mode.load());
}

int EngineModeSettings::getRevision() const noexcept
{
    return revision.load();
}

void EngineModeSettings::setMode (EngineMode newMode)
{
    const auto index = toIndex (newMode);

    if (index == mode.load())
        return;

    mode.store (index);
    loadedRevision = ++revision;
    saveToFile();
    fileStamp = SettingsFileStamp::of (file);
    notifyListeners();
}

int EngineModeSettings::addListener (Listener callback)
{
    return listeners.add (std::move (callback));
}

void EngineModeSettings::removeListener (int id)
{
    listeners.remove (id);
}

void EngineModeSettings::checkForChange()
{
    if (! file.existsAsFile())
        return;

    const auto stamp = SettingsFileStamp::of (file);

    if (stamp == fileStamp)
        return;

    // Remembered even when the text is rejected, so a bad file is read once per change.
    fileStamp = stamp;

    if (loadFromFile())
        notifyListeners();
}

bool EngineModeSettings::loadFromFile()
{
    const auto text = loadSettingsFileText (file);

    if (text.isEmpty())
        return false;

    const auto root = SettingsJsonReader::parseObject (text);
    auto* object = root.getDynamicObject();

    if (object == nullptr)
        return false;

    // Read as loosely as any writer may have put them: the mode as text (a number or an
    // unknown token reads as Live), the revision as a whole number (text digits count).
    const auto& token = object->getProperty (engineModeKey);
    const auto& revisionValue = object->getProperty (revisionKey);
    const auto newMode = toIndex (parseEngineModeToken (token.toString().toStdString()));
    const auto newRevision = static_cast<int> (revisionValue);

    if (newMode == mode.load() && newRevision == loadedRevision)
        return false;

    mode.store (newMode);
    revision.store (newRevision);
    loadedRevision = newRevision;
    return true;
}

void EngineModeSettings::saveToFile()
{
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    auto* object = new juce::DynamicObject();
    const juce::var root (object);
    object->setProperty (engineModeKey, juce::String (std::string (engineModeToken (getMode()))));
    object->setProperty (revisionKey, revision.load());

    const auto text = juce::JSON::toString (root);
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");

    if (temporary.replaceWithText (text, false, false, "\r\n") && temporary.moveFileTo (file))
        return;

    file.replaceWithText (text, false, false, "\r\n");
}

void EngineModeSettings::reload()
{
    if (loadFromFile())
        notifyListeners();
}

void EngineModeSettings::notifyListeners()
{
    // A change made while the listeners are being told (by one of them, or read from the
    // file meanwhile) is told in the next pass with its own mode: the last change wins.
    listeners.notifyLatest ([this] { return std::make_tuple (getMode()); });
}

} // namespace quarnwell::engine::settings

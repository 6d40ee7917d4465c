#include "engine/settings/SettingsFileWatch.h"

#include <algorithm>
#include <cerrno>

#if JUCE_LINUX || JUCE_BSD
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#define TAMBERLUNE_SETTINGS_INOTIFY 1
#else
#define TAMBERLUNE_SETTINGS_INOTIFY 0
#endif

namespace quarnwell::engine::settings
{

namespace
{
std::atomic<bool (*)() noexcept> pendingWorkProbe { nullptr };
std::atomic<void (*)()> pendingWorkCall { nullptr };

#if TAMBERLUNE_SETTINGS_INOTIFY
// Everything that makes a file or a folder on the way to it something else.
constexpr std::uint32_t changeEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                       | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

/** The nearest folder at or above the file's parent that exists, or nothing. */
juce::File nearestExistingFolder (const juce::File& file)
{
    for (auto folder = file.getParentDirectory();; folder = folder.getParentDirectory())
    {
        if (folder.isDirectory())
            return folder;

        if (folder.isRoot() || folder == folder.getParentDirectory())
            return {};
    }
}
#endif
} // namespace

std::shared_ptr<SettingsFileWatch> SettingsFileWatch::getShared()
{
    // Only a weak reference stays here: the watch, and its thread, go with the last handle.
    static std::mutex mutex;
    static std::weak_ptr<SettingsFileWatch> current;

    const std::lock_guard<std::mutex> lock (mutex);

    if (auto instance = current.lock())
        return instance;

    auto made = std::make_shared<SettingsFileWatch>();
    current = made;
    return made;
}

void SettingsFileWatch::setPendingWork (bool (*hasWork)() noexcept, void (*doWork)()) noexcept
{
    pendingWorkCall.store (doWork);
    pendingWorkProbe.store (hasWork);
}

SettingsFileWatch::SettingsFileWatch()
{
#if TAMBERLUNE_SETTINGS_INOTIFY
    notifyFd = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    wakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
#endif

    try
    {
        thread = std::thread ([this] { run(); });
#if TAMBERLUNE_SETTINGS_INOTIFY
        ::pthread_setname_np (thread.native_handle(), "settings watch");
#endif
    }
    catch (const std::system_error&)
    {
    }
}

SettingsFileWatch::~SettingsFileWatch()
{
    {
        const std::lock_guard<std::mutex> lock (entriesMutex);
        stopping = true;
    }

    wake();

    if (thread.joinable())
        thread.join();

    for (auto& entry : entries)
    {
        const std::lock_guard<std::mutex> lock (entry->callbackMutex);
        entry->alive = false;
    }

#if TAMBERLUNE_SETTINGS_INOTIFY
    if (notifyFd >= 0)
        ::close (notifyFd);
    if (wakeFd >= 0)
        ::close (wakeFd);
#endif
}

int SettingsFileWatch::add (const juce::File& file, Callback onChange)
{
    auto entry = std::make_shared<Entry>();
    entry->file = file;
    entry->lastSeen = SettingsFileStamp::of (file);
    entry->onChange = std::move (onChange);

    {
        const std::lock_guard<std::mutex> lock (entriesMutex);
        entry->id = nextId++;
        entries.push_back (entry);
        entriesChanged = true;
    }

    wake();
    return entry->id;
}

void SettingsFileWatch::remove (int id)
{
    std::shared_ptr<Entry> removed;

    {
        const std::lock_guard<std::mutex> lock (entriesMutex);
        const auto found = std::find_if (entries.begin(), entries.end(), [id] (const auto& e) { return e->id == id; });

        if (found == entries.end())
            return;

        removed = *found;
        entries.erase (found);
        entriesChanged = true;
    }

    {
        // Waits for a running callback; a posted one finds the entry dead.
        const std::lock_guard<std::mutex> lock (removed->callbackMutex);
        removed->alive = false;
    }

    wake();
}

void SettingsFileWatch::wake() noexcept
{
#if TAMBERLUNE_SETTINGS_INOTIFY
    if (wakeFd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
    }
#endif
}

void SettingsFileWatch::run()
{
    auto nextFallbackCheck = juce::Time::getMillisecondCounter() + (juce::uint32) fallbackIntervalMs;

    for (;;)
    {
        std::vector<std::shared_ptr<Entry>> current;
        bool changed = false;

        {
            const std::lock_guard<std::mutex> lock (entriesMutex);

            if (stopping)
                return;

            current = entries;
            changed = std::exchange (entriesChanged, false);
        }

        // A new file is compared once it is watched: a change made before then is seen too.
        bool filesMayHaveChanged = changed;

        if (changed)
            rewatch (current);

#if TAMBERLUNE_SETTINGS_INOTIFY
        pollfd descriptors[] = { { wakeFd, POLLIN, 0 }, { notifyFd, POLLIN, 0 } };
        const auto ready = ::poll (descriptors, notifyFd >= 0 ? 2 : 1, pendingWorkIntervalMs);

        if (ready < 0 && errno != EINTR)
            return;

        if (ready > 0 && (descriptors[0].revents & POLLIN) != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read (wakeFd, &count, sizeof (count));
        }

        if (ready > 0 && notifyFd >= 0 && (descriptors[1].revents & POLLIN) != 0)
        {
            drainNotifications();
            filesMayHaveChanged = true;
            // A folder on the way may have been made or removed: watch anew.
            rewatch (current);
        }
#else
        std::this_thread::sleep_for (std::chrono::milliseconds (pendingWorkIntervalMs));
#endif

        if (notifyFd < 0 && juce::Time::getMillisecondCounter() >= nextFallbackCheck)
        {
            filesMayHaveChanged = true;
            nextFallbackCheck = juce::Time::getMillisecondCounter() + (juce::uint32) fallbackIntervalMs;
        }

        if (filesMayHaveChanged)
            compareStamps (current);

        postPendingWork();
    }
}

void SettingsFileWatch::drainNotifications() noexcept
{
#if TAMBERLUNE_SETTINGS_INOTIFY
    alignas (inotify_event) char buffer[4096];

    while (::read (notifyFd, buffer, sizeof (buffer)) > 0)
    {
    }
#endif
}

void SettingsFileWatch::rewatch (const std::vector<std::shared_ptr<Entry>>& watched)
{
#if TAMBERLUNE_SETTINGS_INOTIFY
    if (notifyFd < 0)
        return;

    for (const auto descriptor : watchDescriptors)
        ::inotify_rm_watch (notifyFd, descriptor);

    watchDescriptors.clear();

    const auto watchPath = [this] (const juce::File& path)
    {
        const auto descriptor = ::inotify_add_watch (notifyFd, path.getFullPathName().toRawUTF8(), changeEvents);

        if (descriptor >= 0)
            watchDescriptors.push_back (descriptor);
    };

    for (const auto& entry : watched)
    {
        // The folder sees the file replaced, made or deleted; the file itself (through a
        // link, its target) sees writes in place. A missing folder is watched from above.
        if (const auto folder = nearestExistingFolder (entry->file); folder != juce::File())
            watchPath (folder);

        if (entry->file.exists())
            watchPath (entry->file);
    }
#else
    juce::ignoreUnused (watched);
#endif
}

void SettingsFileWatch::compareStamps (const std::vector<std::shared_ptr<Entry>>& watched)
{
    for (const auto& entry : watched)
    {
        auto stamp = SettingsFileStamp::of (entry->file);

        if (stamp == entry->lastSeen)
            continue;

        entry->lastSeen = std::move (stamp);
        post (entry);
    }
}

void SettingsFileWatch::post (const std::shared_ptr<Entry>& entry)
{
    if (entry->posted.exchange (true))
        return;

    posts.fetch_add (1);
    const auto sent = juce::MessageManager::callAsync (
        [entry]
        {
            // Cleared first: a change after this point posts again.
            entry->posted.store (false);
            const std::lock_guard<std::mutex> lock (entry->callbackMutex);

            if (entry->alive && entry->onChange)
                entry->onChange();
        });

    if (! sent)
        entry->posted.store (false);
}

void SettingsFileWatch::postPendingWork()
{
    auto* const hasWork = pendingWorkProbe.load();

    if (hasWork == nullptr || ! hasWork() || workPosted->exchange (true))
        return;

    posts.fetch_add (1);
    const auto sent = juce::MessageManager::callAsync (
        [flag = workPosted]
        {
            flag->store (false);

            if (auto* doWork = pendingWorkCall.load())
                doWork();
        });

    if (! sent)
        workPosted->store (false);
}

} // namespace quarnwell::engine::settings

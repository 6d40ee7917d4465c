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
#if TAMBERLUNE_SETTINGS_INOTIFY
// Everything that makes a file or a folder on the way to it something else.
constexpr std::uint32_t changeEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                                       | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// Those after which what a path names may be another file or folder: watched anew.
constexpr std::uint32_t pathEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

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

void SettingsFileWatch::setBeforeWatchingHook (std::function<void()> hook)
{
    const std::lock_guard<std::mutex> lock (entriesMutex);
    beforeWatching = std::move (hook);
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
#if TAMBERLUNE_SETTINGS_INOTIFY
    threadId.store ((int) ::gettid());
#endif

    for (;;)
    {
        std::vector<std::shared_ptr<Entry>> current;
        std::function<void()> hook;
        bool changed = false;

        {
            const std::lock_guard<std::mutex> lock (entriesMutex);

            if (stopping)
                return;

            current = entries;
            changed = std::exchange (entriesChanged, false);
            hook = beforeWatching;
        }

        // A new file is compared as soon as it is watched, before the thread sleeps: a change
        // made between add's stamp and the watch being set raises no notification, and would
        // otherwise wait for the next one.
        if (changed)
        {
            if (hook)
                hook();

            rewatch (current);
            compareStamps (current);
        }

        bool filesMayHaveChanged = false;

#if TAMBERLUNE_SETTINGS_INOTIFY
        // Without inotify the stamps are compared now and then; with it the thread sleeps
        // until a file, a folder on the way to one, or a caller (add, remove, stop) wakes it.
        pollfd descriptors[] = { { wakeFd, POLLIN, 0 }, { notifyFd, POLLIN, 0 } };
        const auto ready = ::poll (descriptors, notifyFd >= 0 ? 2 : 1, notifyFd >= 0 ? -1 : fallbackIntervalMs);

        if (ready < 0 && errno != EINTR)
            return;

        if (ready > 0)
            wakeUps.fetch_add (1);

        if (ready > 0 && (descriptors[0].revents & POLLIN) != 0)
        {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read (wakeFd, &count, sizeof (count));
        }

        if (ready > 0 && notifyFd >= 0 && (descriptors[1].revents & POLLIN) != 0)
        {
            filesMayHaveChanged = true;

            // A folder on the way may have been made or removed, or a watched file replaced:
            // watch anew. Watching what is watched already changes nothing and queues nothing.
            if (drainNotifications())
                rewatch (current);
        }

        if (notifyFd < 0)
            filesMayHaveChanged = true;
#else
        std::this_thread::sleep_for (std::chrono::milliseconds (fallbackIntervalMs));
        filesMayHaveChanged = true;
#endif

        if (filesMayHaveChanged)
            compareStamps (current);
    }
}

bool SettingsFileWatch::drainNotifications() noexcept
{
    bool pathsMoved = false;

#if TAMBERLUNE_SETTINGS_INOTIFY
    alignas (inotify_event) char buffer[4096];

    for (;;)
    {
        const auto got = ::read (notifyFd, buffer, sizeof (buffer));

        if (got <= 0)
            break;

        for (ssize_t offset = 0; offset + (ssize_t) sizeof (inotify_event) <= got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (buffer + offset);
            offset += (ssize_t) sizeof (inotify_event) + (ssize_t) event->len;

            if ((event->mask & IN_IGNORED) != 0)
            {
                // The kernel dropped a watch of ours (its file or folder went away): forget it
                // and watch what is there now. A watch removed on purpose was forgotten already.
                const auto kept = std::find (watchDescriptors.begin(), watchDescriptors.end(), event->wd);

                if (kept != watchDescriptors.end())
                {
                    watchDescriptors.erase (kept);
                    pathsMoved = true;
                }
            }

            if ((event->mask & pathEvents) != 0)
                pathsMoved = true;
        }
    }
#endif

    return pathsMoved;
}

void SettingsFileWatch::rewatch (const std::vector<std::shared_ptr<Entry>>& watched)
{
#if TAMBERLUNE_SETTINGS_INOTIFY
    if (notifyFd < 0)
        return;

    // Adding a watch for what is watched already gives its descriptor back: only the
    // descriptors of what is no longer wanted are removed (each removal queues one event).
    std::vector<int> wanted;

    const auto watchPath = [this, &wanted] (const juce::File& path)
    {
        const auto descriptor = ::inotify_add_watch (notifyFd, path.getFullPathName().toRawUTF8(), changeEvents);

        if (descriptor >= 0 && std::find (wanted.begin(), wanted.end(), descriptor) == wanted.end())
            wanted.push_back (descriptor);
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

    for (const auto descriptor : watchDescriptors)
        if (std::find (wanted.begin(), wanted.end(), descriptor) == wanted.end())
            ::inotify_rm_watch (notifyFd, descriptor);

    watchDescriptors = std::move (wanted);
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

} // namespace quarnwell::engine::settings

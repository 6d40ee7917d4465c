#pragma once

#include "engine/settings/SettingsFileAccess.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quarnwell::engine::settings
{

/** Watches per-user settings files on a thread of its own and wakes the message
    thread only when one of them changed.

    The thread sleeps in the kernel's file notifications (inotify) on each watched
    file and on the nearest folder above it that exists, so a file that is written,
    replaced, created, deleted, or whose folder is made later, wakes it. Woken, it
    compares each file's SettingsFileStamp (what the file holds) with the one it saw
    last and posts the file's callback to the message thread only when they differ;
    a callback already posted and not yet run is not posted again. Without inotify
    (no instance left, or another system) the thread compares the stamps every
    fallbackIntervalMs instead, still posting only on a change. The files are read
    the way readSettingsFileBytes reads them: never waiting, at most
    maxSettingsFileBytes.

    The thread sleeps until something changes: a notification that only says a
    watched file was written leaves the watches as they are; only when a path may
    name another file or folder (made, deleted, moved, or a watch the kernel dropped)
    are the watches set anew, and then only those no longer wanted are removed, so a
    change never starts a round of further wake-ups.

    Threads: add and remove from any thread; callbacks run on the message thread.
    After remove returns the callback never runs again (a running one is waited for,
    so never call remove from inside a callback of another watch on another thread).
    The module-wide instance (getShared) exists while some handle does; its thread
    ends and is joined when the last handle goes, so nothing of it runs once the
    module may be unloaded. A watch that cannot start its thread watches nothing. */
class SettingsFileWatch
{
public:
    using Callback = std::function<void()>;

    /** How often the stamps are compared where there is no inotify. */
    static constexpr int fallbackIntervalMs = 250;

    /** The module-wide instance, shared by everyone who holds one of these handles. */
    static std::shared_ptr<SettingsFileWatch> getShared();

    SettingsFileWatch();
    ~SettingsFileWatch();

    /** Starts watching the file; onChange runs on the message thread after a change.
        The stamp taken now is the first one compared with. Returns an id (1 upward). */
    int add (const juce::File& file, Callback onChange);

    /** Stops the watch with this id; 0 or an unknown id does nothing. */
    void remove (int id);

    /** Test hooks: how many times the thread posted to the message thread, whether it
        runs on inotify, and how many times it woke up. */
    int getPostCount() const noexcept { return posts.load(); }
    bool usesNotifications() const noexcept { return notifyFd >= 0; }
    int getWakeUpCount() const noexcept { return wakeUps.load(); }
    /** Test hook: the kernel's id of the thread (0 until it runs). */
    int getThreadId() const noexcept { return threadId.load(); }
    /** Test hook: runs on the watch thread each time, after add or remove, just before it
        sets its watches (where a change made by someone else is not yet watched). */
    void setBeforeWatchingHook (std::function<void()> hook);

private:
    /** One watched file, shared with the calls posted for it. */
    struct Entry
    {
        int id = 0;
        juce::File file;
        SettingsFileStamp lastSeen; // watch thread only, after add
        std::mutex callbackMutex;   // held while the callback runs and while it is removed
        bool alive = true;
        Callback onChange;
        std::atomic<bool> posted { false };
    };

    void run();
    void wake() noexcept;
    /** Reads every queued notification; true when the watches must be set anew. */
    bool drainNotifications() noexcept;
    void rewatch (const std::vector<std::shared_ptr<Entry>>& entries);
    void compareStamps (const std::vector<std::shared_ptr<Entry>>& entries);
    void post (const std::shared_ptr<Entry>& entry);

    int notifyFd = -1;
    int wakeFd = -1;
    std::vector<int> watchDescriptors; // watch thread only

    std::mutex entriesMutex;
    std::vector<std::shared_ptr<Entry>> entries;
    bool entriesChanged = false;
    std::function<void()> beforeWatching;
    bool stopping = false;
    int nextId = 1;

    std::atomic<int> posts { 0 };
    std::atomic<int> wakeUps { 0 };
    std::atomic<int> threadId { 0 };
    std::thread thread;

    SettingsFileWatch (const SettingsFileWatch&) = delete;
    SettingsFileWatch& operator= (const SettingsFileWatch&) = delete;
};

} // namespace quarnwell::engine::settings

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

    The thread also serves module-wide work that other threads leave behind without
    waking anyone (setPendingWork): every pendingWorkIntervalMs it asks whether there
    is some and, only then, posts the work to the message thread.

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

    /** How often the thread looks for pending work, and compares the stamps without inotify. */
    static constexpr int pendingWorkIntervalMs = 100;
    static constexpr int fallbackIntervalMs = 250;

    /** The module-wide instance, shared by everyone who holds one of these handles. */
    static std::shared_ptr<SettingsFileWatch> getShared();

    /** Plain functions for module-wide work: hasWork (any thread, must not lock or block)
        is asked by the watch thread; doWork runs on the message thread when it said yes.
        Null (the default) for either turns the check off. Any thread. */
    static void setPendingWork (bool (*hasWork)() noexcept, void (*doWork)()) noexcept;

    SettingsFileWatch();
    ~SettingsFileWatch();

    /** Starts watching the file; onChange runs on the message thread after a change.
        The stamp taken now is the first one compared with. Returns an id (1 upward). */
    int add (const juce::File& file, Callback onChange);

    /** Stops the watch with this id; 0 or an unknown id does nothing. */
    void remove (int id);

    /** Test hooks: how many times the thread posted to the message thread, and whether
        it runs on inotify. */
    int getPostCount() const noexcept { return posts.load(); }
    bool usesNotifications() const noexcept { return notifyFd >= 0; }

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
    void drainNotifications() noexcept;
    void rewatch (const std::vector<std::shared_ptr<Entry>>& entries);
    void compareStamps (const std::vector<std::shared_ptr<Entry>>& entries);
    void post (const std::shared_ptr<Entry>& entry);
    void postPendingWork();

    int notifyFd = -1;
    int wakeFd = -1;
    std::vector<int> watchDescriptors; // watch thread only

    std::mutex entriesMutex;
    std::vector<std::shared_ptr<Entry>> entries;
    bool entriesChanged = false;
    bool stopping = false;
    int nextId = 1;

    std::atomic<int> posts { 0 };
    std::shared_ptr<std::atomic<bool>> workPosted = std::make_shared<std::atomic<bool>> (false);
    std::thread thread;

    SettingsFileWatch (const SettingsFileWatch&) = delete;
    SettingsFileWatch& operator= (const SettingsFileWatch&) = delete;
};

} // namespace quarnwell::engine::settings

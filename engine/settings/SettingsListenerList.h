#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace quarnwell::engine::settings
{

/** Registered callbacks of a settings object, safe to edit from any thread.

    A notification calls every callback on a copy of the list, so callbacks may add
    or remove listeners while it runs. A request that arrives while a notification
    is running (from a callback or another thread) makes the running one do another
    pass instead of nesting; at most maxPasses passes are made in all.
*/
template <typename... Args>
class SettingsListenerList
{
public:
    using Callback = std::function<void (Args...)>;

    static constexpr int maxPasses = 11;

    /** Appends the callback and returns its id (1 upward); an empty callback gives 0. */
    int add (Callback callback)
    {
        if (! callback)
            return 0;

        const std::lock_guard<std::mutex> lock (mutex);
        const auto id = nextListenerId++;
        entries.push_back ({ id, std::move (callback) });
        return id;
    }

    /** Removes the entries with this id; 0 does nothing. */
    void remove (int id)
    {
        if (id == 0)
            return;

        const std::lock_guard<std::mutex> lock (mutex);
        entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; }),
                       entries.end());
    }

    /** Whether a listener with this id is registered. */
    bool contains (int id)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::any_of (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; });
    }

    void notify (const Args&... args)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);

            if (notifying)
            {
                notifyAgain = true;
                return;
            }

            notifying = true;
        }

        for (int pass = 1;; ++pass)
        {
            std::vector<Entry> snapshot;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                notifyAgain = false;
                snapshot = entries;
            }

            for (const auto& entry : snapshot)
                entry.callback (args...);

            const std::lock_guard<std::mutex> lock (mutex);

            if (! notifyAgain || pass >= maxPasses)
            {
                notifying = false;
                notifyAgain = false;
                return;
            }
        }
    }

private:
    struct Entry
    {
        int id;
        Callback callback;
    };

    std::mutex mutex;
    std::vector<Entry> entries;
    int nextListenerId = 1;
    bool notifying = false;
    bool notifyAgain = false;
};

} // namespace quarnwell::engine::settings

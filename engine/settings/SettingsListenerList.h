#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <tuple>
#include <vector>

namespace quarnwell::engine::settings
{

/** Registered callbacks of a settings object, safe to edit from any thread.

    A notification calls every callback on a copy of the list, so callbacks may add
    or remove listeners while it runs. A request that arrives while a notification
    is running (from a callback or another thread) makes the running one do another
    pass instead of nesting, with the values current when that pass starts
    (notifyLatest); at most maxPasses passes are made in all.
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

    /** Calls every callback with the given values; a repeated pass calls them with the
        same values. */
    void notify (const Args&... args)
    {
        notifyLatest ([&] { return std::tuple<Args...> (args...); });
    }

    /** Calls every callback with the values readValues gives when the pass starts: a
        change that arrives while a notification runs is heard with its own values in the
        repeated pass, so the last change is always the last one heard. */
    template <typename ReadValues>
    void notifyLatest (ReadValues readValues)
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

        // Whatever a callback does (throws included), the next request notifies again.
        struct EndOfNotification
        {
            SettingsListenerList& list;
            ~EndOfNotification()
            {
                const std::lock_guard<std::mutex> lock (list.mutex);
                list.notifying = false;
                list.notifyAgain = false;
            }
        } end { *this };

        for (int pass = 1;; ++pass)
        {
            std::vector<Entry> snapshot;

            {
                const std::lock_guard<std::mutex> lock (mutex);
                notifyAgain = false;
                snapshot = entries;
            }

            const auto values = readValues();

            for (const auto& entry : snapshot)
                std::apply (entry.callback, values);

            const std::lock_guard<std::mutex> lock (mutex);

            if (! notifyAgain || pass >= maxPasses)
                return;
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

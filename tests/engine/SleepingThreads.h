#pragma once
// Whether a thread of this process sleeps in the kernel with no time limit: blocked in
// poll or on a futex without a timeout, so that only an event can wake it. A thread that
// waits with a timeout (a poll interval, a timer) or keeps running is not sleeping so.
// Read from /proc, on Linux: a statistic of the thread, not a measured time.
#include <juce_core/juce_core.h>

#include <unistd.h>

#include <functional>
#include <vector>

namespace tamberlune::testing
{
struct TaskInfo
{
    int id = 0;
    juce::String name;
};

/** The threads of this process other than the calling one. */
inline std::vector<TaskInfo> otherThreadsOfThisProcess()
{
    std::vector<TaskInfo> threads;
    const int self = (int) ::gettid();
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        const int id = task.getFileName().getIntValue();
        if (id != self)
            threads.push_back ({ id, task.getChildFile ("comm").loadFileAsString().trim() });
    }
    return threads;
}

/** True while the thread sleeps in poll (timeout -1) or on a futex (no timeout). */
inline bool sleepsWithoutTimeout (int threadId)
{
    const auto task = juce::File ("/proc/self/task").getChildFile (juce::String (threadId));
    auto call = juce::StringArray::fromTokens (task.getChildFile ("syscall").loadFileAsString(), " ", "");
    call.trim();
    if (call.size() < 5)
        return false;
#if defined(__x86_64__)
    const bool poll = call[0] == "7";
    const bool futex = call[0] == "202";
#else
    const bool poll = call[0] == "73"; // ppoll: its timeout is a pointer, null for none
    const bool futex = call[0] == "98";
#endif
    if (poll)
        return call[3] == "0xffffffffffffffff" || call[3] == "0xffffffff" || call[3] == "0x0";
    // futex (uaddr, op, value, timeout, ...): a null timeout waits for ever.
    return futex && call[4] == "0x0";
}

/** Waits, within a bound, until the condition holds; true when it did (a bound on the
    wait, not a measured time). */
inline bool eventually (const std::function<bool()>& condition, int boundMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}
} // namespace tamberlune::testing

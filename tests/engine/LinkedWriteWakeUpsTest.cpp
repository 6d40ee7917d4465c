// An instance wakes the message thread for linked writes only while some are
// pending: an idle one never, one pending write once, whichever thread wrote it.
#include "engine/TamberluneAudioProcessor.h"
#include "tests/engine/SleepingThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace juce::detail
{
// JUCE's own message dispatch on Linux: runs this thread as the host's message thread.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace
{
/** Serves the message thread (this one) for a second. Callbacks are counted, not timed. */
void dispatchForASecond()
{
    const auto end = juce::Time::getMillisecondCounter() + 1000u;
    while (juce::Time::getMillisecondCounter() < end)
    {
        while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        {
        }
        juce::Thread::sleep (2);
    }
}

/** Counts the notifications of one parameter that reach the host. */
struct PartnerWatcher : juce::AudioProcessorListener
{
    explicit PartnerWatcher (int index) : watched (index) {}
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        notifications += index == watched;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    const int watched;
    std::atomic<int> notifications { 0 };
};
} // namespace

TEST (LinkedWriteWakeUps, OnlyPendingWritesRunTheMessageThreadFlush)
{
    struct Row
    {
        const char* what;
        std::function<void (juce::AudioProcessorParameter&)> write; // writes lane 1's input gain, or nothing
        int flushes, partnerNotifications;
    };

    const auto write = [] (juce::AudioProcessorParameter& gain) { gain.setValueNotifyingHost (0.25f); };
    const Row rows[] = {
        { "idle", [] (auto&) {}, 0, 0 },
        { "a write on the message thread", write, 1, 1 },
        { "a write on a host's own thread", [&] (auto& gain) { std::thread (write, std::ref (gain)).join(); }, 1, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TamberluneAudioProcessor processor;
        auto& state = processor.getValueTreeState();
        ASSERT_GE (state.getParameter ("inGainLink")->getValue(), 0.5f);
        PartnerWatcher watcher (state.getParameter ("inputGain2")->getParameterIndex());
        processor.addListener (&watcher);

        row.write (*state.getParameter ("inputGain1"));
        dispatchForASecond();

        EXPECT_EQ (processor.getCore().getMessageThreadFlushCount(), row.flushes);
        EXPECT_EQ (watcher.notifications.load(), row.partnerNotifications);
        processor.removeListener (&watcher);
    }
}

namespace
{
/** Runs every message that is ready on the message thread (this one) and says how many ran. */
int dispatchWhatIsReady()
{
    int messages = 0;
    while (juce::detail::dispatchNextMessageOnSystemQueue (true))
        ++messages;
    return messages;
}
} // namespace

// A new instance, one that idles prepared, and one whose linked write was carried out post
// nothing further and leave every thread of the process asleep with no time limit: no timer
// runs, no thread polls for work, so an idle instance wakes nothing at all.
TEST (LinkedWriteWakeUps, IdleInstancesLeaveEveryThreadAsleepWithoutATimeout)
{
    using tamberlune::testing::eventually;

    struct Row
    {
        const char* what;
        std::function<void (TamberluneAudioProcessor&)> setUp;
        int messagesRightAfter;
    };

    const auto write = [] (TamberluneAudioProcessor& p)
    {
        p.getValueTreeState().getParameter ("inputGain1")->setValueNotifyingHost (0.25f);
        while (p.getCore().getMessageThreadFlushCount() == 0)
            dispatchWhatIsReady();
    };
    const Row rows[] = {
        { "made", [] (auto&) {}, 0 },
        { "made and prepared", [] (auto& p) { p.prepareToPlay (48000.0, 256); }, 0 },
        { "a linked write carried out", write, -1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TamberluneAudioProcessor processor;
        row.setUp (processor);
        const auto messages = dispatchWhatIsReady();
        if (row.messagesRightAfter >= 0)
        {
            EXPECT_EQ (messages, row.messagesRightAfter) << "nothing was posted";
        }

        const auto threads = tamberlune::testing::otherThreadsOfThisProcess();
        for (const auto* name : { "settings watch", "flush wishes" })
            EXPECT_TRUE (
                std::any_of (threads.begin(), threads.end(), [name] (const auto& t) { return t.name == name; }))
                << name << " runs while an instance exists";

        for (const auto& thread : threads)
        {
            SCOPED_TRACE (thread.name);
            EXPECT_TRUE (eventually (
                [&]
                {
                    dispatchWhatIsReady();
                    return tamberlune::testing::sleepsWithoutTimeout (thread.id);
                }));
        }
        EXPECT_EQ (processor.getCore().getMessageThreadFlushCount(), row.messagesRightAfter >= 0 ? 0 : 1);
    }
}

// A VST3 host's parameter flush (a process call without samples) never reaches processBlock:
// the wrapper hands it to the processor's extensions, which settle the partner at once, so that
// its value goes out in that same call rather than later from the message thread.
TEST (LinkedWriteWakeUps, AVst3ParameterFlushSettlesThePartnerInTheSameCall)
{
    TamberluneAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    PartnerWatcher watcher (state.getParameter ("inputGain2")->getParameterIndex());
    processor.addListener (&watcher);

    std::thread (
        [&]
        {
            state.getParameter ("inputGain1")->setValueNotifyingHost (0.25f);
            EXPECT_EQ (watcher.notifications.load(), 0);
            processor.getVST3ClientExtensions()->parametersFlushed();
        })
        .join();

    EXPECT_EQ (watcher.notifications.load(), 1);
    EXPECT_FLOAT_EQ (state.getParameter ("inputGain2")->getValue(), 0.25f);
    processor.removeListener (&watcher);
}

// Link mirroring from parameter listeners: partners follow at once without taking a
// second parameter's listener lock, and hosts hear of them when the core flushes.
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>
#include <thread>
#include <vector>

using test_support::plain;
using test_support::setPlain;

namespace
{
struct CountingListener final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
    std::atomic<int> changes { 0 };
};

juce::RangedAudioParameter& parameterOf (TamberluneAudioProcessor& p, const char* id)
{
    return *p.getValueTreeState().getParameter (id);
}

/** What a format layer does with a host's value: store it, then tell the listeners. */
void writeAsHost (juce::RangedAudioParameter& parameter, float normalised)
{
    static_cast<juce::AudioProcessorParameter&> (parameter).setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}
} // namespace

TEST (LinkedWrites, PartnersFollowAtOnceAndTheirListenersHearOfItOnlyAtTheFlush)
{
    TamberluneAudioProcessor processor;
    auto& core = processor.getCore();
    CountingListener drive2Listener;
    parameterOf (processor, "drive2").addListener (&drive2Listener);

    struct Case
    {
        const char* written;
        const char* partner;
        float plainValue;
    };
    for (const auto c : { Case { "drive", "drive2", 6.0f }, Case { "drive2", "drive", -4.5f },
                          Case { "lowMidHz2", "lowMidHz1", 730.0f }, Case { "inputGain1", "inputGain2", 3.0f } })
    {
        SCOPED_TRACE (c.written);
        drive2Listener.changes = 0;
        setPlain (processor, c.written, c.plainValue);

        // The value and the audio thread's cache are linked before any flush...
        EXPECT_EQ (parameterOf (processor, c.partner).getValue(), parameterOf (processor, c.written).getValue());
        EXPECT_NEAR (plain (processor, c.partner), c.plainValue, 1.0e-3f);
        // ...but no listener of the partner ran inside the written parameter's listener.
        const bool countsDrive2 = juce::String (c.partner) == "drive2";
        if (countsDrive2)
        {
            EXPECT_EQ (drive2Listener.changes.load(), 0);
        }

        core.flushLinkedWrites();
        if (countsDrive2)
        {
            EXPECT_EQ (drive2Listener.changes.load(), 1);
        }
        EXPECT_NEAR (processor.getValueTreeState().getRawParameterValue (c.partner)->load(), c.plainValue, 1.0e-3f);
    }
    parameterOf (processor, "drive2").removeListener (&drive2Listener);
}

// The flush tells listeners (the host's among them) of what moved and of nothing else: not the
// written parameter again, and no partner that held the value already.
TEST (LinkedWrites, TheFlushNotifiesOnlyThePartnersThatMoved)
{
    struct Case
    {
        const char* name;
        bool linkBefore;
        float drive, drive2; // set before the write, with "link" as linkBefore
        const char* written;
        float value;
        int driveHears, drive2Hears; // notifications at the flush
    };
    const Case cases[] = {
        { "a linked write moves its partner", true, 0.0f, 0.0f, "drive", 6.0f, 0, 1 },
        { "link on moves the lane 2 values that differ", false, 3.0f, -2.0f, "link", 1.0f, 0, 1 },
        { "link on with lane 2 equal moves nothing", false, 3.0f, 3.0f, "link", 1.0f, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TamberluneAudioProcessor processor;
        auto& core = processor.getCore();
        setPlain (processor, "link", c.linkBefore ? 1.0f : 0.0f);
        setPlain (processor, "drive", c.drive);
        setPlain (processor, "drive2", c.drive2);
        core.flushLinkedWrites();

        CountingListener drive, drive2;
        parameterOf (processor, "drive").addListener (&drive);
        parameterOf (processor, "drive2").addListener (&drive2);
        setPlain (processor, c.written, c.value);
        drive.changes = 0;
        drive2.changes = 0;
        core.flushLinkedWrites();
        EXPECT_EQ (drive.changes.load(), c.driveHears);
        EXPECT_EQ (drive2.changes.load(), c.drive2Hears);
        EXPECT_EQ (parameterOf (processor, "drive2").getValue(), parameterOf (processor, "drive").getValue());
        parameterOf (processor, "drive").removeListener (&drive);
        parameterOf (processor, "drive2").removeListener (&drive2);
    }
}

TEST (LinkedWrites, ConcurrentWritersOfBothLanesNeverDeadlockAndEndLinked)
{
    TamberluneAudioProcessor processor;
    auto& core = processor.getCore();
    constexpr int blockSize = 256;
    processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    // Lane-1 members in table order as automation from the audio side, lane-2 members in
    // the opposite order as a controller thread: the order that once locked both up.
    std::atomic<bool> switching { true }, writing { true };
    const auto run = [&]
    {
        std::vector<std::thread> threads;
        threads.emplace_back (
            [&]
            {
                for (int round = 0; writing; ++round)
                    for (const auto& pair : tamberlune::linkedParameterPairs)
                        writeAsHost (parameterOf (processor, pair.lane1), (float) ((round * 7) % 101) / 100.0f);
            });
        threads.emplace_back (
            [&]
            {
                for (int round = 0; writing; ++round)
                    for (auto it = tamberlune::linkedParameterPairs.rbegin();
                         it != tamberlune::linkedParameterPairs.rend(); ++it)
                        parameterOf (processor, it->lane2).setValueNotifyingHost ((float) ((round * 13) % 97) / 96.0f);
            });
        threads.emplace_back (
            [&]
            {
                for (int round = 0; switching; ++round)
                {
                    for (const auto* id : { "link", "inGainLink", "outGainLink" })
                        parameterOf (processor, id).setValueNotifyingHost (round % 3 == 0 ? 0.0f : 1.0f);
                    std::this_thread::sleep_for (std::chrono::microseconds (300));
                }
                for (const auto* id : { "link", "inGainLink", "outGainLink" })
                    parameterOf (processor, id).setValueNotifyingHost (1.0f);
            });
        threads.emplace_back (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                while (writing)
                {
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                }
            });
        threads.emplace_back (
            [&]
            {
                // Stands for the message thread's timer.
                while (writing)
                {
                    core.flushLinkedWrites();
                    std::this_thread::sleep_for (std::chrono::microseconds (500));
                }
            });

        std::this_thread::sleep_for (std::chrono::milliseconds (2000));
        switching = false;
        threads[2].join();
        // Both writers go on with the lanes linked, then stop.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        writing = false;
        for (auto& t : threads)
            if (t.joinable())
                t.join();
    };

    std::packaged_task<void()> task (run);
    auto done = task.get_future();
    std::thread worker (std::move (task));
    if (done.wait_for (std::chrono::seconds (60)) != std::future_status::ready)
    {
        std::fprintf (stderr, "Linked parameter writes from several threads deadlocked.\n");
        std::abort();
    }
    worker.join();

    core.flushLinkedWrites();
    const auto& cache = core.getCache();
    ASSERT_TRUE (cache.link);
    for (const auto& pair : tamberlune::linkedParameterPairs)
    {
        SCOPED_TRACE (pair.lane1);
        auto& lane1 = parameterOf (processor, pair.lane1);
        auto& lane2 = parameterOf (processor, pair.lane2);
        // Plain values: a switch's normalised values differ while both mean the same state.
        EXPECT_EQ (lane1.convertFrom0to1 (lane1.getValue()), lane2.convertFrom0to1 (lane2.getValue()));
        // The tree (and so the host and the saved state) heard of both values.
        for (auto* p : { &lane1, &lane2 })
            EXPECT_NEAR (processor.getValueTreeState().getRawParameterValue (p->paramID)->load(),
                         p->convertFrom0to1 (p->getValue()), 1.0e-4f);
    }
    // The audio thread's cache holds the same values.
    const int lane2Drive = tamberlune::parameterIndex ("drive2");
    EXPECT_FLOAT_EQ (cache.floatField ((size_t) lane2Drive - tamberlune::numSwitchParameters)->get(),
                     plain (processor, "drive2"));
    EXPECT_FLOAT_EQ (cache.drive.get(), plain (processor, "drive"));
    EXPECT_EQ (cache.laneABypass.get(), cache.laneBBypass.get());
    processor.releaseResources();
}

TEST (LinkedWrites, NonFiniteHostValuesNeverReachAParameter)
{
    TamberluneAudioProcessor processor;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float bad : { nan, inf, -inf })
    {
        for (const auto* id : tamberlune::parameterIds)
        {
            SCOPED_TRACE (id);
            auto& parameter = parameterOf (processor, id);
            const float before = parameter.getValue();
            writeAsHost (parameter, bad);
            EXPECT_TRUE (std::isfinite (parameter.getValue()));
            // The two choices snap anything to one of their entries; every other parameter keeps its value.
            if (! parameter.isDiscrete() || parameter.isBoolean())
            {
                EXPECT_EQ (parameter.getValue(), before);
            }
        }
    }
    processor.getCore().flushLinkedWrites();

    // Nothing that is not a number reached the cache or the saved state.
    const auto state = processor.getCore().saveState().getChild (0);
    for (const auto& child : state)
        EXPECT_TRUE (std::isfinite ((double) child.getProperty ("value"))) << child.getProperty ("id").toString();
    EXPECT_TRUE (std::isfinite (processor.getCore().getCache().drive.get()));
}

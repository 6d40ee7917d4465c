// The audio thread only stores: a host's first change of any parameter allocates
// nothing there, and neither the partners it moves nor a new latency are told to
// anyone from processBlock; the message thread tells them.
#include "tests/engine/audio/AllocationCounter.h"
#include "tests/engine/audio/AudioPathTestSupport.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace tamberlune::testing;

namespace
{
/** What JUCE's VST3 wrapper does with a host's value on the audio thread: store it, then tell the listeners. */
void writeAsHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.setValue (normalised);
    parameter.sendValueChangedMessageToListeners (normalised);
}

/** Notes every thread that tells the host of a parameter or of a latency change. */
struct HostSide : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (index == watched && std::this_thread::get_id() != messageThread)
            ++watchedOffTheMessageThread;
        watchedChanges += index == watched;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged)
            return;
        ++latencyChanges;
        if (std::this_thread::get_id() != messageThread)
            ++latencyOffTheMessageThread;
    }

    const std::thread::id messageThread = std::this_thread::get_id();
    int watched = -1;
    std::atomic<int> watchedChanges { 0 }, watchedOffTheMessageThread { 0 };
    std::atomic<int> latencyChanges { 0 }, latencyOffTheMessageThread { 0 };
};
} // namespace

// Every parameter's first change after the instance is made, as a host's automation on the
// audio thread, with the block that plays it: no allocation. The link switches turn on as
// well as off, which moves every partner they govern.
TEST (AudioThreadStoresOnly, TheFirstChangeOfEveryParameterAllocatesNothing)
{
    struct Row
    {
        std::string id;
        float from, to; // normalised: set on the message thread, then by the host's audio thread
    };
    std::vector<Row> rows;
    {
        TamberluneAudioProcessor defaults;
        for (const auto* id : tamberlune::parameterIds)
        {
            const float value = parameterOf (defaults, id).getValue();
            rows.push_back ({ id, value, value < 0.5f ? 1.0f : 0.0f });
        }
    }
    for (const auto* id : { "link", "inGainLink", "outGainLink" })
        rows.push_back ({ std::string (id) + " on", 0.0f, 1.0f });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        const auto id = row.id.substr (0, row.id.find (' '));
        TamberluneAudioProcessor p;
        p.prepareToPlay (48000.0, 512);
        auto& parameter = parameterOf (p, id.c_str());
        if (! juce::exactlyEqual (parameter.getValue(), row.from)) // a write would tell its listeners
        {
            parameter.setValueNotifyingHost (row.from);
            p.getCore().flushOnMessageThread();
        }

        long made = -1;
        std::thread (
            [&]
            {
                juce::AudioBuffer<float> block (2, 512);
                juce::MidiBuffer midi;
                block.clear();
                AllocationCounter counter;
                writeAsHost (parameter, row.to);
                p.processBlock (block, midi);
                p.processBlock (block, midi);
                made = counter.count();
            })
            .join();
        EXPECT_EQ (made, 0);
        EXPECT_FLOAT_EQ (parameter.getValue(), parameter.convertTo0to1 (parameter.convertFrom0to1 (row.to)));
    }
}

// A host moves lane 1's input gain and the quality on the audio thread: the partner follows at
// once and the lanes apply the new latency, but the host hears of both from the message thread.
TEST (AudioThreadStoresOnly, PartnersAndLatencyReachTheHostFromTheMessageThread)
{
    TamberluneAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    ASSERT_EQ (p.getLatencySamples(), 30);
    HostSide host;
    host.watched = parameterOf (p, "inputGain2").getParameterIndex();
    p.addListener (&host);

    std::thread (
        [&]
        {
            juce::AudioBuffer<float> block (2, 512);
            juce::MidiBuffer midi;
            block.clear();
            writeAsHost (parameterOf (p, "inputGain1"), 0.25f);
            auto& quality = parameterOf (p, "quality");
            writeAsHost (quality, quality.convertTo0to1 (3.0f)); // Master: 53 samples
            for (int i = 0; i < 8; ++i)
                p.processBlock (block, midi);
            p.processBlockBypassed (block, midi);
        })
        .join();

    EXPECT_FLOAT_EQ (parameterOf (p, "inputGain2").getValue(), 0.25f);
    EXPECT_EQ (p.getAudioPathLatency(), 53);
    EXPECT_EQ (host.watchedChanges.load(), 0);
    EXPECT_EQ (host.latencyChanges.load(), 0);
    EXPECT_EQ (p.getLatencySamples(), 30);

    p.getCore().flushOnMessageThread();
    EXPECT_EQ (host.watchedChanges.load(), 1);
    EXPECT_EQ (host.latencyChanges.load(), 1);
    EXPECT_EQ (host.watchedOffTheMessageThread.load(), 0);
    EXPECT_EQ (host.latencyOffTheMessageThread.load(), 0);
    EXPECT_EQ (p.getLatencySamples(), 53);

    // Nothing new: nothing more.
    p.getCore().flushOnMessageThread();
    EXPECT_EQ (host.watchedChanges.load(), 1);
    EXPECT_EQ (host.latencyChanges.load(), 1);
    p.removeListener (&host);
}

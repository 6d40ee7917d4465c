// The CLAP layer in-process, so that the test can act on the plug-in side
// the way the editor, programs and the engine-mode follower do, and watch
// what reaches the host.

#include "plugin/clap/ClapPluginInstance.h"
#include "tests/clap/ClapTestHost.h"
#include "engine/TamberluneAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
/** The product's processor, recording what the host context tells it. */
class RecordingProcessor final : public TamberluneAudioProcessor
{
public:
    void updateTrackProperties (const TrackProperties& properties) override { track = properties; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        position = getPlayHead() != nullptr ? getPlayHead()->getPosition()
                                            : juce::Optional<juce::AudioPlayHead::PositionInfo>();
        TamberluneAudioProcessor::processBlock (buffer, midi);
    }

    using TamberluneAudioProcessor::processBlock;

    TrackProperties track;
    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
};

RecordingProcessor* lastProcessor = nullptr;

juce::AudioProcessor* makeProcessor()
{
    lastProcessor = new RecordingProcessor();
    return lastProcessor;
}

const char* features[] = { "effect", nullptr };
const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT, "test.layer", "Layer", "", "", "", "", "1", "", features
};

const clap_plugin_t* makeInstance (const clap_host_t* host)
{
    return (new tamberlune::clap::ClapPluginInstance (host, &descriptor, &makeProcessor))->clapPlugin();
}

struct Expected
{
    uint16_t type;
    double value;
};

/** Counts a parameter's value notifications and keeps the last value. */
struct ValueCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override
    {
        ++calls;
        last = value;
    }
    void parameterGestureChanged (int, bool) override {}
    std::atomic<int> calls { 0 };
    std::atomic<float> last { -1.0f };
};

class ClapLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE (host.plugin, nullptr);
        processor = lastProcessor;
    }

    void TearDown() override
    {
        for (const auto& violation : host.threadViolations())
            ADD_FAILURE() << violation;
    }

    juce::AudioProcessorParameter& parameter (const juce::String& id) const
    {
        for (auto* p : processor->getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
                withId != nullptr && withId->paramID == id)
                return *p;

        throw std::runtime_error ("no parameter " + id.toStdString());
    }

    /** One 512-sample block on the host's audio thread, with one host value at sample 100. */
    void processABlockWithOneValue (const char* id, double value)
    {
        EventList in, out;
        in.addValue (parameterIdFor (id), value, 100);
        std::vector<float> l (512), r (512);
        host.runOnAudioThread ([&] { host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512, &in, &out); });
    }

    /** The events of one parameter in the flushed list, in order. */
    static std::vector<Expected> eventsFor (const EventList& events, clap_id id)
    {
        std::vector<Expected> found;

        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& header = events.at (i);

            if (header.type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto& value = reinterpret_cast<const clap_event_param_value_t&> (header);

                if (value.param_id == id)
                    found.push_back ({ header.type, value.value });
            }
            else if (reinterpret_cast<const clap_event_param_gesture_t&> (header).param_id == id)
            {
                found.push_back ({ header.type, 0.0 });
            }
        }

        return found;
    }

    ClapTestHost host { &makeInstance };
    RecordingProcessor* processor = nullptr;
};
} // namespace

TEST_F (ClapLayerTest, AnEditorGestureReachesTheHostThroughOneFlushRequest)
{
    auto& mix = parameter ("mix");
    mix.beginChangeGesture();
    mix.setValueNotifyingHost (0.3f);
    mix.setValueNotifyingHost (0.4f);
    mix.endChangeGesture();
    EXPECT_EQ (host.flushRequests.load(), 1);

    EventList none, out;
    host.flush (none, out);

    const auto events = eventsFor (out, parameterIdFor ("mix"));
    ASSERT_EQ (events.size(), 4u);
    EXPECT_EQ (events[0].type, CLAP_EVENT_PARAM_GESTURE_BEGIN);
    EXPECT_EQ (events[1].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_NEAR (events[1].value, 0.3, 1.0e-6);
    EXPECT_EQ (events[2].type, CLAP_EVENT_PARAM_VALUE);
    EXPECT_NEAR (events[2].value, 0.4, 1.0e-6);
    EXPECT_EQ (events[3].type, CLAP_EVENT_PARAM_GESTURE_END);

    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out.at (i).flags, 0u);

    // A change outside a gesture comes wrapped in one, and asks again.
    mix.setValueNotifyingHost (0.5f);
    EXPECT_EQ (host.flushRequests.load(), 2);
    out.clear();
    host.flush (none, out);
    EXPECT_TRUE (out.valuesAreWrappedInGestures (parameterIdFor ("mix")));
}

TEST_F (ClapLayerTest, AProgramLoadGoesBackValueByValue)
{
    processor->setCurrentProgram (processor->getNumPrograms() - 1);
    EXPECT_EQ (host.flushRequests.load(), 1);

    EventList none, out;
    host.flush (none, out);
    ASSERT_GT (out.size(), 0u);

    int changed = 0;

    for (uint32_t i = 0; i < host.params->count (host.plugin); ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE (host.params->get_info (host.plugin, i, &info));
        double sent = 0.0;

        if (out.lastValueFor (info.id, sent))
        {
            ++changed;
            EXPECT_TRUE (out.valuesAreWrappedInGestures (info.id)) << info.name;
            EXPECT_NEAR (sent, host.valueOf (info.id), 1.0e-4 * std::max (1.0, std::abs (sent))) << info.name;
        }
    }

    EXPECT_GT (changed, 1);
}

// The host asked for the state, so it hears of it as no edit: no events, no dirty mark,
// not even for what the state moves beyond the values (program number, linked partners,
// editor scale); only one value rescan, from the main-thread callback the load asks for.
// An edit in the editor afterwards still goes out.
TEST_F (ClapLayerTest, AStateLoadAsksOnlyForAValueRescanButAnEditAfterwardsGoesOut)
{
    processor->setCurrentProgram (6); // "link" off, lane 2 its own
    processor->setEditorScaleStep (3);
    parameter ("drive2").setValueNotifyingHost (0.2f);
    const auto saved = host.saveState();

    processor->setCurrentProgram (0); // "link" back on: lane 2 follows lane 1
    parameter ("mix").setValueNotifyingHost (0.9f);
    processor->setEditorScaleStep (1);

    EventList none, out;
    host.flush (none, out);
    host.pump (50);
    const auto requestsBefore = host.flushRequests.load();
    const auto callbacksBefore = host.callbackRequests.load();

    ASSERT_TRUE (host.loadState (saved, 64));
    EXPECT_EQ (processor->getCurrentProgram(), 6);
    EXPECT_EQ (processor->getEditorScaleStep(), 3);
    EXPECT_NEAR (parameter ("drive2").getValue(), 0.2f, 1.0e-6f);

    host.pump (200);
    out.clear();
    host.flush (none, out);
    EXPECT_EQ (out.size(), 0u);
    EXPECT_EQ (host.valueRescans.load(), 1);
    EXPECT_EQ (host.dirtyMarks.load(), 0);
    EXPECT_EQ (host.flushRequests.load(), requestsBefore);
    EXPECT_EQ (host.callbackRequests.load(), callbacksBefore + 1);

    auto& mix = parameter ("mix");
    mix.beginChangeGesture();
    mix.setValueNotifyingHost (0.3f);
    mix.endChangeGesture();
    EXPECT_EQ (host.flushRequests.load(), requestsBefore + 1);
    host.flush (none, out);
    EXPECT_TRUE (out.valuesAreWrappedInGestures (parameterIdFor ("mix")));
}

TEST_F (ClapLayerTest, AnOverflowingQueueFallsBackToAValueRescan)
{
    auto& mix = parameter ("mix");

    for (int i = 0; i < 3000; ++i)
        mix.setValueNotifyingHost ((i % 2) != 0 ? 0.2f : 0.8f);

    host.pump (20);
    EXPECT_GE (host.valueRescans.load(), 1);

    EventList none, out;
    host.flush (none, out);
    EXPECT_LE (out.size(), 4096u);
}

TEST_F (ClapLayerTest, TheHostsContextReachesTheProcessor)
{
    // Track name and colour, read at start.
    ASSERT_TRUE (processor->track.name.has_value());
    EXPECT_EQ (*processor->track.name, "Bass");
    ASSERT_TRUE (processor->track.colour.has_value());
    EXPECT_EQ (*processor->track.colour,
               juce::Colour ((juce::uint8) 200, (juce::uint8) 40, (juce::uint8) 40, (juce::uint8) 255));

    // Render mode.
    ASSERT_NE (host.render, nullptr);
    ASSERT_TRUE (host.render->set (host.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (processor->isNonRealtime());
    ASSERT_TRUE (host.render->set (host.plugin, CLAP_RENDER_REALTIME));
    EXPECT_FALSE (processor->isNonRealtime());

    // Transport: playing at 120 BPM, then a free-running host without one.
    clap_event_transport_t transport {};
    transport.header = { sizeof (transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    transport.flags = CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
    transport.tempo = 120.0;
    transport.song_pos_beats = 8 * CLAP_BEATTIME_FACTOR;

    ASSERT_TRUE (host.activate (48000.0, 256));
    std::vector<float> l (64, 0.0f), r (64, 0.0f);

    host.runOnAudioThread (
        [&] {
            host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 64, nullptr, nullptr, &transport);
        });

    ASSERT_TRUE (processor->position.hasValue());
    EXPECT_TRUE (processor->position->getIsPlaying());
    EXPECT_EQ (processor->position->getBpm().orFallback (0.0), 120.0);
    EXPECT_EQ (processor->position->getPpqPosition().orFallback (0.0), 8.0);

    host.runOnAudioThread ([&] { host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 64); });
    EXPECT_FALSE (processor->position.hasValue());
}

// The host writes one member of a linked pair: whether it flushes while inactive or
// processes (with or without frames), the partner's value comes back in the same
// call, once, marked as following the host's write, and nothing comes later.
TEST_F (ClapLayerTest, ALinkedPartnerComesBackInTheSameCallOnceAndNotForRecording)
{
    ASSERT_GE (parameter ("inGainLink").getValue(), 0.5f);
    const auto written = parameterIdFor ("inputGain1");
    const auto partner = parameterIdFor ("inputGain2");

    struct Row
    {
        const char* what;
        bool active;
        uint32_t frames;
    };

    const Row rows[] = {
        { "flush while inactive", false, 0 },
        { "process without frames", true, 0 },
        { "process", true, 64 },
    };

    double value = -3.0;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        value -= 1.0;
        EventList in, out;
        in.addValue (written, value);

        if (row.active)
        {
            ASSERT_TRUE (host.activate (48000.0, 64));
            std::vector<float> l (64), r (64);
            host.runOnAudioThread (
                [&] {
                    host.process ({ l.data(), r.data() }, { l.data(), r.data() }, row.frames, &in, &out);
                });
        }
        else
        {
            host.flush (in, out);
        }

        EXPECT_TRUE (eventsFor (out, written).empty()) << "the host's own value is not echoed";
        double sent = 0.0;
        ASSERT_TRUE (out.lastValueFor (partner, sent));
        EXPECT_NEAR (sent, value, 1.0e-6);
        int values = 0;
        for (const auto& event : eventsFor (out, partner))
            values += event.type == CLAP_EVENT_PARAM_VALUE;
        EXPECT_EQ (values, 1);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NE (out.at (i).flags & CLAP_EVENT_DONT_RECORD, 0u);

        // Nothing follows: no request for another flush, nothing in the next one.
        const auto requests = host.flushRequests.load();
        host.pump (100);
        EXPECT_EQ (host.flushRequests.load(), requests);
        out.clear();
        EventList none;
        host.flush (none, out);
        EXPECT_EQ (out.size(), 0u);

        if (row.active)
            host.deactivate();
    }
}

// Host automation inside one process call: each parameter's listeners (the tree, the editor)
// hear of it once, with the last value, on the main thread (never on the audio thread), and
// nothing of it goes back to the host.
TEST_F (ClapLayerTest, AutomationInOneCallReachesTheListenersOnceWithTheLastValue)
{
    struct Row
    {
        const char* id;
        std::vector<double> values; // one every 64 samples
    };

    const Row rows[] = {
        { "drive", { 1.0, 2.0, 3.0, 4.5 } },
        { "mix", { 0.9, 0.2 } },
        { "bypass", { 1.0 } },
    };

    ASSERT_TRUE (host.activate (48000.0, 512));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto& target = parameter (row.id);
        ValueCounter counter;
        target.addListener (&counter);

        EventList in, out;
        for (size_t i = 0; i < row.values.size(); ++i)
            in.addValue (parameterIdFor (row.id), row.values[i], (uint32_t) (64 * i));

        std::vector<float> l (512), r (512);
        host.runOnAudioThread ([&] { host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512, &in, &out); });
        EXPECT_EQ (counter.calls.load(), 0) << "the audio thread tells no listener";
        host.serveCallbackRequest();
        EventList none, afterwards;
        host.runOnAudioThread (
            [&] {
                host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 512, &none, &afterwards);
            });
        target.removeListener (&counter);

        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&target);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (counter.calls.load(), 1);
        EXPECT_NEAR (ranged->convertFrom0to1 (counter.last.load()), row.values.back(), 1.0e-4);
        const auto* inTree = processor->getValueTreeState().getRawParameterValue (row.id);
        ASSERT_NE (inTree, nullptr);
        EXPECT_NEAR (inTree->load(), row.values.back(), 1.0e-4) << "the tree holds the host's last value";
        EXPECT_TRUE (eventsFor (out, parameterIdFor (row.id)).empty()) << "the host's own values are not echoed";
        EXPECT_TRUE (eventsFor (afterwards, parameterIdFor (row.id)).empty()) << "nor after the listeners heard";
    }

    host.deactivate();
}

// A host that never calls on_main_thread (its request_callback does nothing) but serves our event
// loop's descriptors: the listeners hear of its automation at the loop's next turn, as when an open
// editor's timer posts its next message.
TEST_F (ClapLayerTest, AutomationReachesTheListenersThroughTheEventLoopOfAHostThatNeverCallsBack)
{
    host.servesCallbacks = false;
    ASSERT_TRUE (host.activate (48000.0, 512)); // starts the event loop in such a host
    auto& drive = parameter ("drive");
    ValueCounter counter;
    drive.addListener (&counter);

    processABlockWithOneValue ("drive", 4.5);
    host.pump (20);
    EXPECT_EQ (counter.calls.load(), 0) << "nothing turned the loop yet";

    juce::MessageManager::callAsync ([] {});
    host.pump (50);
    drive.removeListener (&counter);
    EXPECT_EQ (counter.calls.load(), 1);
    const auto* inTree = processor->getValueTreeState().getRawParameterValue ("drive");
    ASSERT_NE (inTree, nullptr);
    EXPECT_NEAR (inTree->load(), 4.5, 1.0e-4);
    host.deactivate();
}

// A state the host saves straight after automation, before any main-thread callback, holds the
// host's value and the linked partner it moved; the partner's listeners hear of it once.
TEST_F (ClapLayerTest, AStateSavedRightAfterAutomationHoldsTheValuesItMoved)
{
    ASSERT_TRUE (host.activate (48000.0, 512));
    auto& partner = parameter ("drive2");
    ValueCounter counter;
    partner.addListener (&counter);

    processABlockWithOneValue ("drive", 7.5);
    EXPECT_EQ (counter.calls.load(), 0);

    EXPECT_FALSE (host.saveState().empty());
    for (const char* id : { "drive", "drive2" })
    {
        SCOPED_TRACE (id);
        const auto* inTree = processor->getValueTreeState().getRawParameterValue (id);
        ASSERT_NE (inTree, nullptr);
        EXPECT_NEAR (inTree->load(), 7.5, 1.0e-4);
        EXPECT_NEAR (processor->getValueTreeState().state.getChildWithProperty ("id", id).getProperty ("value"), 7.5,
                     1.0e-4);
    }

    host.serveCallbackRequest();
    partner.removeListener (&counter);
    EXPECT_EQ (counter.calls.load(), 1);
    host.deactivate();
}

// Automation that moves a linked partner is settled inside the process call that carries it: the
// audio thread leaves no wish for a flush on the message thread (which would wake another thread).
TEST_F (ClapLayerTest, AutomationThatMovesAPartnerLeavesNoFlushForTheMessageThread)
{
    ASSERT_TRUE (host.activate (48000.0, 64));
    const auto flushesBefore = processor->getCore().getMessageThreadFlushCount();
    std::vector<float> l (64), r (64);
    double sent = 0.0;

    for (int call = 0; call < 8; ++call)
    {
        EventList in, out;
        in.addValue (parameterIdFor ("drive"), 1.0 + call, (uint32_t) (8 * call));
        host.runOnAudioThread ([&] { host.process ({ l.data(), r.data() }, { l.data(), r.data() }, 64, &in, &out); });
        EXPECT_TRUE (out.lastValueFor (parameterIdFor ("drive2"), sent));
    }

    host.pump (200);
    EXPECT_NEAR (sent, 8.0, 1.0e-6);
    EXPECT_EQ (processor->getCore().getMessageThreadFlushCount(), flushesBefore);
    host.deactivate();
}

// A program the host loads from its preset browser plays exactly as the one the editor's
// program menu loads (the processor's program call): the same values, and while audio
// plays the same glide into them, sample for sample.
TEST (ClapLayerPresetLoad, PlaysExactlyAsTheEditorsProgramMenu)
{
    ClapTestHost fromBrowser { &makeInstance };
    auto* browserSide = lastProcessor;
    ClapTestHost fromEditor { &makeInstance };
    auto* editorSide = lastProcessor;
    ASSERT_NE (fromBrowser.presetLoad, nullptr);
    // One noise seed for both.
    ASSERT_TRUE (fromEditor.loadState (fromBrowser.saveState(), 4096));

    constexpr uint32_t frames = 256;

    for (const int program : { 7, 2, 9 })
    {
        SCOPED_TRACE (program);

        for (auto* host : { &fromBrowser, &fromEditor })
            ASSERT_TRUE (host->activate (48000.0, frames));

        const auto play = [&] (ClapTestHost& host, int blocks)
        {
            std::vector<float> output;
            host.runOnAudioThread (
                [&]
                {
                    for (int block = 0; block < blocks; ++block)
                    {
                        std::vector<float> l (frames), r (frames);
                        for (uint32_t i = 0; i < frames; ++i)
                        {
                            const auto t = (double) (block * (int) frames + (int) i) / 48000.0;
                            l[i] = (float) (0.4 * std::sin (2.0 * M_PI * 220.0 * t));
                            r[i] = (float) (0.3 * std::sin (2.0 * M_PI * 330.0 * t));
                        }
                        host.process ({ l.data(), r.data() }, { l.data(), r.data() }, frames);
                        output.insert (output.end(), l.begin(), l.end());
                        output.insert (output.end(), r.begin(), r.end());
                    }
                });
            return output;
        };

        EXPECT_EQ (play (fromBrowser, 8), play (fromEditor, 8));

        const auto key = std::to_string (program);
        ASSERT_TRUE (fromBrowser.presetLoad->from_location (fromBrowser.plugin, CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN,
                                                            nullptr, key.c_str()));
        editorSide->setCurrentProgram (program);

        EXPECT_EQ (play (fromBrowser, 24), play (fromEditor, 24));
        EXPECT_EQ (browserSide->getCurrentProgram(), program);
        EXPECT_EQ (fromBrowser.saveState(), fromEditor.saveState());
        EXPECT_EQ (browserSide->getCore().getUndoManager().getUndoDescription(),
                   editorSide->getCore().getUndoManager().getUndoDescription());

        for (auto* host : { &fromBrowser, &fromEditor })
            host->deactivate();
    }
}

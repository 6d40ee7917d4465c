// A CLAP host's first event for any parameter of a fresh instance, and the
// process calls that play it, allocate nothing on the audio thread: not in the
// layer, not in the parameters' listeners, not for the partners the link rules move.

#include "tests/engine/audio/AllocationCounter.h"
#include "plugin/clap/ClapPluginInstance.h"
#include "tests/clap/ClapTestHost.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/TamberluneAudioProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
TamberluneAudioProcessor* lastProcessor = nullptr;

juce::AudioProcessor* makeProcessor()
{
    lastProcessor = new TamberluneAudioProcessor();
    return lastProcessor;
}

const char* features[] = { "effect", nullptr };
const clap_plugin_descriptor_t descriptor { CLAP_VERSION_INIT, "test.allocation", "Allocation", "", "", "", "", "1", "",
                                            features };

const clap_plugin_t* makeInstance (const clap_host_t* host)
{
    return (new tamberlune::clap::ClapPluginInstance (host, &descriptor, &makeProcessor))->clapPlugin();
}

/** Output events that the host takes without storing them (so the count is the plug-in's alone). */
struct DiscardingOutput
{
    clap_output_events_t list { this, [] (const clap_output_events_t*, const clap_event_header_t*) { return true; } };
};
} // namespace

TEST (ClapLayerAllocation, TheFirstEventOfEveryParameterAllocatesNothing)
{
    struct Row
    {
        std::string id;
        bool fromOff; // the switch is set off on the main thread first, then the host turns it on
    };
    std::vector<Row> rows;
    for (const auto* id : tamberlune::parameterIds)
        rows.push_back ({ id, false });
    for (const auto* id : { "link", "inGainLink", "outGainLink" })
        rows.push_back ({ id, true });

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id + (row.fromOff ? " on" : ""));
        ClapTestHost host { &makeInstance };
        ASSERT_NE (lastProcessor, nullptr);
        auto& parameter = *lastProcessor->getValueTreeState().getParameter (row.id);
        if (row.fromOff)
            parameter.setValueNotifyingHost (0.0f);
        const float to = row.fromOff || parameter.getValue() < 0.5f ? 1.0f : 0.0f;
        ASSERT_TRUE (host.activate (48000.0, 512));

        EventList in;
        in.addValue (parameterIdFor (row.id), (double) parameter.convertFrom0to1 (to));
        long made = -1;
        host.runOnAudioThread (
            [&]
            {
                std::vector<float> left (512, 0.0f), right (512, 0.0f);
                float* channels[] = { left.data(), right.data() };
                clap_audio_buffer_t buffers { channels, nullptr, 2, 0, 0 };
                DiscardingOutput out;
                EventList none;
                clap_process_t data { -1, 512, nullptr, &buffers, &buffers, 1, 1, in.input(), &out.list };

                tamberlune::testing::AllocationCounter counter;
                host.plugin->process (host.plugin, &data);
                data.in_events = none.input();
                host.plugin->process (host.plugin, &data);
                made = counter.count();
            });
        EXPECT_EQ (made, 0);
        EXPECT_FLOAT_EQ (parameter.getValue(), parameter.convertTo0to1 (parameter.convertFrom0to1 (to)));
    }
}

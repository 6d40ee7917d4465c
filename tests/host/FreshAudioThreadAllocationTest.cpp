// A host calls process from audio threads of its own that never touched the module
// before (every DAW does). From the first event such a thread delivers, nothing inside
// the module's process allocates, in either format: not the parameter's listeners, not
// the partners a link moves, not the news of a latency change, and not the thread-local
// storage that the C library would make on a thread's first use of a dlopen'd module's.
#include "tests/host/PlainClapModule.h"
#include "tests/host/PlainVst3Module.h"
#include "tests/host/ThreadMallocCounter.h"

#include <clap/events.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace tamberlune::hosttest;
using namespace Steinberg;

namespace
{
constexpr int blockSize = 256;

struct Change
{
    const char* id;    // the parameter's ID (CLAP)
    const char* title; // its title (VST3)
    double plain;      // the value the host sends, plain (CLAP)
    double normalised; // and normalised (VST3)
};

// A plain float, a choice that moves the latency, a member of a linked pair (its
// partner follows), and the switch that links both lanes.
const Change changes[] = {
    { "drive", "Drive", 6.0, 0.75 },
    { "quality", "Quality", 3.0, 1.0 },
    { "inputGain1", "Input 1", -6.0, 0.3 },
    { "link", "Link L/R", 0.0, 0.0 },
};

/** Runs f on a new thread, as a host's fresh audio thread, and waits for it. */
template <typename Function>
void onAFreshThread (Function&& f)
{
    std::thread (std::forward<Function> (f)).join();
}

uint32_t clapIdFor (const std::string& text)
{
    uint32_t h = 0;
    for (auto c : text)
        h = 31u * h + (uint32_t) (unsigned char) c;
    return h;
}

/** One parameter value event for a CLAP process call. */
struct OneClapEvent
{
    clap_event_param_value_t event {};
    clap_input_events_t list { this, [] (const clap_input_events_t*) -> uint32_t { return 1; },
                               [] (const clap_input_events_t* l, uint32_t) -> const clap_event_header_t*
                               { return &static_cast<const OneClapEvent*> (l->ctx)->event.header; } };
};

const clap_output_events_t droppedEvents { nullptr, [] (const clap_output_events_t*, const clap_event_header_t*)
                                           { return true; } };
const clap_input_events_t noEvents { nullptr, [] (const clap_input_events_t*) -> uint32_t { return 0; },
                                     [] (const clap_input_events_t*, uint32_t) -> const clap_event_header_t*
                                     { return nullptr; } };
} // namespace

TEST (FreshAudioThread, Vst3ProcessAllocatesNothingFromTheFirstEvent)
{
    PlainVst3Module module { vst3BinaryPath() };
    ASSERT_TRUE (module.isLoaded());

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.title);
        PlainVst3Instance instance { *module.factory, 48000.0, blockSize };
        ASSERT_TRUE (instance.isValid());
        ASSERT_TRUE (instance.joinController());
        Vst::ParamID id {};
        ASSERT_TRUE (instance.findParameter (change.title, id));

        // Everything the host side needs is made before the audio thread starts.
        ParameterChanges in, out;
        Steinberg::int32 queueIndex = 0, pointIndex = 0;
        in.addParameterData (id, queueIndex)->addPoint (0, change.normalised, pointIndex);
        std::vector<float> inLeft (blockSize, 0.25f), inRight (blockSize, -0.25f), left (blockSize), right (blockSize);
        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { left.data(), right.data() };
        Vst::AudioBusBuffers inBus {}, outBus {};
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inputs;
        outBus.channelBuffers32 = outputs;
        Vst::ProcessData data {};
        data.processMode = Vst::kRealtime;
        data.symbolicSampleSize = Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        data.inputParameterChanges = &in;
        data.outputParameterChanges = &out;

        long allocations = -1;
        onAFreshThread (
            [&]
            {
                const ThreadMallocCounter counter;
                for (int block = 0; block < 3; ++block)
                    instance.processor->process (data);
                allocations = counter.count();
            });
        EXPECT_EQ (allocations, 0);
    }
}

TEST (FreshAudioThread, ClapProcessAllocatesNothingFromTheFirstEvent)
{
    PlainClapModule module { clapBinaryPath() };
    ASSERT_TRUE (module.isLoaded());
    const auto ids = module.pluginIds();
    ASSERT_FALSE (ids.empty());

    clap_host_t host {};
    host.clap_version = CLAP_VERSION;
    host.name = "fresh audio thread";
    host.vendor = host.url = "";
    host.version = "1";
    host.get_extension = [] (const clap_host_t*, const char*) -> const void* { return nullptr; };
    host.request_restart = host.request_process = host.request_callback = [] (const clap_host_t*) {};

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.id);
        const auto* plugin = module.factory->create_plugin (module.factory, &host, ids.front().c_str());
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->init (plugin));
        ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, blockSize));

        OneClapEvent event;
        event.event.header = { sizeof (event.event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
        event.event.param_id = clapIdFor (change.id);
        event.event.note_id = -1;
        event.event.port_index = event.event.channel = event.event.key = -1;
        event.event.value = change.plain;
        std::vector<float> inLeft (blockSize, 0.25f), inRight (blockSize, -0.25f), left (blockSize), right (blockSize);
        float* inputs[] = { inLeft.data(), inRight.data() };
        float* outputs[] = { left.data(), right.data() };
        clap_audio_buffer_t inBus {}, outBus {};
        inBus.data32 = inputs;
        outBus.data32 = outputs;
        inBus.channel_count = outBus.channel_count = 2;
        clap_process_t process {};
        process.steady_time = -1;
        process.frames_count = blockSize;
        process.audio_inputs = &inBus;
        process.audio_outputs = &outBus;
        process.audio_inputs_count = process.audio_outputs_count = 1;
        process.out_events = &droppedEvents;

        long allocations = -1;
        onAFreshThread (
            [&]
            {
                const ThreadMallocCounter counter;
                plugin->start_processing (plugin);
                process.in_events = &event.list;
                plugin->process (plugin, &process);
                process.in_events = &noEvents;
                plugin->process (plugin, &process);
                allocations = counter.count();
                plugin->stop_processing (plugin);
            });
        EXPECT_EQ (allocations, 0);

        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }
}

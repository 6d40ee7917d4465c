// What the CLAP layer adds to a block: the same processor driven through
// processBlock directly and through the CLAP process call, without parameter
// changes and with eight per block (set on the parameters directly, or sent
// as host events whose link mirroring sends events back), and a flood of
// 10 000 events in one block over every parameter. 48 kHz stereo noise,
// Design quality. And a routing switch as a host meets it: "link" or
// "stereoMode" sent as an event at Master, each block after it in thread CPU
// time against a steady block; and one event after other work has filled the
// caches.
#include "plugin/clap/ClapPluginInstance.h"
#include "bench/SwitchCost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr uint32_t maxFrames = 512;

juce::AudioProcessor* lastProcessor = nullptr;

juce::AudioProcessor* makeProcessor()
{
    lastProcessor = createPluginFilter();
    return lastProcessor;
}

const char* features[] = { "effect", nullptr };
const clap_plugin_descriptor_t descriptor {
    CLAP_VERSION_INIT, "bench.layer", "Layer", "", "", "", "", "1", "", features
};

clap_id idFor (const char* text)
{
    uint32_t h = 0;

    for (auto* c = text; *c != 0; ++c)
        h = 31u * h + (uint32_t) (unsigned char) *c;

    return h;
}

/** A host that offers nothing and accepts every output event. */
struct BenchHost
{
    BenchHost()
    {
        host.clap_version = CLAP_VERSION;
        host.name = "bench";
        host.version = "1";
        host.get_extension = [] (const clap_host_t*, const char*) -> const void* { return nullptr; };
        host.request_restart = [] (const clap_host_t*) {};
        host.request_process = [] (const clap_host_t*) {};
        host.request_callback = [] (const clap_host_t*) {};

        plugin = (new tamberlune::clap::ClapPluginInstance (&host, &descriptor, &makeProcessor))->clapPlugin();
        plugin->init (plugin);
        plugin->activate (plugin, sampleRate, 1, maxFrames);
        plugin->start_processing (plugin);

        juce::Random random (1234);

        for (auto* channel : { &left, &right })
        {
            channel->resize (maxFrames);

            for (auto& s : *channel)
                s = 0.35f * (2.0f * random.nextFloat() - 1.0f);
        }

        inputs = { left.data(), right.data() };
        outputs = { outLeft.data(), outRight.data() };
    }

    ~BenchHost()
    {
        plugin->stop_processing (plugin);
        plugin->deactivate (plugin);
        plugin->destroy (plugin);
    }

    clap_host_t host {};
    const clap_plugin_t* plugin = nullptr;
    std::vector<float> left, right, outLeft = std::vector<float> (maxFrames), outRight = std::vector<float> (maxFrames);
    std::vector<float*> inputs, outputs;
};

struct Events
{
    std::vector<clap_event_param_value_t> values;
    size_t pushed = 0;

    clap_input_events_t input { this,
                                [] (const clap_input_events_t* l) -> uint32_t
                                { return (uint32_t) static_cast<Events*> (l->ctx)->values.size(); },
                                [] (const clap_input_events_t* l, uint32_t i) -> const clap_event_header_t*
                                { return &static_cast<Events*> (l->ctx)->values[i].header; } };

    clap_output_events_t output { this,
                                  [] (const clap_output_events_t* l, const clap_event_header_t*) -> bool
                                  {
                                      ++static_cast<Events*> (l->ctx)->pushed;
                                      return true;
                                  } };
};

const char* const eventIds[] = {
    "drive", "bias", "hysteresis", "saturation", "memory", "coupling", "mix", "outputTrim"
};

clap_event_param_value_t valueEvent (const char* id, double value)
{
    clap_event_param_value_t e {};
    e.header = { sizeof (e), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    e.param_id = idFor (id);
    e.note_id = -1;
    e.port_index = e.channel = e.key = -1;
    e.value = value;
    return e;
}

/** One process call over the bench's buffers with these events. */
struct ProcessCall
{
    ProcessCall (BenchHost& bench, Events& events, uint32_t frames)
        : in { bench.inputs.data(), nullptr, 2, 0, 0 },
          out { bench.outputs.data(), nullptr, 2, 0, 0 },
          process { -1, frames, nullptr, &in, &out, 1, 1, &events.input, &events.output }
    {
    }
    ProcessCall (const ProcessCall&) = delete;

    clap_audio_buffer_t in, out;
    clap_process_t process;
};

void runClap (benchmark::State& state, int eventsPerBlock)
{
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);

    Events events;
    ProcessCall call (bench, events, frames);

    bool flip = false;

    for (auto _ : state)
    {
        events.values.clear();

        for (int i = 0; i < eventsPerBlock; ++i)
        {
            events.values.push_back (valueEvent (eventIds[i % 8], flip ? 0.25 : 0.5));
        }

        flip = ! flip;
        benchmark::DoNotOptimize (bench.plugin->process (bench.plugin, &call.process));
    }

    state.counters["events out per block"] = benchmark::Counter ((double) events.pushed / (double) state.iterations());
    state.SetItemsProcessed ((int64_t) state.iterations() * frames);
}

// 10 000 host events in one block, over every parameter in turn, each moving its
// parameter between two points (a quarter and three quarters of its range): the
// cost of an event through the layer, the parameter and its listeners.
void BM_ClapProcessWithTenThousandEvents (benchmark::State& state)
{
    constexpr int eventsPerBlock = 10000;
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);

    std::vector<juce::RangedAudioParameter*> targets;

    for (auto* p : lastProcessor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            targets.push_back (ranged);

    Events events;
    events.values.reserve (eventsPerBlock);
    ProcessCall call (bench, events, frames);

    for (int i = 0; i < eventsPerBlock; ++i)
    {
        auto* target = targets[(size_t) i % targets.size()];
        const bool upper = (i / (int) targets.size()) % 2 == 0;
        events.values.push_back (
            valueEvent (target->paramID.toRawUTF8(), target->convertFrom0to1 (upper ? 0.75f : 0.25f)));
    }

    for (auto _ : state)
        benchmark::DoNotOptimize (bench.plugin->process (bench.plugin, &call.process));

    state.counters["seconds per event"] = benchmark::Counter ((double) state.iterations() * eventsPerBlock,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                              benchmark::Counter::OneK::kIs1000);
    state.counters["events out per block"] = benchmark::Counter ((double) events.pushed / (double) state.iterations());
}

// Master quality, "drive" at 6 dB; the switch toggles "link" (linked pair and two lanes) or
// "stereoMode" (unlinked, stereo and mid/side). Per block after the switch, the median over the
// switches against the median steady block of the dearer setting.
void runSwitch (benchmark::State& state, const char* switched)
{
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);
    Events events;
    ProcessCall call (bench, events, frames);
    const bool linking = juce::String (switched) == "link";
    double value = linking ? 1.0 : 0.0;
    events.values = { valueEvent ("quality", 3.0), valueEvent ("drive", 6.0), valueEvent ("link", linking ? 1.0 : 0.0),
                      valueEvent ("stereoMode", 0.0) };

    auto block = [&]
    {
        const double start = switchcost::threadMicroseconds();
        benchmark::DoNotOptimize (bench.plugin->process (bench.plugin, &call.process));
        const double spent = switchcost::threadMicroseconds() - start;
        events.values.clear();
        return spent;
    };
    const int settleBlocks = std::max (40, (int) (sampleRate / 4) / (int) frames);
    for (int i = 0; i < settleBlocks; ++i)
        block();

    std::vector<std::vector<double>> after ((size_t) (2 * settleBlocks));
    std::vector<double> steadyMedians;
    for (auto _ : state)
    {
        std::vector<double> before, later;
        for (int i = 0; i < settleBlocks; ++i)
            before.push_back (block());
        value = 1.0 - value;
        events.values = { valueEvent (switched, value) };
        for (size_t i = 0; i < after.size(); ++i)
        {
            after[i].push_back (block());
            if ((int) i >= settleBlocks)
                later.push_back (after[i].back());
        }
        steadyMedians.push_back (std::max (switchcost::median (before), switchcost::median (later)));
    }
    const double steady = switchcost::median (steadyMedians);
    std::vector<double> perSteady;
    for (const auto& times : after)
        perSteady.push_back (switchcost::median (times) / steady);
    switchcost::countSwitch (state, "", perSteady, (int) frames, sampleRate);
    state.counters["steady_us"] = steady;
}

// One host event after the caches have been filled with other work (64 MB walked between events),
// as the first automation point after a quiet stretch meets it: "link", "stereoMode" or "drive"
// through the layer's flush.
void BM_ClapEventAfterOtherWork (benchmark::State& state)
{
    BenchHost bench;
    Events events;
    auto* params =
        static_cast<const clap_plugin_params_t*> (bench.plugin->get_extension (bench.plugin, CLAP_EXT_PARAMS));
    const char* const ids[] = { "link", "stereoMode", "drive" };
    const char* id = ids[state.range (0)];
    std::vector<char> otherWork ((size_t) 64 << 20);
    double value = 0.0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < otherWork.size(); i += 64)
            ++otherWork[i];
        value = 1.0 - value;
        events.values = { valueEvent (id, value) };
        // A steady clock read is a few nanoseconds; a thread CPU time read is a system call, whose
        // own cold path would count. Nothing else runs on the core in these few microseconds.
        const auto start = std::chrono::steady_clock::now();
        params->flush (bench.plugin, &events.input, &events.output);
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
        events.values.clear();
    }
    state.SetLabel (id);
}

void BM_ClapLinkSwitch (benchmark::State& state)
{
    runSwitch (state, "link");
}
void BM_ClapStereoModeSwitch (benchmark::State& state)
{
    runSwitch (state, "stereoMode");
}

void runDirect (benchmark::State& state, int changesPerBlock)
{
    BenchHost bench; // prepared and processing; driven here without the layer
    const auto frames = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, frames);
    juce::MidiBuffer midi;

    std::vector<juce::RangedAudioParameter*> targets;

    for (auto* id : eventIds)
        for (auto* p : lastProcessor->getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                ranged != nullptr && ranged->paramID == id)
                targets.push_back (ranged);

    bool flip = false;

    for (auto _ : state)
    {
        for (int i = 0; i < changesPerBlock; ++i)
        {
            auto* target = targets[(size_t) i % targets.size()];
            target->setValueNotifyingHost (target->convertTo0to1 (flip ? 0.25f : 0.5f));
        }

        flip = ! flip;
        buffer.copyFrom (0, 0, bench.left.data(), frames);
        buffer.copyFrom (1, 0, bench.right.data(), frames);
        lastProcessor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed ((int64_t) state.iterations() * frames);
}

void BM_ProcessBlockDirect (benchmark::State& state)
{
    runDirect (state, 0);
}
void BM_ProcessBlockDirectWithEightChanges (benchmark::State& state)
{
    runDirect (state, 8);
}
void BM_ClapProcess (benchmark::State& state)
{
    runClap (state, 0);
}
void BM_ClapProcessWithEightEvents (benchmark::State& state)
{
    runClap (state, 8);
}
} // namespace

BENCHMARK (BM_ProcessBlockDirect)->Arg (64)->Arg (512);
BENCHMARK (BM_ProcessBlockDirectWithEightChanges)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcess)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcessWithEightEvents)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcessWithTenThousandEvents)->Arg (512)->Unit (benchmark::kMillisecond);

BENCHMARK (BM_ClapLinkSwitch)->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (BM_ClapStereoModeSwitch)->Arg (16)->Arg (64)->Arg (512)->Iterations (24);

// After the switches: its walks through other memory would leave them colder.
BENCHMARK (BM_ClapEventAfterOtherWork)
    ->DenseRange (0, 2)
    ->Iterations (200)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();

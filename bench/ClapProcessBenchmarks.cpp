// What the CLAP layer adds to a block: the same processor driven through
// processBlock directly and through the CLAP process call, without parameter
// changes and with eight per block (set on the parameters directly, or sent
// as host events whose link mirroring sends events back), and a flood of
// 10 000 events in one block over every parameter. 48 kHz stereo noise,
// Design quality. And a routing switch as a host meets it: "link" or
// "stereoMode" sent as an event at Master, each block after it in thread CPU
// time against a steady block; and one event after other work has filled the
// caches. And the way of a parameter change: one event on a short block, an
// event every 16 samples, and what the layers add over the lanes at Master.
#include "plugin/clap/ClapPluginInstance.h"
#include "bench/SwitchCost.h"

#include <benchmark/benchmark.h>

#include "engine/lane/LaneRouter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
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

// 10 000 host events in one block, over every parameter in turn (second argument 0), over
// "drive" alone (1) or over every continuous parameter in turn (2), each moving its
// parameter between two points (a quarter and three quarters of its range): the
// cost of an event through the layer, the parameter and its listeners.
void BM_ClapProcessWithTenThousandEvents (benchmark::State& state)
{
    constexpr int eventsPerBlock = 10000;
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);
    const auto chosen = state.range (1);

    std::vector<juce::RangedAudioParameter*> targets;

    for (auto* p : lastProcessor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (chosen == 0 || (chosen == 1 && ranged->paramID == "drive")
                || (chosen == 2 && ! ranged->isDiscrete() && ! ranged->isBoolean()))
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
void runSwitch (benchmark::State& state, const char* switched, double first = 0.0, double second = 1.0)
{
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);
    Events events;
    ProcessCall call (bench, events, frames);
    const bool linking = juce::String (switched) == "link";
    double value = linking ? second : first;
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
        value = juce::exactlyEqual (value, first) ? second : first;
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
// Master and Mix, the two dearest qualities.
void BM_ClapQualitySwitch (benchmark::State& state)
{
    runSwitch (state, "quality", 3.0, 2.0);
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

/** Thread CPU time of one process call, in microseconds. */
double timedCall (BenchHost& bench, ProcessCall& call)
{
    const double start = switchcost::threadMicroseconds();
    benchmark::DoNotOptimize (bench.plugin->process (bench.plugin, &call.process));
    return switchcost::threadMicroseconds() - start;
}

// One host event ("drive" or "mix") on a short block after every glide has come to rest, against
// the steady blocks just before it: what one automation point costs the block that carries it.
void BM_ClapLoneEvent (benchmark::State& state)
{
    BenchHost bench;
    const auto frames = (uint32_t) state.range (0);
    const bool drive = state.range (1) == 0;
    Events events;
    ProcessCall call (bench, events, frames);
    const int settleBlocks = (int) (sampleRate * 0.75) / (int) frames; // glides end bit for bit
    std::vector<double> steady, carrying, following;
    bool high = false;
    for (auto _ : state)
    {
        for (int i = 0; i < settleBlocks; ++i)
        {
            const double spent = timedCall (bench, call);
            if (i >= settleBlocks - 32)
                steady.push_back (spent);
        }
        high = ! high;
        events.values = { valueEvent (drive ? "drive" : "mix", drive ? (high ? 6.0 : 0.0) : (high ? 0.5 : 1.0)) };
        carrying.push_back (timedCall (bench, call));
        events.values.clear();
        following.push_back (timedCall (bench, call)); // the glide's first block without an event
    }
    const double steadyMedian = switchcost::median (steady), carryingMedian = switchcost::median (carrying);
    state.counters["next_block_us"] = switchcost::median (following);
    state.counters["steady_us"] = steadyMedian;
    state.counters["event_block_us"] = carryingMedian;
    state.counters["extra_us"] = carryingMedian - steadyMedian;
    state.counters["event_block_per_steady"] = steadyMedian > 0.0 ? carryingMedian / steadyMedian : 0.0;
    state.SetLabel (drive ? "drive" : "mix");
}

// Dense automation: one host event every 16 samples for a second ("drive" along a slow curve, or
// every continuous parameter in turn), against the second before it without events.
void BM_ClapEventEvery16Samples (benchmark::State& state)
{
    BenchHost bench;
    constexpr uint32_t frames = maxFrames;
    constexpr int spacing = 16;
    const bool rotate = state.range (0) != 0;
    Events events;
    ProcessCall call (bench, events, frames);
    std::vector<juce::RangedAudioParameter*> targets;
    for (auto* p : lastProcessor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (rotate ? ! ranged->isDiscrete() && ! ranged->isBoolean() : ranged->paramID == "drive")
                targets.push_back (ranged);

    const int blocksPerSecond = (int) sampleRate / (int) frames;
    double steadyTotal = 0.0, eventTotal = 0.0;
    int64_t numEvents = 0, count = 0;
    for (auto _ : state)
    {
        events.values.clear();
        for (int i = 0; i < blocksPerSecond; ++i) // the previous round's glides come to rest
            timedCall (bench, call);
        for (int i = 0; i < blocksPerSecond; ++i)
            steadyTotal += timedCall (bench, call);
        for (int i = 0; i < blocksPerSecond; ++i)
        {
            events.values.clear();
            for (uint32_t t = 0; t < frames; t += spacing, ++count)
            {
                auto* target = targets[(size_t) count % targets.size()];
                const float position = 0.5f + 0.25f * std::sin ((float) count * 0.002f);
                auto e = valueEvent (target->paramID.toRawUTF8(), target->convertFrom0to1 (position));
                e.header.time = t;
                events.values.push_back (e);
            }
            numEvents += (int64_t) events.values.size();
            eventTotal += timedCall (bench, call);
        }
    }
    events.values.clear();
    state.counters["extra_us_per_event"] = numEvents > 0 ? (eventTotal - steadyTotal) / (double) numEvents : 0.0;
    state.counters["steady_second_ms"] = steadyTotal / 1000.0 / (double) state.iterations();
    state.SetLabel (rotate ? "every continuous parameter" : "drive");
}

/** Pink noise (Paul Kellet's economy filter over white noise), about -15 dBFS. */
std::vector<float> pinkNoise (int length, int seed)
{
    juce::Random random (seed);
    std::vector<float> out ((size_t) length);
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    for (auto& s : out)
    {
        const float white = 2.0f * random.nextFloat() - 1.0f;
        b0 = 0.99765f * b0 + white * 0.0990460f;
        b1 = 0.96300f * b1 + white * 0.2965164f;
        b2 = 0.57000f * b2 + white * 1.0526913f;
        s = 0.1f * (b0 + b1 + b2 + white * 0.1848f);
    }
    return out;
}

// Master quality, "drive" at 12 dB, pink noise in blocks of 512: the router alone (0), the
// processor's processBlock (1) and the CLAP process call (2), in thread CPU time.
void BM_MasterThroughTheLayers (benchmark::State& state)
{
    const int layer = (int) state.range (0);
    constexpr int blockSize = (int) maxFrames;
    const int length = (int) sampleRate;
    const auto left = pinkNoise (length, 1), right = pinkNoise (length, 2);
    std::vector<float> workLeft (maxFrames), workRight (maxFrames);
    float* channels[] = { workLeft.data(), workRight.data() };

    BenchHost bench;
    Events events;
    ProcessCall call (bench, events, maxFrames);
    auto router = std::make_unique<tamberlune::LaneRouter>();
    auto cache = std::make_unique<tamberlune::ParameterCache>();
    cache->quality = 3;
    cache->drive = 12.0f;
    router->prepare (sampleRate, blockSize);
    router->takeParameters (*cache, 0x10000u);
    juce::AudioBuffer<float> buffer (channels, 2, blockSize);
    juce::MidiBuffer midi;
    events.values = { valueEvent ("quality", 3.0), valueEvent ("drive", 12.0) };
    bench.plugin->process (bench.plugin, &call.process);
    events.values.clear();

    int offset = 0;
    auto block = [&]
    {
        std::copy (left.begin() + offset, left.begin() + offset + blockSize, workLeft.begin());
        std::copy (right.begin() + offset, right.begin() + offset + blockSize, workRight.begin());
        std::copy (workLeft.begin(), workLeft.end(), bench.left.begin());
        std::copy (workRight.begin(), workRight.end(), bench.right.begin());
        offset = (offset + blockSize) % (length - blockSize);
        const double start = switchcost::threadMicroseconds();
        if (layer == 0)
            router->process (channels, 2, blockSize, *cache, 0x10000u);
        else if (layer == 1)
            lastProcessor->processBlock (buffer, midi);
        else
            benchmark::DoNotOptimize (bench.plugin->process (bench.plugin, &call.process));
        return switchcost::threadMicroseconds() - start;
    };
    for (int i = 0; i < 200; ++i) // the quality handover and the glides end
        block();
    double total = 0.0;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        total += block();
        ++blocks;
    }
    state.counters["realtime_x"] = total > 0.0 ? (double) blocks * blockSize / sampleRate / (total * 1e-6) : 0.0;
    state.SetLabel (layer == 0 ? "router" : (layer == 1 ? "processBlock" : "CLAP process"));
}
} // namespace

BENCHMARK (BM_ProcessBlockDirect)->Arg (64)->Arg (512);
BENCHMARK (BM_ProcessBlockDirectWithEightChanges)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcess)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcessWithEightEvents)->Arg (64)->Arg (512);
BENCHMARK (BM_ClapProcessWithTenThousandEvents)
    ->Args ({ 512, 0 })
    ->Args ({ 512, 1 })
    ->Args ({ 512, 2 })
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_ClapLinkSwitch)->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (BM_ClapStereoModeSwitch)->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (BM_ClapQualitySwitch)->Arg (16)->Arg (64)->Arg (512)->Iterations (24);

// After the switches: its walks through other memory would leave them colder.
BENCHMARK (BM_ClapEventAfterOtherWork)
    ->DenseRange (0, 2)
    ->Iterations (200)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (BM_ClapLoneEvent)->Args ({ 16, 0 })->Args ({ 16, 1 })->Iterations (40)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ClapEventEvery16Samples)->Arg (0)->Arg (1)->Iterations (6)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MasterThroughTheLayers)->DenseRange (0, 2)->Iterations (4000)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();

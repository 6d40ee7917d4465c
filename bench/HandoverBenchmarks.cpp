// A routing or quality switch while audio plays, as the audio thread pays for it: the
// router at 48 kHz on stereo noise at Master (8x), one switch after another. For each
// switch, the dearest block after it divided by the median steady block of the dearer
// setting, and how long the blocks stay dearer than 1.3x that (the run in which both lane
// sets play). Thread CPU time, so that preemption on a busy machine does not count, and
// each block's median over the switches.
#include "LaneRouter.h"
#include "ParameterCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

using tamberlune::LaneRouter;
using tamberlune::ParameterCache;

namespace
{
constexpr double sampleRate = 48000.0;

double threadMicroseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1e6 + static_cast<double> (t.tv_nsec) * 1e-3;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element (values.begin(), values.begin() + static_cast<long> (values.size() / 2), values.end());
    return values[values.size() / 2];
}

enum class Switch
{
    link,       // linked pair <-> two lanes
    stereoMode, // unlinked stereo <-> mid/side
    quality     // Master <-> Mix, linked
};

void toggle (ParameterCache& cache, Switch which)
{
    switch (which)
    {
        case Switch::link: cache.link = ! cache.link.get(); break;
        case Switch::stereoMode: cache.stereoMode = 1 - cache.stereoMode.get(); break;
        case Switch::quality: cache.quality = cache.quality.get() == 3 ? 2 : 3; break;
    }
}

void handover (benchmark::State& state, Switch which)
{
    const int blockSize = static_cast<int> (state.range (0));
    auto cache = std::make_unique<ParameterCache>();
    cache->quality = 3;
    cache->drive = 6.0f;
    cache->drive2 = 6.0f;
    cache->link = which != Switch::stereoMode;
    auto router = std::make_unique<LaneRouter>();
    router->prepare (sampleRate, blockSize);

    std::mt19937 random (7);
    std::uniform_real_distribution<float> uniform (-0.4f, 0.4f);
    std::vector<float> left (static_cast<size_t> (blockSize)), right (left.size());
    float* channels[2] = { left.data(), right.data() };
    auto block = [&]
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = uniform (random);
            right[i] = uniform (random);
        }
        const double start = threadMicroseconds();
        router->process (channels, 2, blockSize, *cache, 0x10000u);
        const double spent = threadMicroseconds() - start;
        benchmark::DoNotOptimize (left.data());
        return spent;
    };

    // A quarter of a second (at least 40 blocks) on each side of the switch in every round.
    const int settleBlocks = std::max (40, static_cast<int> (sampleRate / 4) / blockSize);
    for (int i = 0; i < settleBlocks; ++i)
        block();

    // Per block after the switch, the median over the switches, so that a stray slow block of a
    // busy machine does not count and a slow block that every switch makes does.
    std::vector<std::vector<double>> afterSwitch (static_cast<size_t> (2 * settleBlocks));
    std::vector<double> steadyMedians;
    for (auto _ : state)
    {
        std::vector<double> before, after;
        for (int i = 0; i < settleBlocks; ++i)
            before.push_back (block());
        toggle (*cache, which);
        for (auto& times : afterSwitch)
            after.push_back (times.emplace_back (block()));
        // Steady is the dearer of the two settings: the old one before the switch, the new one
        // once the handover is long over (the second half of what follows it).
        steadyMedians.push_back (std::max (median (before), median ({ after.begin() + settleBlocks, after.end() })));
    }
    const double steady = median (steadyMedians);
    std::vector<double> typicalAfter;
    for (const auto& times : afterSwitch)
        typicalAfter.push_back (median (times) / steady);
    state.counters["worst_block_per_steady"] = *std::max_element (typicalAfter.begin(), typicalAfter.end());
    state.counters["switch_block_per_steady"] = typicalAfter.front();
    // Both sets play from the switch on: the blocks until the cost falls back.
    const auto firstCheap =
        std::find_if (typicalAfter.begin(), typicalAfter.end(), [] (double ratio) { return ratio < 1.3; });
    state.counters["dear_run_ms"] =
        1000.0 * static_cast<double> (firstCheap - typicalAfter.begin()) * blockSize / sampleRate;
    state.counters["steady_us"] = steady;
}

void linkSwitch (benchmark::State& state)
{
    handover (state, Switch::link);
}
void stereoModeSwitch (benchmark::State& state)
{
    handover (state, Switch::stereoMode);
}
void qualitySwitch (benchmark::State& state)
{
    handover (state, Switch::quality);
}
} // namespace

BENCHMARK (linkSwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Arg (4096)->Iterations (8);
BENCHMARK (stereoModeSwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Arg (4096)->Iterations (8);
BENCHMARK (qualitySwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Arg (4096)->Iterations (8);

// A routing or quality switch while audio plays, as the audio thread pays for it: the
// router at 48 kHz on stereo noise at Master (8x), one switch after another. For each
// switch, the dearest block after it divided by the median steady block of the dearer
// setting, and how long the blocks stay dearer than 1.3x that (the run in which both lane
// sets play). Thread CPU time, so that preemption on a busy machine does not count, and
// each block's median over the switches.
//
// A shared or virtual machine also charges the thread for interrupts it serves (steps of
// about 10 us here, many times a millisecond), which the median of a short block does not
// always shed. The "_quiet" counters take each block's cheapest time over the switches
// instead, against the median over the steady blocks of their cheapest times: what the
// work costs when nothing else lands in it. A cost that every switch makes (a cold cache,
// a reset) stays in them.
#include "engine/lane/LaneRouter.h"
#include "engine/parameters/ParameterCache.h"
#include "bench/SwitchCost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using switchcost::median;
using switchcost::minimum;
using switchcost::threadMicroseconds;
using tamberlune::LaneRouter;
using tamberlune::ParameterCache;

namespace
{
constexpr double sampleRate = 48000.0;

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
    // Each switch goes one way or back, which cost differently: the cheapest times are kept apart.
    using Times = std::vector<std::vector<double>>;
    std::array<Times, 2> beforeSwitch, afterSwitch;
    for (auto& times : beforeSwitch)
        times.resize (static_cast<size_t> (settleBlocks));
    for (auto& times : afterSwitch)
        times.resize (static_cast<size_t> (2 * settleBlocks));
    std::vector<double> steadyMedians;
    std::vector<std::vector<double>> afterAll (static_cast<size_t> (2 * settleBlocks));
    size_t way = 0;
    for (auto _ : state)
    {
        std::vector<double> before, after;
        for (auto& times : beforeSwitch[way])
            before.push_back (times.emplace_back (block()));
        toggle (*cache, which);
        for (size_t i = 0; i < afterAll.size(); ++i)
        {
            after.push_back (block());
            afterAll[i].push_back (after.back());
            afterSwitch[way][i].push_back (after.back());
        }
        // Steady is the dearer of the two settings: the old one before the switch, the new one
        // once the handover is long over (the second half of what follows it).
        steadyMedians.push_back (std::max (median (before), median ({ after.begin() + settleBlocks, after.end() })));
        way = 1 - way;
    }
    const double steady = median (steadyMedians);
    std::vector<double> typicalAfter;
    for (const auto& times : afterAll)
        typicalAfter.push_back (median (times) / steady);
    switchcost::countSwitch (state, "", typicalAfter, blockSize, sampleRate);
    state.counters["steady_us"] = steady;

    // The cheapest time of each block over the switches of one way, against the dearer setting's
    // steady cost, likewise; the worse way counts.
    std::vector<double> quietAfter (afterAll.size(), 0.0);
    double quietSteady = 0.0;
    for (size_t w = 0; w < 2; ++w)
    {
        std::vector<double> quietBefore, quietLate;
        for (const auto& times : beforeSwitch[w])
            quietBefore.push_back (minimum (times));
        for (size_t i = static_cast<size_t> (settleBlocks); i < afterSwitch[w].size(); ++i)
            quietLate.push_back (minimum (afterSwitch[w][i]));
        const double waySteady = std::max (median (quietBefore), median (quietLate));
        quietSteady = std::max (quietSteady, waySteady);
        for (size_t i = 0; i < quietAfter.size(); ++i)
            quietAfter[i] = std::max (quietAfter[i], minimum (afterSwitch[w][i]) / waySteady);
    }
    switchcost::countSwitch (state, "_quiet", quietAfter, blockSize, sampleRate);
    state.counters["steady_us_quiet"] = quietSteady;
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

// More switches for the shorter blocks, whose single times a stray interrupt distorts most.
BENCHMARK (linkSwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (linkSwitch)->ArgName ("block")->Arg (4096)->Iterations (8);
BENCHMARK (stereoModeSwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (stereoModeSwitch)->ArgName ("block")->Arg (4096)->Iterations (8);
BENCHMARK (qualitySwitch)->ArgName ("block")->Arg (16)->Arg (64)->Arg (512)->Iterations (24);
BENCHMARK (qualitySwitch)->ArgName ("block")->Arg (4096)->Iterations (8);

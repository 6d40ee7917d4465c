// "quality" changed while a tone plays, and a start on silence, through the router: the two sets
// of lanes of a quality change are heard in line, so the tone keeps its pitch and level while the
// latency the host is told follows at once; every factory program starts at rest on silence.
#include "engine/lane/LaneRouter.h"
#include "tests/engine/lane/LaneTestSupport.h"
#include "engine/parameters/FactoryPresets.h"
#include "tests/support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

using tamberlune::LaneEngine;
using tamberlune::LaneRouter;
using tamberlune::ParameterCache;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr std::uint32_t seed = 0x5EEDu;

/** Plays the tone (the same on both channels) through a router with `from`, switching to `to` at
    the start of the block at changeAt (none when changeAt < 0); the latency reported after each
    block goes to `latencies`. */
std::vector<float> playTone (double hz, int total, int from, int to, int changeAt,
                             std::vector<int>* latencies = nullptr)
{
    ParameterCache cache;
    cache.drive = 6.0f;
    cache.quality = from;
    LaneRouter router;
    router.prepare (rate, blockSize);
    auto left = test_support::toneOf (total, hz, rate);
    auto right = left;
    for (int at = 0; at < total; at += blockSize)
    {
        if (at == changeAt)
            cache.quality = to;
        float* channels[2] = { left.data() + at, right.data() + at };
        router.process (channels, 2, std::min (blockSize, total - at), cache, seed);
        if (latencies != nullptr)
            latencies->push_back (router.getLatencySamples());
    }
    return left;
}

struct QualityChange
{
    int from, to;
    double hz;
};

std::string nameOf (const QualityChange& c)
{
    const char* names[] = { "Live", "Design", "Mix", "Master" };
    return std::string (names[c.from]) + "To" + names[c.to] + std::to_string (static_cast<int> (c.hz)) + "Hz";
}

std::vector<QualityChange> qualityChanges()
{
    std::vector<QualityChange> changes;
    for (const auto& [from, to] : { std::pair { 0, 3 }, std::pair { 3, 0 }, std::pair { 1, 3 }, std::pair { 3, 1 },
                                    std::pair { 0, 2 }, std::pair { 2, 0 } })
        for (const double hz : { 60.0, 100.0, 200.0 })
            changes.push_back ({ from, to, hz });
    return changes;
}
} // namespace

class LaneQualityChanges : public ::testing::TestWithParam<QualityChange>
{};

TEST_P (LaneQualityChanges, KeepThePitchAndLevelWhileTheLatencyFollowsAtOnce)
{
    const auto& c = GetParam();
    const int changeAt = 24 * blockSize;
    const int total = changeAt + static_cast<int> (0.45 * rate);
    std::vector<int> latencies;
    const auto switched = playTone (c.hz, total, c.from, c.to, changeAt, &latencies);
    const auto before = playTone (c.hz, total, c.from, c.from, -1);
    const auto after = playTone (c.hz, total, c.to, c.to, -1);

    const auto track = test_support::trackTone (switched, c.hz, rate);
    const auto steadyBefore = test_support::trackTone (before, c.hz, rate);
    const auto steadyAfter = test_support::trackTone (after, c.hz, rate);
    double worstCents = 0.0;
    float lowest = 2.0f;
    for (int i = changeAt; i < total; ++i)
    {
        const auto k = static_cast<size_t> (i);
        const double fromBefore = track.cents[k] - steadyBefore.cents[k];
        const double fromAfter = track.cents[k] - steadyAfter.cents[k];
        const double cents = std::abs (fromBefore) < std::abs (fromAfter) ? fromBefore : fromAfter;
        if (std::abs (cents) > std::abs (worstCents))
            worstCents = cents;
        lowest = std::min (lowest, track.level[k] / std::min (steadyBefore.level[k], steadyAfter.level[k]));
    }
    const auto f = test_support::measureSwitch (switched, before, after, changeAt - 4 * blockSize, changeAt);
    std::printf ("[ lane quality %s ] pitch %+.1f cents, lowest level %.3f, step %.2fx\n", nameOf (c).c_str(),
                 worstCents, lowest, f.step);
    EXPECT_LE (std::abs (worstCents), 25.0);
    EXPECT_GE (lowest, 0.89f);
    EXPECT_LE (f.step, 1.5f);
    // The host hears of the new latency in the block that asks for it, whichever way it goes.
    EXPECT_EQ (latencies[static_cast<size_t> (changeAt / blockSize) - 1], LaneEngine::latencyForQuality (c.from));
    EXPECT_EQ (latencies[static_cast<size_t> (changeAt / blockSize)], LaneEngine::latencyForQuality (c.to));
    EXPECT_EQ (latencies.back(), LaneEngine::latencyForQuality (c.to));
}

INSTANTIATE_TEST_SUITE_P (PairsAndTones, LaneQualityChanges, ::testing::ValuesIn (qualityChanges()),
                          [] (const auto& info) { return nameOf (info.param); });

// ---- A start on silence ----
namespace
{
using lanetest::setCached;
} // namespace

class LaneStartOnSilence : public ::testing::TestWithParam<int>
{};

// A bias gives the shaper an offset on silence, and grain rides on the model's motion: the lanes
// still put out exact zeros from the first sample, in mono and in stereo, and come to rest.
TEST_P (LaneStartOnSilence, GivesExactZerosFromTheFirstSampleAndRests)
{
    ParameterCache cache;
    for (const auto& v : tamberlune::factoryPreset (GetParam())->values)
        setCached (cache, v.parameterID, v.plainValue);
    for (const int numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        LaneRouter router;
        router.prepare (rate, blockSize);
        std::vector<float> left (blockSize), right (blockSize);
        float loudest = 0.0f;
        for (int block = 0; block < 40; ++block)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            float* channels[2] = { left.data(), right.data() };
            router.process (channels, numChannels, blockSize, cache, seed);
            loudest = std::max (
                { loudest, test_support::peakOf (left, 0, blockSize), test_support::peakOf (right, 0, blockSize) });
        }
        EXPECT_EQ (loudest, 0.0f);
        EXPECT_TRUE (router.isResting());
    }
}

INSTANTIATE_TEST_SUITE_P (EveryProgram, LaneStartOnSilence,
                          ::testing::Range (0, static_cast<int> (tamberlune::numFactoryPresets)),
                          [] (const auto& info) { return "program" + std::to_string (info.param); });

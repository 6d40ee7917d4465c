// The lane's three paths (full, light, pass-through), the bypass crossfade,
// single-channel use and hostile input.
#include "tests/engine/lane/LaneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace lanetest;
using tamberlune::LaneEngine;
using tamberlune::LaneParameters;

namespace
{
// Turns decibels into a linear factor: 6 dB gives about 1.995 and -3 dB about 0.708.
float decibels (float db)
{
    return std::pow (10.0f, db / 20.0f);
}
} // namespace

TEST (LanePaths, UnpreparedLaneOutputsSilenceAndBadBlockSizesLeaveOutputAlone)
{
    // Before prepare, the lane writes zeros over both outputs even though the input is 0.5 and the
    // outputs start at 7.
    LaneEngine lane;
    Samples in (64, 0.5f), left (64, 7.0f), right (64, 7.0f);
    lane.process (in.data(), in.data(), left.data(), right.data(), 64);
    EXPECT_EQ (left, Samples (64, 0.0f));
    EXPECT_EQ (right, Samples (64, 0.0f));

    // Prepared for blocks of at most 32, so 33 is too large, and 0 and -3 are invalid.
    lane.prepare (testRate, 32);
    left.assign (64, 7.0f);
    for (int n : { 0, -3, 33 })
    {
        // The same buffer serves as both outputs. Every bad size must leave the sentinel value of
        // 7 in place.
        lane.process (in.data(), in.data(), left.data(), left.data(), n);
        EXPECT_EQ (left, Samples (64, 7.0f)) << n;
    }
}

// A setting that should leave only the split's all-pass phase on the signal, and whether gain and
// trim still apply.
struct QuietPathCase
{
    const char* label;
    std::function<void (LaneParameters&)> configure;
    bool passesRawInput; // through the all-passes; else: input x gain x trim through them
};

class LaneQuietPaths : public ::testing::TestWithParam<QuietPathCase>
{};

TEST_P (LaneQuietPaths, OutputIsTheInputAtTheReportedLatency)
{
    for (int quality : { 0, 1, 3 })
    {
        // Input gain +6 dB and trim -3 dB make the gained paths differ from the raw ones by +3 dB,
        // a factor of about 1.413.
        auto p = plainParameters (quality);
        p.inputGain = 6.0f;
        p.outputTrim = -3.0f;
        p.lowMidHz = 300.0f;
        p.midHighHz = 4000.0f;
        GetParam().configure (p);

        LaneEngine lane;
        prepareLane (lane, p);
        const auto in = noise (2048, 0.5f, 11);
        const auto out = runLane (lane, in, 256);
        // The expected delay comes from the static per-quality latency, not from what the lane
        // reports.
        const int latency = LaneEngine::latencyForQuality (quality);

        // Both channels are checked against their own input pushed through all-passes at the same
        // 300 Hz and 4000 Hz crossovers.
        for (auto [input, output] : { std::pair { &in.left, &out.left }, std::pair { &in.right, &out.right } })
        {
            auto expected = allPassReference (*input, testRate, 300.0f, 4000.0f, latency);
            if (! GetParam().passesRawInput)
                for (auto& v : expected)
                    v *= decibels (6.0f) * decibels (-3.0f);
            // The tolerance of 3e-5 allows only float rounding, so any shaping or mistimed delay
            // fails.
            EXPECT_LT (maxAbsDifference (*output, expected), 3e-5f) << "quality " << quality;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (
    Paths, LaneQuietPaths,
    ::testing::Values (QuietPathCase { "bypass", [] (LaneParameters& p) { p.bypass = true; }, true },
                       QuietPathCase { "laneBypass", [] (LaneParameters& p) { p.laneBypass = true; }, true },
                       QuietPathCase { "disabled", [] (LaneParameters& p) { p.enabled = false; }, false },
                       QuietPathCase { "dry", [] (LaneParameters& p) { p.mix = 0.0f; }, false }),
    [] (const auto& info) { return std::string (info.param.label); });

// A switch that must start the 64-sample crossfade away from the full path.
struct CrossfadeCase
{
    const char* label;
    std::function<void (LaneParameters&)> switchOn; // the switch that starts the crossfade
};

class LaneCrossfade : public ::testing::TestWithParam<CrossfadeCase>
{};

TEST_P (LaneCrossfade, SixtyFourSamplesLeadIntoTheRawInputInTheSplitsPhaseWhichThenPlays)
{
    auto p = plainParameters (2);
    p.drive = 9.0f;
    p.mix = 0.8f;
    p.lowMidHz = 200.0f;
    p.midHighHz = 3000.0f;
    // Twin lanes with the same settings and warm-up. Only lane is switched, so twin shows what the
    // full path would have played during the fade.
    LaneEngine lane, twin;
    prepareLane (lane, p);
    prepareLane (twin, p);
    const auto warmUp = noise (1000, 0.5f, 3);
    for (auto* l : { &lane, &twin })
        runLane (*l, warmUp, 200);

    auto bypassed = p;
    GetParam().switchOn (bypassed);
    lane.setParameters (bypassed);

    // The crossfade spans two blocks.
    constexpr int length = 4000;
    const auto in = noise (length, 0.5f, 4);
    Stereo out { Samples (length), Samples (length) }, twinOut { Samples (length), Samples (length) };
    for (int start = 0; start < length;)
    {
        // The first block is 40 samples, so the 64-sample fade runs on 24 samples into the next
        // block. Later blocks are 260 samples, and the last is cut to the 60 left after 40 + 15 ×
        // 260 = 3940.
        const int m = start == 0 ? 40 : std::min (260, length - start);
        for (auto [l, o] : { std::pair { &lane, &out }, std::pair { &twin, &twinOut } })
            l->process (in.left.data() + start, in.right.data() + start, o->left.data() + start,
                        o->right.data() + start, m);
        start += m;
    }

    // The raw input at the latency, continued from the warm-up, and through the split's all-passes.
    Samples history = warmUp.left;
    // The warm-up is joined to the new input, so phased[1000 + j] lines up with in[j] and the
    // all-pass state carries on from the warm-up.
    history.insert (history.end(), in.left.begin(), in.left.end());
    const int latency = LaneEngine::latencyForQuality (2);
    const auto phased = allPassReference (history, testRate, 200.0f, 3000.0f, latency);

    // One fade, also where the lane bypass sends the full path to the light one: the full path
    // plays on under it.
    for (size_t j = 0; j < 64; ++j)
    {
        // The weight runs from 1/64 at j = 0 to exactly 1 at j = 63, so sample 63 is already all
        // phased input.
        const float w = static_cast<float> (j + 1) / 64.0f;
        EXPECT_NEAR (out.left[j], (1.0f - w) * twinOut.left[j] + w * phased[1000 + j], 1e-4f) << j;
    }
    // Then the input through the split's all-passes, which stay where they are.
    for (size_t j = 64; j < length; ++j)
        ASSERT_NEAR (out.left[j], phased[1000 + j], 1e-4f) << j;
}

INSTANTIATE_TEST_SUITE_P (
    Switches, LaneCrossfade,
    ::testing::Values (CrossfadeCase { "bypassFromFullPath", [] (LaneParameters& p) { p.bypass = true; } },
                       // The full path plays on under the fade, so the wet part is not cut at once.
                       CrossfadeCase { "laneBypassFromFullPath", [] (LaneParameters& p) { p.laneBypass = true; } }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (LanePaths, BandMixZeroLeavesThatBandUnshaped)
{
    // A 1 kHz tone lies wholly in the mid band; shaping it is audible, leaving it is transparent.
    for (float midMix : { 0.0f, 1.0f })
    {
        auto p = plainParameters (1);
        p.drive = 12.0f;
        p.bandMixMid = midMix;
        LaneEngine lane;
        prepareLane (lane, p);
        const auto in = sine (4096, 0.5f, 1000.0f);
        const auto out = runLane (lane, in, 512);
        // The reference is the input through all-passes at 20 Hz and 20000 Hz with a fixed latency
        // of 30 samples, which the mid-mix-0 output must match to within 1e-3.
        const auto reference = allPassReference (in.left, testRate, 20.0f, 20000.0f, 30);
        const float distance = maxAbsDifference (out.left, reference, 1024);
        if (midMix == 0.0f)
            EXPECT_LT (distance, 1e-3f);
        else
            EXPECT_GT (distance, 0.05f);
    }
}

TEST (LanePaths, SingleChannelModeMatchesTheLeftOfAStereoLaneAndKeepsTheSecondOutputSilent)
{
    auto p = plainParameters (3);
    p.drive = 6.0f;
    p.mix = 0.7f;
    p.bandMixLo = 0.5f;
    p.lowMidHz = 200.0f;
    p.midHighHz = 3000.0f;
    LaneEngine mono, stereo;
    prepareLane (mono, p);
    prepareLane (stereo, p);
    mono.singleChannelMode = true;

    auto in = noise (2048, 0.5f, 21);
    // The right input is zeroed, so the stereo lane's left output is the mono lane's case.
    in.right.assign (in.right.size(), 0.0f);
    const auto monoOut = runLane (mono, in, 512);
    const auto stereoOut = runLane (stereo, in, 512);
    // A tolerance of 1e-6, not exact equality, between the mono lane and the left of the stereo
    // lane.
    EXPECT_LT (maxAbsDifference (monoOut.left, stereoOut.left), 1e-6f);
    // The second output of a single-channel lane must be exactly zero.
    EXPECT_EQ (monoOut.right, Samples (2048, 0.0f));
}

struct HostileInput
{
    const char* label;
    float value;
};

class LaneHostileInput : public ::testing::TestWithParam<HostileInput>
{};

TEST_P (LaneHostileInput, NoPathLetsItThrough)
{
    // Paths tried: the record as set (full path), lane disabled, and bypass.
    const std::function<void (LaneParameters&)> paths[] = {
        [] (LaneParameters&) {},
        [] (LaneParameters& p) { p.enabled = false; },
        [] (LaneParameters& p) { p.bypass = true; },
    };
    // Qualities 0 and 3 over the three paths give six fresh lanes per hostile value.
    for (int quality : { 0, 3 })
        for (size_t path = 0; path < std::size (paths); ++path)
        {
            auto p = plainParameters (quality);
            p.dcBlock = true;
            p.mix = 0.5f;
            LaneEngine lane;
            prepareLane (lane, p);
            auto in = noise (1024, 0.5f, 5);
            runLane (lane, in, 256); // full path first, so the bypass case crossfades
            // The path changes after the warm-up run and takes effect through setParameters before
            // the hostile block.
            paths[path](p);
            lane.setParameters (p);
            // Samples 100 to 119 of both channels in the same noise buffer are overwritten, so the
            // second run replays the warm-up noise with a 20-sample burst inside it.
            for (size_t i = 100; i < 120; ++i)
                in.left[i] = in.right[i] = GetParam().value;
            const auto out = runLane (lane, in, 256);
            EXPECT_TRUE (allFinite (out.left) && allFinite (out.right)) << "quality " << quality << " path " << path;
        }
}

INSTANTIATE_TEST_SUITE_P (Values, LaneHostileInput,
                          ::testing::Values (HostileInput { "nan", std::numeric_limits<float>::quiet_NaN() },
                                             HostileInput { "plusInfinity", std::numeric_limits<float>::infinity() },
                                             HostileInput { "minusInfinity", -std::numeric_limits<float>::infinity() },
                                             HostileInput { "denormal", 1e-40f }, HostileInput { "huge", 1e30f }),
                          [] (const auto& info) { return std::string (info.param.label); });

TEST (LanePaths, NanInputBecomesSilenceAtItsPlace)
{
    auto p = plainParameters (1);
    p.bypass = true;
    // Two inputs that differ only at sample 10, where one holds NaN and the other 0.
    Samples withNan (128, 0.25f), withZero (128, 0.25f);
    withNan[10] = std::numeric_limits<float>::quiet_NaN();
    withZero[10] = 0.0f;
    Samples expected (128), right (128), left (128);
    for (auto [in, out] : { std::pair { &withNan, &left }, std::pair { &withZero, &expected } })
    {
        LaneEngine lane;
        // A fresh lane for each input, so the two runs start from the same state. right is shared
        // scratch that is never checked.
        prepareLane (lane, p);
        lane.process (in->data(), in->data(), out->data(), right.data(), 128);
    }
    // Exact equality: on the bypass path a NaN sample must come out exactly as a zero input there
    // would.
    EXPECT_EQ (left, expected);
    EXPECT_TRUE (allFinite (left));
}

class LaneSampleRates : public ::testing::TestWithParam<float>
{};

TEST_P (LaneSampleRates, EveryQualityGivesFiniteSound)
{
    // Every quality from 0 to 3, prepared at the test's rate with blocks of 512.
    for (int quality = 0; quality < 4; ++quality)
    {
        auto p = plainParameters (quality);
        p.dcBlock = true;
        p.drive = 6.0f;
        p.lowMidHz = 150.0f;
        p.midHighHz = 6000.0f;
        LaneEngine lane;
        prepareLane (lane, p, GetParam(), 512);
        const auto out = runLane (lane, noise (4096, 0.5f, 8), 512);
        EXPECT_TRUE (allFinite (out.left) && allFinite (out.right));
        // max_element takes the largest signed value, so at least one positive sample must pass
        // 0.05, which shows the output is not silent.
        EXPECT_GT (*std::max_element (out.left.begin(), out.left.end()), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, LaneSampleRates,
                          ::testing::Values (22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f, 384000.0f),
                          [] (const auto& info)
                          { return "At" + std::to_string (static_cast<int> (info.param)) + "Hz"; });

// Latency and phase: every path arrives at the reported latency, the band split
// is transparent, block size does not matter and moving crossovers do not click.
#include "tests/engine/lane/LaneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

using namespace lanetest;
using tamberlune::LaneEngine;

// Quality 0 to 3 report 0, 30, 45 and 53 samples; out-of-range 7 and -1 report 30, the same as
// quality 1. The tail is 0 before prepare and is recomputed on each prepare from the new rate.
TEST (LaneTiming, LatencyAndTailFollowQualityAndRate)
{
    const std::pair<int, int> latencies[] = { { 0, 0 }, { 1, 30 }, { 2, 45 }, { 3, 53 }, { 7, 30 }, { -1, 30 } };
    for (auto [quality, latency] : latencies)
    {
        LaneEngine lane;
        prepareLane (lane, plainParameters (quality));
        EXPECT_EQ (lane.getLatencySamples(), latency) << quality;
    }

    LaneEngine lane;
    EXPECT_EQ (lane.getTailSamples(), 0);
    lane.prepare (48000.0f, 512);
    EXPECT_EQ (lane.getTailSamples(), 14401);
    lane.prepare (44100.0f, 512);
    EXPECT_EQ (lane.getTailSamples(), 13231);
}

// One path setting: dry/wet mix, one band mix for all three bands, and the enabled and bypass
// flags.
struct PeakCase
{
    float mix;
    float bandMix;
    bool enabled;
    bool bypass;
};

// 0.5 gives "50" and 0.3 gives "30".
static std::string percentName (float unit)
{
    return std::to_string (static_cast<int> (std::lround (unit * 100.0f)));
}

// Readable names and values for the cases below: "LiveQuality_Mix50BandMix100",
// "DesignQuality_Split200To2000_Mix40".
static std::string caseName (const PeakCase& c)
{
    return "Mix" + percentName (c.mix) + "BandMix" + percentName (c.bandMix) + (c.enabled ? "" : "Disabled")
           + (c.bypass ? "Bypassed" : "");
}

// gtest finds this overload and prints the case by name in failure messages.
static void PrintTo (const PeakCase& c, std::ostream* os)
{
    *os << caseName (c);
}

// Indices 0 to 3 get a name; any other quality prints as its number.
static std::string qualityName (int quality)
{
    const char* const names[] = { "Live", "Design", "Mix", "Master" };
    return (quality >= 0 && quality < 4 ? names[quality] : std::to_string (quality)) + std::string ("Quality");
}

class LaneImpulsePeak : public ::testing::TestWithParam<std::tuple<int, PeakCase>>
{};

TEST_P (LaneImpulsePeak, ArrivesAtTheReportedLatency)
{
    const auto [quality, c] = GetParam();
    auto p = plainParameters (quality);
    // Both splits at 20 Hz: their all-passes barely touch an impulse, so its
    // peak marks the delay of the path.
    p.lowMidHz = 20.0f;
    p.midHighHz = 20.0f;
    p.mix = c.mix;
    p.bandMixLo = p.bandMixMid = p.bandMixHi = c.bandMix;
    p.enabled = c.enabled;
    p.bypass = c.bypass;
    LaneEngine lane;
    prepareLane (lane, p);
    const auto out = runLane (lane, impulse (1024, 200, 0.5f), 256);
    // The peak must land at input index 200 plus the latency for every mix, band mix, disabled and
    // bypassed case. A path that lagged the others would show a second peak or move it.
    const auto at = static_cast<size_t> (200 + lane.getLatencySamples());
    EXPECT_EQ (indexOfPeak (out.left), at);
    EXPECT_EQ (indexOfPeak (out.right), at);
    // A whole-sample delay: a path half a sample off would split the peak in two.
    EXPECT_LT (std::max (std::abs (out.left[at - 1]), std::abs (out.left[at + 1])), 0.5f * std::abs (out.left[at]));
}

// 4 qualities × 6 cases = 24 tests; quality 1 with mix 0.5 is "DesignQuality_Mix50BandMix100".
INSTANTIATE_TEST_SUITE_P (
    QualitiesAndMixes, LaneImpulsePeak,
    ::testing::Combine (::testing::Values (0, 1, 2, 3),
                        ::testing::Values (PeakCase { 1.0f, 1.0f, true, false }, PeakCase { 0.5f, 1.0f, true, false },
                                           PeakCase { 1.0f, 0.5f, true, false }, PeakCase { 0.3f, 0.0f, true, false },
                                           PeakCase { 1.0f, 1.0f, false, false }, PeakCase { 1.0f, 1.0f, true, true })),
    [] (const auto& info)
    { return qualityName (std::get<0> (info.param)) + "_" + caseName (std::get<1> (info.param)); });

class LaneTransparency : public ::testing::TestWithParam<std::tuple<int, std::pair<float, float>, float>>
{};

// With every band mix at 0, a 12 dB drive at either mix must leave only the all-pass at the
// latency. Its magnitude response must stay within 0.1 dB of flat.
TEST_P (LaneTransparency, BandMixesAtZeroLeaveOnlyTheAllPassAtTheLatency)
{
    const auto [quality, crossovers, mix] = GetParam();
    auto p = plainParameters (quality);
    p.lowMidHz = crossovers.first;
    p.midHighHz = crossovers.second;
    p.mix = mix;
    p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f;
    p.drive = 12.0f;
    LaneEngine lane;
    prepareLane (lane, p);

    // The lane repairs a reversed pair; the reference uses what it applies.
    const float midHigh = std::max (crossovers.first, crossovers.second);
    const auto in = noise (4096, 0.5f, 17);
    const auto out = runLane (lane, in, 512);
    const auto reference = allPassReference (in.left, testRate, crossovers.first, midHigh, lane.getLatencySamples());
    // Single-precision sections near 20 Hz leave rounding noise some 65 dB down.
    EXPECT_LT (maxAbsDifference (out.left, reference), 5e-4f);

    LaneEngine fresh;
    prepareLane (fresh, lane.getParameters());
    // A fresh lane, so state left from the noise run does not enter the impulse response.
    const auto response = runLane (fresh, impulse (16384, 0, 1.0f), 512);
    // 20 Hz times powers of 1.25 give 31 points, the last near 16.2 kHz.
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.25)
        EXPECT_NEAR (magnitudeDb (response.left, hz, testRate), 0.0, 0.1) << hz << " Hz";
}

// 4 × 4 × 2 = 32 tests; quality 0 with 200/2000 and mix 0.4 is "LiveQuality_Split200To2000_Mix40".
INSTANTIATE_TEST_SUITE_P (
    QualitiesSplitsAndMixes, LaneTransparency,
    ::testing::Combine (::testing::Values (0, 1, 2, 3),
                        ::testing::Values (std::pair { 20.0f, 20000.0f }, std::pair { 200.0f, 2000.0f },
                                           std::pair { 1000.0f, 1000.0f }, std::pair { 5000.0f, 300.0f }),
                        ::testing::Values (1.0f, 0.4f)),
    [] (const auto& info)
    {
        const auto crossovers = std::get<1> (info.param);
        return qualityName (std::get<0> (info.param)) + "_Split" + std::to_string (static_cast<int> (crossovers.first))
               + "To" + std::to_string (static_cast<int> (crossovers.second)) + "_Mix"
               + percentName (std::get<2> (info.param));
    });

// The same parameters, including the DC blocker and the mixes, run as one 1000-sample block and as
// blocks of 512, 17 and 1. Each engine is prepared for 1000, so only the block cuts differ.
TEST (LaneTiming, BlockSizeDoesNotChangeTheResult)
{
    auto p = plainParameters (3);
    p.dcBlock = true;
    p.drive = 8.0f;
    p.barkhausen = 0.1f;
    p.mix = 0.6f;
    p.bandMixHi = 0.5f;
    p.lowMidHz = 250.0f;
    p.midHighHz = 5000.0f;
    const auto in = noise (1000, 0.5f, 2);

    LaneEngine reference;
    prepareLane (reference, p, testRate, 1000);
    const auto whole = runLane (reference, in, 1000);

    for (int blockSize : { 512, 17, 1 })
    {
        LaneEngine lane;
        prepareLane (lane, p, testRate, 1000);
        const auto pieces = runLane (lane, in, blockSize);
        EXPECT_LT (maxAbsDifference (pieces.left, whole.left), 1e-6f) << blockSize;
        EXPECT_LT (maxAbsDifference (pieces.right, whole.right), 1e-6f) << blockSize;
    }
}

TEST (LaneTiming, MovingCrossoversDoNotClick)
{
    // A 1 kHz tone through the transparent split while both crossovers sweep
    // across it: each step changes the all-pass slightly, nothing jumps.
    auto p = plainParameters (1);
    p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f;
    LaneEngine lane;
    prepareLane (lane, p);
    const auto in = sine (48000, 0.5f, 1000.0f);
    Samples left (in.left.size()), right (in.left.size());
    // Parameters are set before each 64-sample block. up rises 0 to 299 and falls back over 600
    // blocks, and 48000 / 64 = 750 blocks give one full sweep plus 150 more. The low-mid split is
    // 100 × 1.01^up, about 1979 Hz at up 300, and the mid-high split is four times that.
    for (int start = 0, step = 0; start < 48000; start += 64, ++step)
    {
        const int up = step % 600 < 300 ? step % 600 : 600 - step % 600; // 100 Hz to 2 kHz and back
        p.lowMidHz = 100.0f * std::pow (1.01f, static_cast<float> (up));
        p.midHighHz = p.lowMidHz * 4.0f;
        lane.setParameters (p);
        lane.process (in.left.data() + start, in.right.data() + start, left.data() + start, right.data() + start, 64);
    }
    // The steepest step of a 0.5 sine at 1 kHz is 0.5 × 2π × 1000 / 48000 ≈ 0.065 per sample. A
    // jump more than 20% above that counts as a click.
    const float slope = 2.0f * static_cast<float> (M_PI) * 1000.0f / testRate * 0.5f;
    float worstStep = 0.0f;
    for (size_t i = 1; i < left.size(); ++i)
        worstStep = std::max (worstStep, std::abs (left[i] - left[i - 1]));
    EXPECT_LT (worstStep, slope * 1.2f);
}

// Block levels for the meters, per routing.
#include "engine/lane/BlockLevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using tamberlune::BlockLevelMeter;
using tamberlune::MeterLevels;
using tamberlune::rmsToDecibels;

namespace
{
// Left: constant 0.5 (-6.02 dB). Right: constant 0.25 (-12.04 dB).
// Mid 0.375 (-8.52 dB), side 0.125 (-18.06 dB), average RMS 0.375.
const std::vector<float> left (100, 0.5f), right (100, 0.25f);
// The expected level of an RMS value in decibels: 0.5 gives -6.02, 0.375 gives -8.52.
float db (float rms)
{
    return 20.0f * std::log10 (rms);
}
} // namespace

TEST (BlockLevels, DecibelConversion)
{
    // No samples and no energy both read the -120 dB floor.
    EXPECT_EQ (rmsToDecibels (1.0f, 0), -120.0f);
    EXPECT_EQ (rmsToDecibels (0.0f, 10), -120.0f);
    // A sum of squares of 25 over 100 samples is a mean square of 0.25, so RMS 0.5.
    EXPECT_NEAR (rmsToDecibels (25.0f, 100), db (0.5f), 1e-5f);
}

// One routing and the level each lane must read, the same for input and output.
struct RoutingCase
{
    bool link, midSide;
    float lane1, lane2;
};

// "LinkedStereo", "DualMidSide", …
static std::string routingName (const RoutingCase& c)
{
    return std::string (c.link ? "Linked" : "Dual") + (c.midSide ? "MidSide" : "Stereo");
}

// gtest's printer hook: failures name the case by its routing instead of its bytes.
static void PrintTo (const RoutingCase& c, std::ostream* os)
{
    *os << routingName (c);
}

class BlockLevelRouting : public ::testing::TestWithParam<RoutingCase>
{};

TEST_P (BlockLevelRouting, LaneLevelsFollowTheRouting)
{
    const auto c = GetParam();
    MeterLevels levels;
    // Input and output are measured from the same blocks, so each input level must match its
    // output one, and the overall and side levels must not depend on the routing.
    BlockLevelMeter::measureInput (levels, left.data(), right.data(), 100, c.link, c.midSide);
    BlockLevelMeter::measureOutput (levels, left.data(), right.data(), 100, c.link, c.midSide);
    for (float measured : { levels.inputDb.get(), levels.outputDb.get() })
        EXPECT_NEAR (measured, db (0.375f), 1e-4f);
    EXPECT_NEAR (levels.inputSideDb, db (0.125f), 1e-4f);
    EXPECT_NEAR (levels.outputSideDb, db (0.125f), 1e-4f);
    EXPECT_NEAR (levels.lane1InputDb, c.lane1, 1e-4f);
    EXPECT_NEAR (levels.lane2InputDb, c.lane2, 1e-4f);
    EXPECT_NEAR (levels.lane1OutputDb, c.lane1, 1e-4f);
    EXPECT_NEAR (levels.lane2OutputDb, c.lane2, 1e-4f);
    // Both channels are constant and positive, so they move together.
    EXPECT_NEAR (levels.outputCorrelation, 1.0f, 1e-6f);
}

// Linked lanes both read the two channels' average; dual stereo gives lane 1 the left and lane 2
// the right; dual mid-side gives lane 1 mid and lane 2 side.
INSTANTIATE_TEST_SUITE_P (Routings, BlockLevelRouting,
                          ::testing::Values (RoutingCase { true, false, db (0.375f), db (0.375f) },
                                             RoutingCase { true, true, db (0.375f), db (0.375f) },
                                             RoutingCase { false, false, db (0.5f), db (0.25f) },
                                             RoutingCase { false, true, db (0.375f), db (0.125f) }),
                          [] (const auto& info) { return routingName (info.param); });

TEST (BlockLevels, MonoBlockReadsFullCorrelationAndNoSide)
{
    MeterLevels levels;
    // A null right channel with dual mid-side: every level reads the left channel's 0.5, as if
    // both channels carried it.
    BlockLevelMeter::measureInput (levels, left.data(), nullptr, 100, false, true);
    BlockLevelMeter::measureOutput (levels, left.data(), nullptr, 100, false, true);
    for (float measured : { levels.inputDb.get(), levels.lane1InputDb.get(), levels.lane2InputDb.get(),
                            levels.outputDb.get(), levels.lane1OutputDb.get(), levels.lane2OutputDb.get() })
        EXPECT_NEAR (measured, db (0.5f), 1e-4f);
    EXPECT_EQ (levels.inputSideDb, -120.0f);
    EXPECT_EQ (levels.outputSideDb, -120.0f);
    EXPECT_EQ (levels.outputCorrelation, 1.0f);
}

TEST (BlockLevels, OppositeChannelsCorrelateNegativelyAndSilenceReadsZero)
{
    const std::vector<float> inverted (100, -0.5f), silent (100, 0.0f);
    MeterLevels levels;
    // 0.5 against -0.5 at every sample: correlation -1.
    BlockLevelMeter::measureOutput (levels, left.data(), inverted.data(), 100, true, false);
    EXPECT_NEAR (levels.outputCorrelation, -1.0f, 1e-6f);
    // Input is measured too, so the input levels, lane 2's among them, fall to the floor.
    BlockLevelMeter::measureInput (levels, silent.data(), silent.data(), 100, true, false);
    BlockLevelMeter::measureOutput (levels, silent.data(), silent.data(), 100, true, false);
    // Silence reads 0 here, where the mono block read 1.
    EXPECT_EQ (levels.outputCorrelation, 0.0f);
    EXPECT_EQ (levels.inputDb, -120.0f);
    EXPECT_EQ (levels.lane2InputDb, -120.0f);
    EXPECT_EQ (levels.inputSideDb, -120.0f);
}

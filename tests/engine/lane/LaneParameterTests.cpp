// How the lane takes its parameter record: replacements, clamps and repairs.
#include "tests/engine/lane/LaneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace lanetest;
using tamberlune::LaneEngine;
using tamberlune::LaneParameters;

namespace
{
// Quiet NaN and positive infinity serve as given values, so a case can check that a non-finite
// field is replaced by a fixed number rather than passed on.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
} // namespace

// One clamp check: which field of the record to set, the value written into it, and the value the
// lane must report for that field afterwards.
struct ClampCase
{
    const char* label;
    // Returns a reference, so the same lambda writes the given value into the fresh record and
    // later reads the field out of the record that getParameters hands back.
    std::function<float&(LaneParameters&)> field;
    float given;
    float taken;
};

class LaneParameterClamps : public ::testing::TestWithParam<ClampCase>
{};

TEST_P (LaneParameterClamps, AreAppliedWhenTheRecordIsTaken)
{
    // The lane is prepared first, because an unprepared lane ignores setParameters (see
    // AreIgnoredUntilPrepared below).
    LaneEngine lane;
    lane.prepare (testRate, 64);
    LaneParameters p;
    GetParam().field (p) = GetParam().given;
    lane.setParameters (p);
    auto taken = lane.getParameters();
    // An exact compare. Every taken value is a finite number, so NaN must be replaced, not kept:
    // outputTrim of infinity comes back as 0, not as an upper bound, while drive 30 comes back as
    // the bound 24.
    EXPECT_EQ (GetParam().field (taken), GetParam().taken);
}

// The generator lambda turns each label into the test name, so labels must stay unique and made
// only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P (
    Fields, LaneParameterClamps,
    ::testing::Values (
        ClampCase { "mixNan", [] (LaneParameters& p) -> float& { return p.mix; }, nan, 1.0f },
        ClampCase { "mixAbove", [] (LaneParameters& p) -> float& { return p.mix; }, 1.5f, 1.0f },
        ClampCase { "inputGainBelow", [] (LaneParameters& p) -> float& { return p.inputGain; }, -40.0f, -24.0f },
        ClampCase { "outputTrimInf", [] (LaneParameters& p) -> float& { return p.outputTrim; }, inf, 0.0f },
        ClampCase { "driveAbove", [] (LaneParameters& p) -> float& { return p.drive; }, 30.0f, 24.0f },
        ClampCase { "hysteresisNan", [] (LaneParameters& p) -> float& { return p.hysteresis; }, nan, 0.5f },
        ClampCase { "couplingNan", [] (LaneParameters& p) -> float& { return p.coupling; }, nan, 0.15f },
        ClampCase { "lowBiasBelow", [] (LaneParameters& p) -> float& { return p.low.bias; }, -3.0f, -1.0f },
        ClampCase { "highMemoryNan", [] (LaneParameters& p) -> float& { return p.high.memory; }, nan, 0.5f },
        ClampCase { "highGrainAbove", [] (LaneParameters& p) -> float& { return p.high.barkhausen; }, 2.0f, 1.0f },
        ClampCase { "lowMidNan", [] (LaneParameters& p) -> float& { return p.lowMidHz; }, nan, 20.0f },
        ClampCase { "midHighNan", [] (LaneParameters& p) -> float& { return p.midHighHz; }, nan, 20000.0f },
        ClampCase { "midHighAbove", [] (LaneParameters& p) -> float& { return p.midHighHz; }, 30000.0f, 20000.0f },
        ClampCase { "bandMixNan", [] (LaneParameters& p) -> float& { return p.bandMixMid; }, nan, 1.0f },
        ClampCase { "bandMixBelow", [] (LaneParameters& p) -> float& { return p.bandMixLo; }, -1.0f, 0.0f }),
    [] (const auto& info) { return std::string (info.param.label); });

// A repair check: given makes the record invalid, and equivalent writes the valid record the lane
// should play it as.
struct RepairCase
{
    const char* label;
    std::function<void (LaneParameters&)> given;
    std::function<void (LaneParameters&)> equivalent;
};

class LaneParameterRepairs : public ::testing::TestWithParam<RepairCase>
{};

TEST_P (LaneParameterRepairs, SoundLikeTheRepairedRecord)
{
    // Both records start from the same quality-1 record with 6 dB of drive, so the shapers are
    // active and only the case's edits differ.
    auto given = plainParameters (1);
    given.drive = 6.0f;
    auto equivalent = given;
    GetParam().given (given);
    GetParam().equivalent (equivalent);

    LaneEngine lane, reference;
    prepareLane (lane, given);
    prepareLane (reference, equivalent);
    // Latency depends on quality, so an out-of-range quality repaired to 1 must report quality 1's
    // latency.
    EXPECT_EQ (lane.getLatencySamples(), reference.getLatencySamples());
    const auto in = noise (2048, 0.5f, 9);
    // Bit-exact equality over 2048 samples of noise in 512-sample blocks: the repaired record must
    // sound exactly like the equivalent one.
    EXPECT_EQ (runLane (lane, in, 512).left, runLane (reference, in, 512).left);
}

INSTANTIATE_TEST_SUITE_P (Records, LaneParameterRepairs,
                          ::testing::Values (RepairCase { "reversedCrossovers",
                                                          [] (LaneParameters& p)
                                                          {
                                                              // Reversed crossovers, low-mid 5000 Hz above
                                                              // mid-high 1000 Hz.
                                                              p.lowMidHz = 5000.0f;
                                                              p.midHighHz = 1000.0f;
                                                          },
                                                          [] (LaneParameters& p)
                                                          {
                                                              // The repair raises mid-high to meet low-mid, giving
                                                              // 5000 and 5000, rather than swapping the two.
                                                              p.lowMidHz = 5000.0f;
                                                              p.midHighHz = 5000.0f;
                                                          } },
                                             RepairCase { "qualitySeven", [] (LaneParameters& p) { p.quality = 7; },
                                                          [] (LaneParameters& p) { p.quality = 1; } },
                                             RepairCase { "negativeQuality", [] (LaneParameters& p) { p.quality = -2; },
                                                          [] (LaneParameters& p) { p.quality = 1; } }),
                          [] (const auto& info) { return std::string (info.param.label); });

TEST (LaneParameters, AreIgnoredUntilPrepared)
{
    LaneEngine lane;
    LaneParameters p;
    p.quality = 3;
    // Ignored, so the lane still reports quality 1 and not the 3 that was set.
    lane.setParameters (p);
    EXPECT_EQ (lane.getParameters().quality, 1);
}

// Dense automation, a change every 16 samples of a band mix and of shaper amounts of one band while
// the others rest: a linked pair fed the same signal on both channels plays it on both bit for bit,
// and as a lane playing that channel alone does (its shapers fill fewer lanes of one chain).
TEST (LaneParameters, DenseAutomationShapesEveryChannelAlike)
{
    for (int quality : { 1, 3 })
    {
        SCOPED_TRACE (quality);
        auto p = plainParameters (quality);
        p.drive = 6.0f;
        LaneEngine pair, single;
        prepareLane (pair, p);
        prepareLane (single, p);
        // The pair is fed the left noise on both inputs, while the single lane gets a silent right
        // input whose right output goes to an unused buffer.
        pair.stereoPairMode = true;
        single.singleChannelMode = true;
        const auto in = noise (4096, 0.5f, 17u);
        Samples pairLeft (in.left.size()), pairRight (in.left.size()), alone (in.left.size()), silent (in.left.size()),
            unused (in.left.size());
        // 16-sample blocks, 256 in all, and the first 128 of them (start below 2048) move the
        // parameters.
        for (int start = 0, block = 0; start < 4096; start += 16, ++block)
        {
            // Moves for a while, then rests long enough for the glides to settle bit for bit.
            if (start < 2048)
            {
                // The three patterns repeat every 4, 7 and 5 blocks, so their changes rarely line
                // up. Drive steps through 6 to 12 dB, and bandMixLo changes every two blocks.
                p.bandMixLo = block % 4 < 2 ? 0.3f : 0.9f;
                p.drive = 6.0f + static_cast<float> (block % 7);
                p.memory = block % 5 < 2 ? 0.2f : 0.6f;
            }
            // The record is set again on every block, including the resting half where it no
            // longer changes.
            pair.setParameters (p);
            single.setParameters (p);
            const auto at = static_cast<size_t> (start);
            pair.process (&in.left[at], &in.left[at], &pairLeft[at], &pairRight[at], 16);
            single.process (&in.left[at], &silent[at], &alone[at], &unused[at], 16);
        }
        // Bitwise equality of whole vectors: the pair's two outputs must match each other and the
        // single lane's output.
        EXPECT_EQ (pairLeft, pairRight);
        EXPECT_EQ (pairLeft, alone);
    }
}

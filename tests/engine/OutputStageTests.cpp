/*
 * Tests the output stage's dry/wet blend and trim gain, and the output guard's cleanup of samples.
 * An OutputStage is prepared with a sample rate and then given a mix and a trim in dB through
 * setTargets. The first block after prepare jumps straight to those targets, and later changes
 * glide through smoothers. The tests measure each glide from the last output sample.
 * OutputGuard.process cleans a stereo buffer in place, differently in and out of bypass, and the
 * static flushSubnormals is checked bit for bit.
 */
#include "engine/dsp/OutputGuard.h"
#include "engine/dsp/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace tamberlune;

// With mix 0.5, dry 1 and wet 0, the output is 0.5 times the linear gain of +6 dB, 10^(6/20) ≈
// 1.9952623. That value already holds on the first sample, so no glide runs before the first
// processed block.
TEST (OutputStageTest, FirstBlockJumpsToTheTargets)
{
    OutputStage stage;
    stage.prepare (48000.0f);
    stage.setTargets (0.5f, 6.0f);
    const float dry[] = { 1.0f, 1.0f }, wet[] = { 0.0f, 0.0f };
    float outL[2], outR[2];
    stage.process (dry, dry, wet, wet, 2, outL, outR);
    EXPECT_FLOAT_EQ (outL[0], 0.5f * 1.9952623f);
    EXPECT_FLOAT_EQ (outR[1], 0.5f * 1.9952623f);

    // 30 dB is asked for, but the target reads 15.848932, which is 10^(24/20). The trim is
    // therefore held at +24 dB, while the mix target is stored as given.
    stage.setTargets (1.0f, 30.0f);
    EXPECT_FLOAT_EQ (stage.getGainTarget(), 15.848932f);
    EXPECT_EQ (stage.getMixTarget(), 1.0f);
}

TEST (OutputStageTest, MixAndGainGlideWithTheirTimeConstants)
{
    struct Case
    {
        bool gainOnly;
        float trimFrom, trimTo, seconds;
    };
    // mix 1 -> 0 over 15 ms (blend) and trim 0 -> -24 dB over 30 ms (gain-only path also steps the mix)
    for (const Case c : { Case { false, 0.0f, 0.0f, 0.015f }, Case { true, 0.0f, -24.0f, 0.03f } })
    {
        OutputStage stage;
        stage.prepare (48000.0f);
        // With no processing between them, the first call leaves the smoothers at mix 1 and
        // trimFrom and the second sets mix 0 and trimTo as the glide targets.
        stage.setTargets (1.0f, c.trimFrom);
        stage.setTargets (0.0f, c.trimTo);
        // One time constant in samples: 48000 * 0.015 = 720 for the mix and 48000 * 0.03 = 1440
        // for the trim.
        const int n = static_cast<int> (48000.0f * c.seconds);
        std::vector<float> dry (n, 0.0f), wet (n, 1.0f), outL (n), outR (n);
        if (c.gainOnly)
            stage.processGainOnly (wet.data(), wet.data(), n, outL.data(), outR.data());
        else
            stage.process (dry.data(), dry.data(), wet.data(), wet.data(), n, outL.data(), outR.data());
        const float start = 1.0f;
        // Gain-only output is wet times gain, falling from 1 to 10^(-24/20) ≈ 0.063. The blend
        // with dry 0 and wet 1 equals the mix, falling from 1 to 0.
        const float end = c.gainOnly ? std::pow (10.0f, c.trimTo / 20.0f) : 0.0f;
        // covered is the fraction of the distance from start to end reached by the last sample.
        const float covered = (start - outL.back()) / (start - end);
        // A one-pole glide covers 1 - e^-1 ≈ 0.632 of its distance after one time constant. In the
        // gain-only case the 15 ms mix smoother has run 1440 samples, two of its time constants,
        // so it sits at e^-2 ≈ 0.135.
        EXPECT_NEAR (covered, 1.0f - std::exp (-1.0f), 1.0e-3f);
        // the mix keeps gliding (15 ms) while only the gain is applied
        EXPECT_NEAR (stage.getMixSmoother().getCurrent(), c.gainOnly ? std::exp (-2.0f) : outL.back(), 1.0e-3f);
    }
}

// Out of bypass, NaN and infinity become 0 and values are held within ±8.5, while in bypass they
// pass untouched. 1e-31 is set to 0 in both modes but -1e-29 survives both, so process flushes
// values below some threshold between those two magnitudes, not only subnormals.
TEST (OutputGuardTest, CleansOutsideBypassAndOnlyFlushesInBypass)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in, guarded, bypassed;
    };
    const Case cases[] = {
        { nan, 0.0f, nan },        { inf, 0.0f, inf },       { 12.0f, 8.5f, 12.0f },
        { -12.0f, -8.5f, -12.0f }, { 1.0e-31f, 0.0f, 0.0f }, { -1.0e-29f, -1.0e-29f, -1.0e-29f },
        { 0.3f, 0.3f, 0.3f },
    };
    const OutputGuard guard;
    for (const auto& c : cases)
    {
        for (bool bypass : { false, true })
        {
            // Both channels get the same input and must come out the same.
            float left = c.in, right = c.in;
            guard.process (&left, &right, 1, bypass);
            const float expected = bypass ? c.bypassed : c.guarded;
            // NaN never compares equal, so a NaN expectation is checked with isnan instead.
            if (std::isnan (expected))
                EXPECT_TRUE (std::isnan (left) && std::isnan (right));
            else
                EXPECT_TRUE (left == expected && right == expected) << c.in << " bypass " << bypass;
        }
    }
}

TEST (OutputGuardTest, FlushesSubnormalsToZeroOfTheirSignAndKeepsEverythingElseBitForBit)
{
    const auto bitsOf = [] (float x)
    {
        // Copying the bytes gives the raw pattern, so 0.0 and -0.0 are told apart where == would
        // call them equal.
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof (b));
        return b;
    };
    // denorm_min is the smallest positive subnormal and min the smallest normal, so tiny * 0.5 and
    // tiny * 0.999 are subnormal while tiny is not.
    const float smallest = std::numeric_limits<float>::denorm_min();
    const float tiny = std::numeric_limits<float>::min();
    struct Case
    {
        float in, out;
    };
    const Case cases[] = {
        { smallest, 0.0f },
        { -smallest, -0.0f },
        { tiny * 0.5f, 0.0f },
        { -tiny * 0.999f, -0.0f },
        { tiny, tiny },
        { -tiny, -tiny },
        { 1.0e-31f, 1.0e-31f },
        { 0.0f, 0.0f },
        { -0.0f, -0.0f },
        { 0.25f, 0.25f },
        { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity() },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN() },
    };
    // All cases go through one call in order, so samples[i] lines up with cases[i].
    std::vector<float> samples;
    for (const auto& c : cases)
        samples.push_back (c.in);
    OutputGuard::flushSubnormals (samples.data(), static_cast<int> (samples.size()));
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ (bitsOf (samples[i]), bitsOf (cases[i].out)) << "case " << i;
}

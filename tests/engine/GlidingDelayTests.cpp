// The delay that lines two sets of lanes up, and the DC blocker's settled start.
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/GlidingDelay.h"
#include "tests/support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tamberlune::DcBlocker;
using tamberlune::GlidingDelay;

// At rest on a whole number of samples the delay reads its history exactly, whatever the length,
// and at no delay it hands the input on bit for bit.
TEST (GlidingDelay, AtRestIsAnExactWholeSampleDelay)
{
    const auto in = test_support::toneOf (600, 431.0, 48000.0);
    for (const int length : { 0, 1, 2, 30, 53, 120 })
    {
        SCOPED_TRACE (length);
        GlidingDelay delay;
        delay.jumpTo (static_cast<float> (length));
        auto left = in, right = in;
        delay.process (left.data(), right.data(), static_cast<int> (in.size()));
        for (size_t i = 0; i < in.size(); ++i)
        {
            const float expected = i >= static_cast<size_t> (length) ? in[i - static_cast<size_t> (length)] : 0.0f;
            ASSERT_EQ (left[i], expected) << i;
            ASSERT_EQ (right[i], expected) << i;
        }
    }
}

// A glide of 53 samples (the largest latency step) at the router's speed moves a held tone by the
// speed's own ratio, a few cents, without a dip or a step, arrives exactly and then plays the
// longer delay exactly; the way back bends the other way by as much.
TEST (GlidingDelay, GlideBendsEveryToneAlikeAndArrivesExactly)
{
    constexpr double rate = 48000.0;
    constexpr float speed = 0.003f;
    const double expectedCents = 1200.0 * std::log2 (1.0 / (1.0 - speed));
    struct Case
    {
        float from, to;
        double hz;
    };
    for (const Case c : { Case { 0.0f, 53.0f, 60.0 }, Case { 0.0f, 53.0f, 1000.0 }, Case { 53.0f, 0.0f, 200.0 },
                          Case { 23.0f, 30.0f, 4800.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.from << " to " << c.to << " samples at " << c.hz << " Hz");
        const int start = 4800;
        const int glide = static_cast<int> (std::ceil (std::abs (c.to - c.from) / speed));
        const int total = start + glide + 4800;
        const auto in = test_support::toneOf (total, c.hz, rate);
        auto out = in;
        GlidingDelay delay;
        delay.setSpeed (speed);
        delay.jumpTo (c.from);
        delay.process (out.data(), nullptr, start);
        delay.setTarget (c.to);
        delay.process (out.data() + start, nullptr, total - start);
        EXPECT_TRUE (delay.isSettled());

        // Pitch in the middle of the glide, two one-period averages (no trace of the mirror image).
        const auto track = test_support::trackTone (out, c.hz, rate, 2);
        const int middle = start + glide / 2;
        const double sign = c.to > c.from ? -1.0 : 1.0;
        EXPECT_NEAR (track.cents[static_cast<size_t> (middle)], sign * expectedCents, 0.5);
        for (int i = start; i < total; ++i)
            ASSERT_GT (track.level[static_cast<size_t> (i)], 0.49f) << i;
        // No step beyond the largest a tone of 0.5 can take between two samples.
        EXPECT_LE (test_support::largestStepOf (out, start, total), 1.01 * std::sin (M_PI * c.hz / rate));

        const int whole = static_cast<int> (c.to);
        for (int i = total - 200; i < total; ++i)
            ASSERT_EQ (out[static_cast<size_t> (i)], in[static_cast<size_t> (i - whole)]) << i;
    }
}

// Settled on a value, the DC blocker gives exact zeros for that value held at its input, from the
// first sample; another value still passes its step as before.
TEST (DcBlockerTest, SettledOnAValueGivesZerosForIt)
{
    DcBlocker blocker;
    blocker.prepare ({ 48000.0, 2u, 64u });
    blocker.setCutoff (10.0f);
    blocker.settleOn (0, 0.0255f);
    blocker.settleOn (1, -0.01f);
    std::vector<float> left (64, 0.0255f), right (64, 0.02f);
    float* channels[2] = { left.data(), right.data() };
    blocker.process ({ channels, 2u, 64u });
    for (const float v : left)
        ASSERT_EQ (v, 0.0f);
    EXPECT_FLOAT_EQ (right[0], 0.03f);
    blocker.reset();
    EXPECT_EQ (blocker.getLastInput (0), 0.0f);
}

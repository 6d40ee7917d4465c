// Routing a host block to the two lanes: linked pair, dual mono, mid/side and
// mono, sub-blocks and the sub-block cap.
#include "engine/lane/LaneRouter.h"
#include "tests/engine/lane/LaneTestSupport.h"
#include "engine/analysis/XYLoopCapture.h"

#include <gtest/gtest.h>

using namespace lanetest;
using tamberlune::LaneEngine;
using tamberlune::LaneParameters;
using tamberlune::LaneRouter;
using tamberlune::ParameterCache;

namespace
{
// Passed to every router call and to makeLaneParameters, so the router's lanes and the separately
// built lanes they are compared with share one seed and exact equality can hold.
constexpr std::uint32_t seed = 0x1234567u;

// Sets lane two's drive, input gain and splits apart from lane one's, so any mix-up of the two
// lanes changes the output. The DC blocker is off and quality is fixed at 2.
void configure (ParameterCache& cache)
{
    cache.dcBlock = false;
    cache.quality = 2;
    cache.drive = 9.0f;
    cache.drive2 = -6.0f;
    cache.barkhausen = 0.05f;
    cache.barkhausen2 = 0.05f;
    cache.mix = 0.7f;
    cache.inputGain2 = 4.0f;
    cache.lowMidHz1 = 200.0f;
    cache.lowMidHz2 = 400.0f;
    cache.midHighHz1 = 3000.0f;
    cache.midHighHz2 = 5000.0f;
}

// The signal is taken by value, so the caller's input is unchanged and the processed copy is
// returned. Blocks are blockSize long, with the last one shorter. With numChannels 1 the router is
// told of only one channel even though both pointers are passed.
Stereo route (LaneRouter& router, const ParameterCache& cache, Stereo signal, int blockSize, int numChannels = 2)
{
    const int n = static_cast<int> (signal.left.size());
    for (int start = 0; start < n; start += blockSize)
    {
        // Both pointers are offset to the block start; the router writes its output back into
        // them.
        float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
        router.process (channels, numChannels, std::min (blockSize, n - start), cache, seed);
    }
    return signal;
}

// One channel through a fresh lane in single-channel mode, with silence on the unused right input
// and only the left output kept: what one unlinked router lane should produce for that channel.
Samples laneAlone (const LaneParameters& p, const Samples& in)
{
    LaneEngine lane;
    prepareLane (lane, p);
    lane.singleChannelMode = true;
    Stereo signal { in, Samples (in.size(), 0.0f) };
    return runLane (lane, signal, 512).left;
}
} // namespace

// Link is left as the cache sets it. The router must match, bit for bit, one stereo-pair lane
// built from lane-one parameters, so the second-lane values configure sets have no effect.
TEST (LaneRouter, LinkedStereoRunsLaneOneOnThePairAndIgnoresLaneTwo)
{
    ParameterCache cache;
    configure (cache);
    LaneRouter router;
    router.prepare (testRate, 512);
    const auto in = noise (2048, 0.5f, 1);
    const auto out = route (router, cache, in, 512);

    LaneEngine lane;
    prepareLane (lane, LaneRouter::makeLaneParameters (cache, seed));
    lane.stereoPairMode = true;
    const auto expected = runLane (lane, in, 512);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

TEST (LaneRouter, UnlinkedStereoGivesEachChannelItsOwnLane)
{
    ParameterCache cache;
    configure (cache);
    cache.link = false;
    LaneRouter router;
    router.prepare (testRate, 512);
    const auto in = noise (2048, 0.5f, 2);
    const auto out = route (router, cache, in, 512);

    // Lane two is derived from lane one: its seed is lane one's XORed with a fixed constant, and
    // its drive and low-mid split come from the second-lane fields (-6 dB and 400 Hz from
    // configure).
    const auto first = LaneRouter::makeLaneParameters (cache, seed);
    const auto second = LaneRouter::makeSecondLaneParameters (cache, first);
    EXPECT_EQ (second.seed, seed ^ 0x9E3779B9u);
    EXPECT_EQ (second.drive, -6.0f);
    EXPECT_EQ (second.lowMidHz, 400.0f);
    // Each output channel equals its own lane run alone, so left reaches only lane one and right
    // only lane two.
    EXPECT_EQ (out.left, laneAlone (first, in.left));
    EXPECT_EQ (out.right, laneAlone (second, in.right));
}

// Mode 1 encodes mid = (L + R) / 2 into lane one and side = (L - R) / 2 into lane two, then
// decodes L = mid + side and R = mid - side. Example: L 0.4 and R 0.2 give mid 0.3 and side 0.1,
// which decode back to 0.4 and 0.2. ASSERT_EQ needs the router to use the same float operations as
// this test.
TEST (LaneRouter, MidSideCodesIntoTheLanesAndDecodesTheirOutput)
{
    ParameterCache cache;
    configure (cache);
    cache.link = false;
    cache.stereoMode = 1;
    LaneRouter router;
    router.prepare (testRate, 512);
    const auto in = noise (2048, 0.5f, 3);
    const auto out = route (router, cache, in, 512);

    Samples mid (in.left.size()), side (in.left.size());
    for (size_t i = 0; i < mid.size(); ++i)
    {
        mid[i] = (in.left[i] + in.right[i]) * 0.5f;
        side[i] = (in.left[i] - in.right[i]) * 0.5f;
    }
    const auto first = LaneRouter::makeLaneParameters (cache, seed);
    const auto midOut = laneAlone (first, mid);
    const auto sideOut = laneAlone (LaneRouter::makeSecondLaneParameters (cache, first), side);
    for (size_t i = 0; i < mid.size(); ++i)
    {
        // Stops at the first wrong sample and streams its index into the message.
        ASSERT_EQ (out.left[i], midOut[i] + sideOut[i]) << i;
        ASSERT_EQ (out.right[i], midOut[i] - sideOut[i]) << i;
    }
}

TEST (LaneRouter, BypassedMidSideGivesBackTheInputAtTheLatency)
{
    ParameterCache cache;
    cache.link = false;
    cache.stereoMode = 1;
    cache.bypass = true;
    LaneRouter router;
    router.prepare (testRate, 512);
    const auto in = noise (1024, 0.5f, 4);
    const auto out = route (router, cache, in, 512);
    // Bypass plays the input through the split's all-passes (20 Hz and 20 kHz here), which act on
    // mid and side alike, so on left and right alike.
    const int latency = router.getLatencySamples();
    // Each channel is compared with its own all-pass reference shifted by the router's reported
    // latency; 2e-4 allows for single-precision rounding in the sections.
    EXPECT_LT (maxAbsDifference (out.left, allPassReference (in.left, testRate, 20.0f, 20000.0f, latency)), 2e-4f);
    EXPECT_LT (maxAbsDifference (out.right, allPassReference (in.right, testRate, 20.0f, 20000.0f, latency)), 2e-4f);
}

// The right buffer must equal the copy taken before routing, so a one-channel block never writes
// it.
TEST (LaneRouter, MonoBlockRunsLaneOneAlone)
{
    ParameterCache cache;
    configure (cache);
    LaneRouter router;
    router.prepare (testRate, 512);
    auto in = noise (2048, 0.5f, 5);
    const auto untouched = in.right;
    const auto out = route (router, cache, in, 512, 1);
    EXPECT_EQ (out.left, laneAlone (LaneRouter::makeLaneParameters (cache, seed), in.left));
    EXPECT_EQ (out.right, untouched);
}

TEST (LaneRouter, HostBlocksOfAnySizeAreSplitIntoSubBlocks)
{
    ParameterCache cache;
    configure (cache);
    const auto in = noise (3000, 0.5f, 6);

    LaneRouter small;
    small.prepare (testRate, 512);
    // Reference in host blocks of 512: 5 × 512 + 440 for 3000 samples.
    const auto reference = route (small, cache, in, 512);

    // 1000-sample host blocks after preparing for 512: 512 + 488 each.
    LaneRouter router;
    router.prepare (testRate, 512);
    // Host blocks of 1000 cut into 512 + 488 must give exactly the reference, even though the
    // block boundaries fall in different places.
    EXPECT_EQ (route (router, cache, in, 1000).left, reference.left);

    // A host that prepares for 100000 samples still gets sound, in sub-blocks of 2048.
    LaneRouter huge;
    huge.prepare (testRate, 100000);
    // The sub-block size is capped at 2048 whatever the host announces, so one 3000-sample block
    // runs as 2048 + 952; 1e-6 allows for rounding that differs with sub-block size.
    EXPECT_EQ (huge.getSubBlockSize(), 2048);
    EXPECT_LT (maxAbsDifference (route (huge, cache, in, 3000).left, reference.left), 1e-6f);
}

// A router that was never prepared and one that was released must both write zeros over the input.
TEST (LaneRouter, UnpreparedOrReleasedRouterOutputsSilence)
{
    ParameterCache cache;
    LaneRouter router;
    const auto silent = Samples (256, 0.0f);
    EXPECT_EQ (route (router, cache, noise (256, 0.5f, 7), 256).left, silent);
    router.prepare (testRate, 256);
    router.release();
    EXPECT_EQ (route (router, cache, noise (256, 0.5f, 7), 256).right, silent);
}

// Switching "link" to or from mid/side hands lane 1's work to another lane; lane 1's analysers go with it.
TEST (LaneRouter, LaneOnesAnalysersFollowAMidSideHandover)
{
    for (const bool linkBefore : { false, true })
    {
        SCOPED_TRACE (linkBefore ? "linked to mid/side" : "mid/side to linked");
        ParameterCache cache;
        configure (cache);
        cache.stereoMode = 1;
        tamberlune::XYLoopCapture first, second;
        ASSERT_TRUE (first.prepare (48000.0f, 512));
        ASSERT_TRUE (second.prepare (48000.0f, 512));
        LaneRouter router;
        router.prepare (48000.0, 512);
        // Captures go only to the second and fifth sink slots; the test then reads only first.
        router.setAnalysisSinks (nullptr, &first, nullptr, nullptr, &second, nullptr);

        cache.link = linkBefore;
        // 48 blocks of 512 before the switch, then 1024 samples after it.
        route (router, cache, sine (24576, 0.5f, 1000.0f), 512);
        cache.link = ! linkBefore;
        route (router, cache, sine (1024, 0.5f, 1000.0f), 512); // the handover is well over by now
        // The reset drops whatever first held before and during the handover, so the point count
        // comes only from the final run. A count above zero shows lane one's analysis still
        // reaches first after the switch.
        first.update();
        first.reset();
        route (router, cache, sine (24576, 0.5f, 1000.0f), 512);
        first.update();
        tamberlune::XYLoopCapture::Snapshot snapshot;
        first.copySnapshot (snapshot);
        EXPECT_GT (snapshot.numPoints, 0);
    }
}

// A switch makes the audio thread run two sets of lanes; the block that asks for it runs only the
// playing set, so that the incoming set's cold start is not paid on top of both.
TEST (LaneRouter, TheBlockThatAsksForAChangePlaysTheRunningLanesAlone)
{
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    struct Case
    {
        const char* name;
        void (*change) (ParameterCache&);
    };
    const Case changes[] = {
        { "link", [] (ParameterCache& c) { c.link = ! c.link.get(); } },
        { "stereoMode", [] (ParameterCache& c) { c.stereoMode = 1 - c.stereoMode.get(); } },
        // To a shorter latency, whose handover starts at once (a longer one first lets the playing
        // set's delay glide out to it, with no second set playing).
        { "quality", [] (ParameterCache& c) { c.quality = 1; } },
    };
    for (const auto& change : changes)
        for (const int blockSize : { 16, 512 })
        {
            SCOPED_TRACE (testing::Message() << change.name << ", blocks of " << blockSize);
            ParameterCache steady, changed;
            for (auto* cache : { &steady, &changed })
            {
                configure (*cache);
                cache->link = false;
            }
            LaneRouter playing, switching;
            playing.prepare (48000.0, blockSize);
            switching.prepare (48000.0, blockSize);
            const auto before = noise (8192, 0.5f, 11);
            // The two routers are prepared alike and fed alike, so they must agree before anything
            // changes.
            ASSERT_EQ (route (playing, steady, before, blockSize).left,
                       route (switching, steady, before, blockSize).left);

            // Only the changed cache is altered; switching gets it from here on while playing
            // keeps steady.
            change.change (changed);
            const auto after = noise (4096, 0.5f, 12);
            const auto kept = route (playing, steady, after, blockSize);
            const auto switched = route (switching, changed, after, blockSize);
            const auto block = static_cast<std::ptrdiff_t> (blockSize);
            // The first block after the change must be identical on both routers, in both
            // channels.
            EXPECT_TRUE (std::equal (kept.left.begin(), kept.left.begin() + block, switched.left.begin()));
            EXPECT_TRUE (std::equal (kept.right.begin(), kept.right.begin() + block, switched.right.begin()));
            // The whole 4096 samples must differ somewhere, so the new setting does take over
            // within this run.
            EXPECT_NE (kept.left, switched.left) << "the change never took over";
        }
}

// Sound that never jumps: the crossovers jumping to new frequencies, every way out
// of bypass and the light path, re-linking a pair, and the X-Y loop's two inputs.
#include "tests/support/SwitchFigures.h"
#include "engine/parameters/FactoryPresets.h"
#include "engine/lane/LaneRouter.h"
#include "tests/engine/lane/LaneTestSupport.h"
#include "engine/analysis/XYLoopCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

using namespace lanetest;
using tamberlune::LaneEngine;
using tamberlune::LaneParameters;
using tamberlune::LaneRouter;
using tamberlune::ParameterCache;
using tamberlune::XYLoopCapture;
using test_support::largestStepOf;
using test_support::measureSwitch;
using test_support::peakOf;
using test_support::pinkNoise;

namespace
{
// Block size for the single-lane renders and for the host-bypass and relinking router tests; at 48
// kHz a 1 kHz tone repeats every 48 samples, so each block holds a little over one period.
constexpr int block = 64;
constexpr float toneHz = 1000.0f;
constexpr float toneLevel = 0.5f;

// Wrapper so the tests read peak (s, from, to) over a span of samples, measured as the shared
// switch-figures helper measures it.
float peak (const Samples& s, int from, int to)
{
    return peakOf (s, from, to);
}

// Wrapper for the largest difference between neighbouring samples in the span; the tests use it as
// their measure of a click or jump.
float largestStep (const Samples& s, int from, int to)
{
    return largestStepOf (s, from, to);
}

/** A 1 kHz tone through a lane in 64-sample blocks, with `after` taking over at sample changeAt. */
/** `in` through a lane in blocks of blockSize, with `after` taking over at sample changeAt. */
Stereo renderChange (const LaneParameters& before, const LaneParameters& after, const Stereo& in, int changeAt,
                     int blockSize)
{
    // A fresh lane on every call, so no earlier render leaves state in its filters or shapers;
    // each render starts from the same state.
    LaneEngine lane;
    prepareLane (lane, before);
    // The length comes from the left channel, and both output buffers take their sizes from the
    // input.
    const int total = static_cast<int> (in.left.size());
    Stereo out { Samples (in.left.size()), Samples (in.right.size()) };
    // `after` is only applied when a block starts exactly at changeAt, so changeAt must be a
    // multiple of blockSize. The callers use 24000 and 9600 with 64-sample blocks (block 375 and
    // block 150) and 24576 with 512-sample blocks (block 48).
    for (int start = 0; start < total; start += blockSize)
    {
        if (start == changeAt)
            lane.setParameters (after);
        // The last block is shorter when the input length is not a whole number of blocks.
        const int n = std::min (blockSize, total - start);
        lane.process (in.left.data() + start, in.right.data() + start, out.left.data() + start,
                      out.right.data() + start, n);
    }
    return out;
}

// Every caller keeps changeAt and total multiples of 64, so the change lands on a block start and
// every block is full.
Stereo playThroughChange (const LaneParameters& before, const LaneParameters& after, int changeAt, int total)
{
    return renderChange (before, after, sine (total, toneLevel, toneHz), changeAt, block);
}

// One crossover move: both split frequencies before the step and both after it.
struct CrossoverStep
{
    const char* label;
    float lowMidBefore, midHighBefore, lowMidAfter, midHighAfter;
};

// The worst peak over all steps, printed so that a run shows the figure.
float worstStepOvershoot = 0.0f;
} // namespace

class CrossoverSteps : public ::testing::TestWithParam<CrossoverStep>
{};

TEST_P (CrossoverSteps, PeakStaysNearTheSteadyPeak)
{
    const auto& step = GetParam();
    // Every other setting keeps its default, so the two splits are the only thing that differs
    // between before and after.
    LaneParameters before;
    before.lowMidHz = step.lowMidBefore;
    before.midHighHz = step.midHighBefore;
    auto after = before;
    after.lowMidHz = step.lowMidAfter;
    after.midHighHz = step.midHighAfter;

    // 24000 samples at the old split, which is half a second at 48 kHz, so the filters have
    // settled before the step.
    constexpr int changeAt = 24000;
    // 72000 samples in all: the step, then 48000 samples for the new split to settle and be
    // measured at the end.
    const auto out = playThroughChange (before, after, changeAt, 72000);
    for (const auto* channel : { &out.left, &out.right })
    {
        // The tone's steady peak before the step and once the new split has long settled.
        const float steady = std::max (peak (*channel, changeAt - 4800, changeAt), peak (*channel, 62400, 72000));
        // The window is the 19200 samples after the step. For example, a steady peak of 0.50 and a
        // peak of 0.53 in the window give a ratio of 1.06, which is within the 1.1 limit.
        const float ratio = peak (*channel, changeAt, changeAt + 19200) / steady;
        // Kept across every instantiation, so each printed line shows the worst ratio among the
        // cases run so far.
        worstStepOvershoot = std::max (worstStepOvershoot, ratio);
        std::printf ("[ crossover step %s ] peak / steady %.3f (worst so far %.3f)\n", step.label, ratio,
                     worstStepOvershoot);
        EXPECT_LT (ratio, 1.1f);
    }
}

// Thirteen moves: single splits up and down by ratios from 2 to 1000, the extremes of 20 Hz and 20
// kHz, both splits together, and a case where both splits start on the 1 kHz tone itself.
INSTANTIATE_TEST_SUITE_P (UpDownBothAndRatios, CrossoverSteps,
                          ::testing::Values (CrossoverStep { "lowMidUpX2", 250.0f, 20000.0f, 500.0f, 20000.0f },
                                             CrossoverStep { "lowMidDownX2", 1000.0f, 20000.0f, 500.0f, 20000.0f },
                                             CrossoverStep { "lowMidUpX10", 100.0f, 20000.0f, 1000.0f, 20000.0f },
                                             CrossoverStep { "lowMidDownX10", 1000.0f, 20000.0f, 100.0f, 20000.0f },
                                             CrossoverStep { "lowMidDownX50", 1000.0f, 20000.0f, 20.0f, 20000.0f },
                                             CrossoverStep { "lowMidUpX1000", 20.0f, 20000.0f, 20000.0f, 20000.0f },
                                             CrossoverStep { "midHighUpX2", 20.0f, 1000.0f, 20.0f, 2000.0f },
                                             CrossoverStep { "midHighDownX10", 20.0f, 10000.0f, 20.0f, 1000.0f },
                                             CrossoverStep { "midHighDownX1000", 20.0f, 20000.0f, 20.0f, 20.0f },
                                             CrossoverStep { "midHighUpX1000", 20.0f, 20.0f, 20.0f, 20000.0f },
                                             CrossoverStep { "bothDownX100", 2000.0f, 20000.0f, 20.0f, 200.0f },
                                             CrossoverStep { "bothUpX100", 20.0f, 200.0f, 2000.0f, 20000.0f },
                                             CrossoverStep { "bothOnTheToneDownX50", 1000.0f, 1000.0f, 20.0f, 20.0f }),
                          [] (const auto& info) { return std::string (info.param.label); });

// One way of holding the lane out of its full path. Leaving it is always a return to default
// parameters at the tested quality.
struct BypassExit
{
    const char* label;
    std::function<void (LaneParameters&)> inside; // what holds the lane out of the full path
};

// Each parameter pairs a quality from 0 to 3 with one exit.
class BypassExits : public ::testing::TestWithParam<std::tuple<int, BypassExit>>
{};

TEST_P (BypassExits, LeavingIsNoSteeperThanTheTone)
{
    // `after` is the default full path at the given quality; `before` is the same with only the
    // exit's change applied, so leaving the exit is the only difference between them.
    const auto& [quality, exit] = GetParam();
    LaneParameters after;
    after.quality = quality;
    auto before = after;
    exit.inside (before);

    // The exit lands inside a block on purpose: 64-sample blocks, the switch at a block start,
    // the tone at an arbitrary phase there.
    constexpr int changeAt = 9600;
    // 19200 samples, which is 300 blocks of 64; the exit falls on block 150.
    const auto out = playThroughChange (before, after, changeAt, 19200);
    // The raw sine's own largest step is a floor for the steady figure, so a lane that lowers the
    // level cannot make the bound stricter than the tone itself.
    const float ownStep = largestStep (sine (4800, toneLevel, toneHz).left, 0, 4800);
    for (const auto* channel : { &out.left, &out.right })
    {
        // The steady step is the largest of three: the raw tone, the 2400 samples before the exit,
        // and the span from 4800 to 9600 samples after it, by which point the new path has
        // settled.
        const float steadyStep = std::max ({ ownStep, largestStep (*channel, changeAt - 2400, changeAt),
                                             largestStep (*channel, changeAt + 4800, changeAt + 9600) });
        // The window starts one sample before the exit, so the jump from the last old sample to
        // the first new one is counted. It runs 1024 samples on to cover any crossfade.
        const float exitStep = largestStep (*channel, changeAt - 1, changeAt + 1024);
        std::printf ("[ bypass exit %s q%d ] largest step %.4f, the tone's own %.4f\n", exit.label, quality, exitStep,
                     steadyStep);
        // With a steady step of 0.065, the exit may step by at most about 0.0715.
        EXPECT_LT (exitStep, 1.1f * steadyStep);
        // No gap either: the tone is there all along.
        for (int start = changeAt; start < changeAt + 1024; start += 48)
            EXPECT_GT (peak (*channel, start, start + 48), 0.3f * toneLevel) << start;
    }
}

// Four qualities times five exits gives 20 cases, named like "dryQ2".
INSTANTIATE_TEST_SUITE_P (EveryQuality, BypassExits,
                          ::testing::Combine (::testing::Values (0, 1, 2, 3),
                                              ::testing::Values (BypassExit { "bypass", [] (LaneParameters& p)
                                                                              { p.bypass = true; } },
                                                                 BypassExit { "laneBypass", [] (LaneParameters& p)
                                                                              { p.laneBypass = true; } },
                                                                 BypassExit { "disabled", [] (LaneParameters& p)
                                                                              { p.enabled = false; } },
                                                                 BypassExit { "dry", [] (LaneParameters& p)
                                                                              { p.mix = 0.0f; } },
                                                                 BypassExit { "bypassWhileDisabled",
                                                                              [] (LaneParameters& p)
                                                                              {
                                                                                  // Both flags are held at once, so the return to
                                                                                  // `after` clears both in the same block.
                                                                                  p.bypass = true;
                                                                                  p.enabled = false;
                                                                              } })),
                          [] (const auto& info) {
                              // The name is the exit's label, then "Q", then the quality.
                              return std::string (std::get<1> (info.param).label) + "Q"
                                     + std::to_string (std::get<0> (info.param));
                          });

// The router plays a tone in place while the host's bypass flag is raised and then dropped. Both
// edges must be no steeper than the tone, and the bypassed stretch must match an all-pass
// reference.
TEST (BypassExits, HostBypassHandsOverBothWaysWithoutAGap)
{
    for (int quality : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (quality);
        // Fields other than quality and drive keep the cache's defaults.
        ParameterCache cache;
        cache.quality = quality;
        cache.drive = 6.0f;
        LaneRouter router;
        router.prepare (testRate, block);
        // The bypass covers the blocks starting from 9600 up to, but not including, 38400 (blocks
        // 150 to 599). settledFrom skips one block after entering before comparing with the
        // reference.
        constexpr int total = 48000, bypassFrom = 9600, bypassTo = 38400, settledFrom = bypassFrom + 64;
        // The signal is processed in place: router.process writes its output over the same
        // buffers.
        auto signal = sine (total, toneLevel, toneHz);
        // Measured before the loop, because processing overwrites these samples.
        const float ownStep = largestStep (signal.left, 0, 4800);
        for (int start = 0; start < total; start += block)
        {
            float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
            // True for each block whose start lies in [9600, 38400).
            const bool hostBypassed = start >= bypassFrom && start < bypassTo;
            router.process (channels, 2, block, cache, 1u, hostBypassed);
        }
        // The steady step is the larger of the raw tone's step and the processed left channel's
        // step between 4800 and 9600, before the bypass begins.
        const float steadyStep = std::max (ownStep, largestStep (signal.left, 4800, 9600));
        std::printf ("[ host bypass q%d ] largest step into %.4f, out of %.4f, the tone's own %.4f\n", quality,
                     largestStep (signal.left, bypassFrom - 1, bypassFrom + 1000),
                     largestStep (signal.left, bypassTo - 1, bypassTo + 1000), steadyStep);
        // Each edge window starts one sample before the edge and runs 1000 samples past it.
        EXPECT_LT (largestStep (signal.left, bypassFrom - 1, bypassFrom + 1000), 1.1f * steadyStep)
            << "into the host's bypass";
        EXPECT_LT (largestStep (signal.left, bypassTo - 1, bypassTo + 1000), 1.1f * steadyStep)
            << "out of the host's bypass";
        // While bypassed the lanes play the input through the split's all-passes (20 Hz and 20 kHz),
        // delayed by the latency.
        const auto input = sine (total, toneLevel, toneHz);
        // The reference is built from a fresh copy of the input, because `signal` now holds the
        // output. Latency is read from the router after processing.
        const auto phased = allPassReference (input.left, testRate, 20.0f, 20000.0f, router.getLatencySamples());
        for (int i = settledFrom; i < bypassTo; ++i)
            ASSERT_NEAR (signal.left[static_cast<size_t> (i)], phased[static_cast<size_t> (i)], 2e-4f) << i;
    }
}

// After a stretch of unlinked play, linking again while the input is silent must not bring back
// the second lane's stale sound. The lane is tested both after the host stopped calling and after
// silence was fed through it.
TEST (Relinking, TheSecondChannelReplaysNothingOld)
{
    struct Case
    {
        int stereoMode;
        // Silent blocks are fed while unlinked; with 0 the host makes no calls at all between the
        // two stages.
        int silentBlocksBetween; // 0: the host simply stopped calling
    };
    // Both stereo modes, each with and without silent blocks in between.
    for (const auto c : { Case { 0, 0 }, Case { 0, 200 }, Case { 1, 0 }, Case { 1, 200 } })
    {
        SCOPED_TRACE (testing::Message() << "stereoMode " << c.stereoMode << ", silent blocks "
                                         << c.silentBlocksBetween);
        ParameterCache cache;
        cache.stereoMode = c.stereoMode;
        cache.drive = 9.0f;
        LaneRouter router;
        // 512-sample blocks throughout, so each run below must have a length that is a multiple of
        // 512.
        router.prepare (testRate, 512);
        // Takes its signal by value, processes it in place in full blocks of 512 and returns the
        // processed copy. 24576 is 48 blocks and 48128 is 94 blocks.
        const auto run = [&] (Stereo signal)
        {
            for (size_t start = 0; start < signal.left.size(); start += 512)
            {
                float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
                router.process (channels, 2, 512, cache, 7u);
            }
            return signal;
        };

        // Linked for 48 blocks of noise, then unlinked for 48 blocks of different noise. This
        // leaves the second lane holding its own recent state.
        cache.link = true;
        run (noise (24576, 0.7f, 3));
        cache.link = false;
        run (noise (24576, 0.7f, 4));
        // 200 blocks is 102400 samples of silence. With 0 the buffers are empty and run makes no
        // calls.
        run (Stereo { Samples (static_cast<size_t> (512 * c.silentBlocksBetween)),
                      Samples (static_cast<size_t> (512 * c.silentBlocksBetween)) });

        // Linked again with silence in, so anything above 1e-3 in the output can only come from
        // state held over from earlier play.
        cache.link = true;
        const auto out = run (Stereo { Samples (48128), Samples (48128) });
        if (c.silentBlocksBetween > 0)
        {
            // With silence in between, both channels must already be quiet from the first sample.
            EXPECT_LT (peak (out.left, 0, 48000), 1e-3f);
            EXPECT_LT (peak (out.right, 0, 48000), 1e-3f);
        }
        else
        {
            // What was still on its way out when the host stopped may play while the lanes that played
            // it hand over (from the block after the one that asked); nothing after it.
            const int inFlight =
                512 + LaneRouter::settleLengthAt (testRate) + LaneRouter::handoverFadeLengthAt (testRate);
            // Only the right channel is checked, and only from inFlight on. That is one 512 block
            // plus the router's settle and handover-fade lengths.
            EXPECT_LT (peak (out.right, inFlight, 48000), 1e-3f);
        }
    }
}

// The link or mid/side routing is flipped while a tone plays, and the result is held against the
// tone's own steepness. The tone must not drop out while the lanes hand over.
TEST (Relinking, SwitchingWhilePlayingIsNoSteeperThanTheTone)
{
    constexpr int changeAt = 9600;
    constexpr int total = 19200;
    // The span after changeAt in which a handover can still be sounding: settle plus fade, plus
    // one 512 block.
    const int handoverEnd = LaneRouter::settleLengthAt (testRate) + LaneRouter::handoverFadeLengthAt (testRate) + 512;
    struct Case
    {
        const char* label;
        int stereoMode;
        bool linkBefore;
        // The default keeps the new routing until the end. Cases set to `block` switch back after
        // a single 64-sample block.
        int switchedFor = total; // then back again
    };
    // Four qualities times six routing cases gives 24 runs.
    for (int quality : { 0, 1, 2, 3 })
        for (const auto c :
             { Case { "link on", 0, false }, Case { "link off", 0, true }, Case { "link on from mid/side", 1, false },
               Case { "link off to mid/side", 1, true }, Case { "link on for one block", 0, false, block },
               Case { "link off to mid/side for one block", 1, true, block } })
        {
            SCOPED_TRACE (testing::Message() << c.label << ", quality " << quality);
            ParameterCache cache;
            cache.quality = quality;
            cache.stereoMode = c.stereoMode;
            cache.drive = 6.0f;
            const auto render = [&] (bool switches)
            {
                // A fresh router for each render, so the switched render and the steady render
                // share no state.
                LaneRouter router;
                router.prepare (testRate, block);
                auto signal = sine (total, toneLevel, toneHz);
                for (int start = 0; start < total; start += block)
                {
                    // For example, in "link on for one block" (linkBefore false, switchedFor 64)
                    // the link is true only for the block starting at 9600.
                    const bool switched = start >= changeAt && start < changeAt + c.switchedFor;
                    // With `switches` false the routing flips at changeAt and stays. Only that
                    // render's late span, from 4800 samples after the flip, is used as a steady
                    // reference for the other routing.
                    cache.link = (switches ? switched : start >= changeAt) != c.linkBefore;
                    float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
                    router.process (channels, 2, block, cache, 1u);
                }
                return signal;
            };
            const auto signal = render (true);
            const auto steadilySwitched = render (false); // the tone's own course in the other routing
            const float ownStep = largestStep (sine (4800, toneLevel, toneHz).left, 0, 4800);
            for (const auto* channel : { &signal.left, &signal.right })
            {
                // Picks the same channel from the steady render.
                const auto& other = channel == &signal.left ? steadilySwitched.left : steadilySwitched.right;
                // The tone's peak just before the switch; the gap check needs half of it in every
                // 48-sample window.
                const float steadyPeak = peak (*channel, changeAt - 2400, changeAt);
                // The steady step is the largest of: the raw tone, this render before the switch,
                // this render once settled, and the other routing settled.
                const float steadyStep = std::max ({ ownStep, largestStep (*channel, changeAt - 2400, changeAt),
                                                     largestStep (*channel, changeAt + 4800, changeAt + 9600),
                                                     largestStep (other, changeAt + 4800, changeAt + 9600) });
                // The window starts one sample before the switch and runs to handoverEnd.
                const float switchStep = largestStep (*channel, changeAt - 1, changeAt + handoverEnd);
                std::printf ("[ relink while playing: %s q%d %s ] largest step %.4f, the tone's own %.4f\n", c.label,
                             quality, channel == &signal.left ? "left" : "right", switchStep, steadyStep);
                EXPECT_LT (switchStep, 1.1f * steadyStep);
                // No gap: the tone is there all along.
                for (int start = changeAt; start < changeAt + handoverEnd; start += 48)
                    EXPECT_GT (peak (*channel, start, start + 48), 0.5f * steadyPeak) << start;
            }
        }
}

namespace
{
// Switches made while audio plays, through the router: 512-sample blocks, drive 6 dB and crossovers at
// 200 Hz and 3 kHz on both lanes, compared with steady renders of the settings before and after.
constexpr int routerBlock = 512;
// The switch comes at 24 blocks of 512, which is 12288 samples.
constexpr int switchAt = 24 * routerBlock;
// Twelve more blocks after the switch: 18432 samples in all.
constexpr int switchTotal = switchAt + 12 * routerBlock;
// Measurement of the settled state starts four blocks (2048 samples) before the switch, at 10240.
constexpr int switchSettled = switchAt - 4 * routerBlock;

using CacheChange = std::function<void (ParameterCache&)>;

/** One change of a switch: at `at` samples after the switch, `change` (if any) and from then on
    `channels` channels per block (0: as before). */
struct SwitchStep
{
    // The offset from switchAt. A negative offset of -switchAt lands at sample 0, before the first
    // block.
    int at;
    // May be empty, for a step that only changes the channel count.
    CacheChange change;
    // Once set, the count holds for all later blocks until another step sets it.
    int channels = 0;
};

// A named switch: the settings before it and its timed steps.
struct RouterSwitch
{
    const char* name;
    CacheChange before;
    std::vector<SwitchStep> steps;
    bool monoOnTheWay = false; // a mono block leaves the right channel to the host: only the left counts
};

// Returns a change that sets only the quality and leaves every other cache field alone.
CacheChange setQuality (int quality)
{
    return [quality] (ParameterCache& c) { c.quality = quality; };
}

// Returns a change that sets both link and stereo mode together.
CacheChange setRouting (bool link, int stereoMode)
{
    return [link, stereoMode] (ParameterCache& c)
    {
        c.link = link;
        c.stereoMode = stereoMode;
    };
}

// Runs a and then b, so b wins on any field both of them set.
CacheChange both (CacheChange a, CacheChange b)
{
    return [a, b] (ParameterCache& c)
    {
        a (c);
        b (c);
    };
}

using TestSignal = test_support::SwitchSignal;

/** The signal through a router set up by `setUp`, with the steps taken from switchAt on; each
    step falls on a block start (blocks end where a step falls). */
Stereo renderSwitch (TestSignal signal, const CacheChange& setUp, const std::vector<SwitchStep>& steps)
{
    // The test defaults come first, then the switch's own settings on top of them.
    ParameterCache cache;
    setRouterTestDefaults (cache);
    setUp (cache);
    LaneRouter router;
    router.prepare (testRate, routerBlock);
    // Hands the settings to the router before the first block, so the router starts in the
    // `before` state.
    router.takeParameters (cache, 1u);

    auto [left, right] = test_support::makeSwitchSignal (signal, switchTotal, testRate);
    Stereo out { left, right };
    // Stereo unless a step sets the channel count.
    int channels = 2;
    // Index of the next step still to apply. The steps must be in ascending order of `at`, because
    // this walks them once.
    size_t next = 0;
    for (int at = 0; at < switchTotal;)
    {
        // Applies every step that falls on this sample, in order. A step at -switchAt falls at
        // sample 0.
        for (; next < steps.size() && switchAt + steps[next].at == at; ++next)
        {
            if (steps[next].change)
                steps[next].change (cache);
            if (steps[next].channels > 0)
                channels = steps[next].channels;
        }
        // A block ends at the next step's sample if that comes sooner. This is what puts every
        // step on a block start.
        int end = std::min (at + routerBlock, switchTotal);
        if (next < steps.size())
            end = std::min (end, switchAt + steps[next].at);
        float* pointers[2] = { out.left.data() + at, out.right.data() + at };
        // Blocks vary in length here: they are at most 512 samples, and shorter wherever a step
        // cuts one.
        router.process (pointers, channels, end - at, cache, 1u);
        at = end;
    }
    return out;
}

// 64 switches in all. First 20 quality moves: five quality pairs in each of four routings. Then 44
// routing switches: eleven kinds at each of four qualities.
std::vector<RouterSwitch> routerSwitches()
{
    std::vector<RouterSwitch> switches;
    // Quality, in every routing.
    struct Routing
    {
        const char* name;
        bool link;
        int stereoMode;
        int channels;
    };
    // Each pair is (from, to) as quality indices. For example, {3, 0} goes from "Master" to
    // "Live".
    const std::vector<std::pair<int, int>> qualityPairs { { 1, 2 }, { 0, 1 }, { 3, 0 }, { 0, 3 }, { 2, 1 } };
    static const char* qualityNames[] = { "Live", "Design", "Mix", "Master" };
    // Static, because the switches hold c_str pointers into these strings after the function
    // returns. The reserve of 64 matches the 20 + 44 pushes, so the vector never reallocates and
    // never moves strings whose pointers are held.
    static std::vector<std::string> names;
    names.reserve (64);
    for (const auto& routing : { Routing { "Linked", true, 0, 2 }, Routing { "Unlinked", false, 0, 2 },
                                 Routing { "MidSide", false, 1, 2 }, Routing { "Mono", true, 0, 1 } })
        for (const auto& [from, to] : qualityPairs)
        {
            // For example, the pair {3, 0} in the "Mono" routing gives "qualityMasterToLiveMono".
            names.push_back (std::string ("quality") + qualityNames[from] + "To" + qualityNames[to] + routing.name);
            // `before` sets the routing and then the `from` quality. The single step at the switch
            // sets the `to` quality.
            RouterSwitch s { names.back().c_str(),
                             both (setRouting (routing.link, routing.stereoMode), setQuality (from)),
                             { { 0, setQuality (to) } } };
            // A step at -switchAt makes every block mono from sample 0, and only the left channel
            // is judged.
            if (routing.channels == 1)
            {
                // Mono throughout: the steady renders are mono too.
                s.steps.insert (s.steps.begin(), { -switchAt, nullptr, 1 });
                s.monoOnTheWay = true;
            }
            switches.push_back (s);
        }

    // Routing, at every quality.
    for (int quality = 0; quality < 4; ++quality)
    {
        // Prepends this loop's quality to a change. The two touch different fields, so their order
        // does not matter.
        const auto at = [quality] (CacheChange c) { return both (setQuality (quality), std::move (c)); };
        // Gives each switch its name with a quality suffix, then adds the quality to its `before`
        // settings.
        const auto add = [&] (const char* name, RouterSwitch s)
        {
            names.push_back (std::string (name) + "Q" + std::to_string (quality));
            s.name = names.back().c_str();
            s.before = at (s.before);
            switches.push_back (s);
        };
        add ("stereoModeOnUnlinked", { "", setRouting (false, 0), { { 0, setRouting (false, 1) } } });
        add ("stereoModeOffUnlinked", { "", setRouting (false, 1), { { 0, setRouting (false, 0) } } });
        add ("linkOnFromStereo", { "", setRouting (false, 0), { { 0, setRouting (true, 0) } } });
        add ("linkOffToStereo", { "", setRouting (true, 0), { { 0, setRouting (false, 0) } } });
        add ("linkOnFromMidSide", { "", setRouting (false, 1), { { 0, setRouting (true, 1) } } });
        add ("linkOffToMidSide", { "", setRouting (true, 1), { { 0, setRouting (false, 1) } } });
        // The stereo mode changes 40 samples after the link goes off, while that handover is still
        // under way.
        add ("stereoModeDuringLinkOff",
             { "", setRouting (true, 0), { { 0, setRouting (false, 0) }, { 40, setRouting (false, 1) } } });
        // The link comes back 100 samples after the settle length, which is inside the handover's
        // fade.
        add ("linkBackDuringTheFade", { "",
                                        setRouting (true, 0),
                                        { { 0, setRouting (false, 0) },
                                          { LaneRouter::settleLengthAt (testRate) + 100, setRouting (true, 0) } } });
        // The link goes off in mid/side. Blocks from 512 to 1024 samples after the switch are
        // mono, then stereo returns.
        add ("monoBlockInMidSideHandover",
             { "",
               setRouting (true, 1),
               { { 0, setRouting (false, 1) }, { 512, nullptr, 1 }, { 1024, nullptr, 2 } },
               true });
        // The quality moves two steps around (for example 3 goes to 1) one block after the link
        // goes off.
        add ("qualityDuringLinkOff",
             { "", setRouting (true, 0), { { 0, setRouting (false, 1) }, { 512, setQuality ((quality + 2) % 4) } } });
        // The quality moves one step around (for example 3 goes to 0), and the link goes off 40
        // samples later.
        add ("linkOffDuringQuality",
             { "", setRouting (true, 0), { { 0, setQuality ((quality + 1) % 4) }, { 40, setRouting (false, 1) } } });
    }
    return switches;
}

struct SwitchCase
{
    RouterSwitch change;
    TestSignal signal;
};

// Pairs every router switch with every signal the switch-figures support offers.
std::vector<SwitchCase> everySwitchCase()
{
    std::vector<SwitchCase> cases;
    for (const auto& s : routerSwitches())
        for (const auto signal : test_support::everySwitchSignal)
            cases.push_back ({ s, signal });
    return cases;
}
} // namespace

class SwitchWhilePlaying : public ::testing::TestWithParam<SwitchCase>
{};

TEST_P (SwitchWhilePlaying, IsNoSteeperOrLouderThanSteadyPlayingAndNeverFallsSilent)
{
    // change.before is the setting held all along; change.steps are the timed changes.
    const auto& [change, signal] = GetParam();
    // The steady renders: the settings before all along, and those after all along (every
    // step's change, in the channel count the switch ends with).
    std::vector<SwitchStep> steadyBefore, steadyAfter;
    // Composes every step's change onto `before`, in order, so the steady `after` render ends in
    // the same state. For example, linkBackDuringTheFade composes to link on, mode 0, which is the
    // same as its start.
    CacheChange after = change.before;
    int finalChannels = 2;
    for (const auto& step : change.steps)
    {
        if (step.change)
            after = both (after, step.change);
        if (step.channels > 0)
            finalChannels = step.channels;
        // Only steps at negative offsets are set-up (mono from sample 0), so the steady `before`
        // render keeps just those.
        if (step.at < 0)
            steadyBefore.push_back (step);
    }
    // A switch that ends mono gets a steady `after` render that is mono from the first sample.
    if (finalChannels == 1)
        steadyAfter.push_back ({ -switchAt, nullptr, 1 });

    // Three full renders of the same signal from fresh routers: the switched one and one steady
    // render for each side.
    const auto switched = renderSwitch (signal, change.before, change.steps);
    const auto before = renderSwitch (signal, change.before, steadyBefore);
    const auto steady = renderSwitch (signal, after, steadyAfter);
    for (const bool left : { true, false })
    {
        // A switch with a mono block leaves the right channel as the host handed it, so only the
        // left is judged.
        if (! left && change.monoOnTheWay)
            continue;
        const auto pick = [left] (const Stereo& s) -> const Samples& { return left ? s.left : s.right; };
        // Figures are read from 10240 onward, with the switch at 12288.
        const auto f = measureSwitch (pick (switched), pick (before), pick (steady), switchSettled, switchAt);
        std::printf ("[ switch %s %s %s ] step %.2fx, peak %.2fx, quiet run %d\n", change.name,
                     test_support::nameOf (signal), left ? "left" : "right", f.step, f.peak, f.quietRun);
        // The switch may step at most 1.5 times and peak at most 1.1 times the steady renders. Any
        // run of near-silence must be shorter than 8.
        EXPECT_LE (f.step, 1.5f) << (left ? "left" : "right");
        EXPECT_LE (f.peak, 1.1f) << (left ? "left" : "right");
        EXPECT_LT (f.quietRun, 8) << (left ? "left" : "right");
    }
}

// Each case is named by its switch and signal, for example "linkOffToStereoQ1_" followed by the
// signal's name.
INSTANTIATE_TEST_SUITE_P (SwitchesSignalsQualities, SwitchWhilePlaying, ::testing::ValuesIn (everySwitchCase()),
                          [] (const auto& info) {
                              return std::string (info.param.change.name) + "_"
                                     + test_support::nameOf (info.param.signal);
                          });

namespace
{
/** The loop's points for a 40 Hz tone after a second of signal. */
XYLoopCapture::Snapshot captureLoop (const LaneParameters& p)
{
    // Prepared for 512-sample blocks, matching the blocks fed below.
    XYLoopCapture capture;
    capture.prepare (testRate, 512);
    LaneEngine lane;
    prepareLane (lane, p);
    // Only the XY-loop sink is attached; the other two sinks are null.
    lane.setAnalysisSinks (nullptr, &capture, nullptr);
    // 48128 samples, which is 94 blocks of 512, just over a second at 48 kHz.
    const auto in = sine (48128, toneLevel, 40.0f);
    // Reused output buffers: the lane's audio is thrown away, and only what reaches the capture
    // counts.
    Samples left (512), right (512);
    for (size_t start = 0; start < in.left.size(); start += 512)
    {
        lane.process (in.left.data() + start, in.right.data() + start, left.data(), right.data(), 512);
        // Draining after every block keeps the capture's ring from filling between updates.
        capture.update(); // as the editor's timer drains the ring
    }
    XYLoopCapture::Snapshot snapshot;
    capture.copySnapshot (snapshot);
    return snapshot;
}

/** Mean enclosed area per turn of the latest 1000 points (20 turns of 40 Hz), relative
    to the box the loop spans, so that the output level does not count. */
double loopOpenness (const XYLoopCapture::Snapshot& s)
{
    double twiceArea = 0.0, xSpan = 0.0, ySpan = 0.0;
    // The newest 1000 points. The span is read from these same points, so an earlier, louder
    // stretch does not count.
    const int from = s.numPoints - 1000;
    for (int i = from; i + 1 < s.numPoints; ++i)
    {
        const auto& a = s.points[static_cast<size_t> (i)];
        const auto& b = s.points[static_cast<size_t> (i + 1)];
        // The shoelace term for the segment from point a to point b. Summed along the path, it
        // gives twice the signed area the path encloses.
        twiceArea += static_cast<double> (a.x) * b.y - static_cast<double> (b.x) * a.y;
        // The largest absolute coordinate on each axis; the loop fits in a box of 2·xSpan by
        // 2·ySpan.
        xSpan = std::max (xSpan, std::abs (static_cast<double> (a.x)));
        ySpan = std::max (ySpan, std::abs (static_cast<double> (a.y)));
    }
    // Half the sum is the area; dividing by 20 gives the area per turn, and dividing by the box's
    // area gives the ratio. For example, with 0.01 per turn and spans of 0.5: twiceArea 0.4, then
    // 0.2, then 0.01, over a box of 1.0, gives 0.01.
    return std::abs (twiceArea) / 2.0 / 20.0 / (4.0 * xSpan * ySpan);
}
} // namespace

// A lane with no band mix must plot every point with y equal to x, within 1e-5, whatever the
// splits or DC blocking.
TEST (XYLoop, ALinearLaneDrawsAStraightLine)
{
    struct Case
    {
        float lowMid, midHigh;
        bool dcBlock;
    };
    for (const auto [lowMid, midHigh, dcBlock] :
         { Case { 20.0f, 20000.0f, false }, Case { 100.0f, 1000.0f, false }, Case { 20.0f, 20000.0f, true } })
    {
        SCOPED_TRACE (testing::Message() << lowMid << " / " << midHigh << (dcBlock ? ", DC blocked" : ""));
        auto p = plainParameters (2);
        p.dcBlock = dcBlock;
        p.lowMidHz = lowMid;
        p.midHighHz = midHigh;
        // All three band mixes are at zero.
        p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f;
        const auto loop = captureLoop (p);
        // A second of a 40 Hz tone fills the capture to exactly 1024 points.
        ASSERT_EQ (loop.numPoints, 1024);
        float worst = 0.0f;
        for (int i = 0; i < loop.numPoints; ++i)
            worst = std::max (
                worst, std::abs (loop.points[static_cast<size_t> (i)].y - loop.points[static_cast<size_t> (i)].x));
        EXPECT_LT (worst, 1e-5f);
    }
}

TEST (XYLoop, LoopOpensWithHysteresis)
{
    // Starts below zero, so the first setting passes with any non-negative area.
    double previous = -1.0;
    for (float hysteresis : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        auto p = plainParameters (1);
        p.drive = 12.0f; // driven into the knee, where the model's loop opens with it
        // The same hysteresis goes to the lane's main setting and to both the low and the high
        // band settings.
        p.hysteresis = p.low.hysteresis = p.high.hysteresis = hysteresis;
        const double area = loopOpenness (captureLoop (p));
        std::printf ("[ xy loop ] hysteresis %.2f: openness %.5f\n", hysteresis, area);
        // Strictly rising: each step up in hysteresis must open the loop further than the one
        // before.
        EXPECT_GT (area, previous) << hysteresis;
        previous = area;
    }
}

// ---- Switches inside one lane at low frequencies, at a crossover and on noise ----
// Blocks of 512, one change at a block boundary; the step and the peak around it are held
// against the largest of steady renders of the old and the new settings over the same span.
namespace
{
// One switch inside a single lane: the settings before it, the change, and the tone's frequency
// for the at-crossover signal.
struct LaneSwitch
{
    const char* label;
    std::function<void (LaneParameters&)> before, after;
    // Used only by SwitchSignal::atCrossover.
    float crossoverHz; // where the tone "at the crossover" sits
};

enum class SwitchSignal
{
    sixtyHertz,
    atCrossover,
    oneKilohertz,
    pinkNoise
};

constexpr int laneSwitchBlock = 512;
// The change comes after 48 blocks, at 24576 samples.
constexpr int laneSwitchAt = 48 * laneSwitchBlock;
constexpr int laneSwitchSpan = 9600;                                 // 200 ms after the change
// 34816 samples in all, so the 9600-sample window ends at 34176, within the render.
constexpr int laneSwitchTotal = laneSwitchAt + 20 * laneSwitchBlock; // whole blocks, past the span

// Every signal has toneLevel as its level. Each render of the same test takes the same input, so
// the three renders can be compared sample by sample.
Stereo switchInput (SwitchSignal signal, float crossoverHz)
{
    switch (signal)
    {
        case SwitchSignal::sixtyHertz: return sine (laneSwitchTotal, toneLevel, 60.0f);
        case SwitchSignal::atCrossover: return sine (laneSwitchTotal, toneLevel, crossoverHz);
        case SwitchSignal::oneKilohertz: return sine (laneSwitchTotal, toneLevel, 1000.0f);
        // Falls through to the pink noise below, with seed 19.
        case SwitchSignal::pinkNoise: break;
    }
    return lanetest::pinkNoise (laneSwitchTotal, toneLevel, 19);
}

// Switches on a block boundary at laneSwitchAt with 512-sample blocks. Calling it with the same
// settings twice gives a steady render.
Stereo renderSwitch (const LaneParameters& before, const LaneParameters& after, const Stereo& in)
{
    return renderChange (before, after, in, laneSwitchAt, laneSwitchBlock);
}

// The labels used in test names and printed lines.
const char* signalName (SwitchSignal signal)
{
    switch (signal)
    {
        case SwitchSignal::sixtyHertz: return "60Hz";
        case SwitchSignal::atCrossover: return "AtCrossover";
        case SwitchSignal::oneKilohertz: return "1kHz";
        case SwitchSignal::pinkNoise: break;
    }
    return "PinkNoise";
}
} // namespace

class LaneSwitches : public ::testing::TestWithParam<std::tuple<LaneSwitch, SwitchSignal, int>>
{};

TEST_P (LaneSwitches, NoStepOrPeakBeyondTheSignalsOwn)
{
    // The base for every switch: drive 6 dB and splits at 200 Hz and 3 kHz. The switch's own
    // `before` then goes on top.
    const auto& [change, signal, quality] = GetParam();
    LaneParameters before;
    before.quality = quality;
    before.drive = 6.0f;
    before.lowMidHz = 200.0f;
    before.midHighHz = 3000.0f;
    change.before (before);
    // `after` copies the full `before`, so the switch's `after` change is the only difference.
    auto after = before;
    change.after (after);

    const auto in = switchInput (signal, change.crossoverHz);
    const auto switched = renderSwitch (before, after, in);
    // The steady renders still call setParameters at the switch, with the settings unchanged.
    const auto steadyBefore = renderSwitch (before, before, in);
    const auto steadyAfter = renderSwitch (after, after, in);

    const int from = laneSwitchAt, to = laneSwitchAt + laneSwitchSpan;
    // Member pointers pick the channel out of each of the three renders.
    for (auto channel : { &Stereo::left, &Stereo::right })
    {
        // The larger step of the two steady renders over the same window. Either setting may step
        // that far on its own.
        const float ownStep =
            std::max (largestStep (steadyBefore.*channel, from, to), largestStep (steadyAfter.*channel, from, to));
        const float ownPeak = std::max (peak (steadyBefore.*channel, from, to), peak (steadyAfter.*channel, from, to));
        // Starts one sample before the change, so the jump across the boundary counts.
        const float step = largestStep (switched.*channel, from - 1, to) / ownStep;
        const float level = peak (switched.*channel, from, to) / ownPeak;
        std::printf ("[ lane switch %s %s q%d %s ] step %.2fx, peak %.3fx\n", change.label, signalName (signal),
                     quality, channel == &Stereo::left ? "left" : "right", step, level);
        // For example, steady steps of 0.04 allow up to 0.06 in the switched render.
        EXPECT_LE (step, 1.5f);
        EXPECT_LE (level, 1.1f);
    }
}

// Seven switches times four signals times four qualities gives 112 cases.
INSTANTIATE_TEST_SUITE_P (
    SwitchesSignalsQualities, LaneSwitches,
    ::testing::Combine (::testing::Values (LaneSwitch { "LaneBypassOn", [] (LaneParameters& p) { p.drive = 12.0f; },
                                                        [] (LaneParameters& p) { p.laneBypass = true; }, 200.0f },
                                           LaneSwitch { "Disabled", [] (LaneParameters& p) { p.drive = 12.0f; },
                                                        [] (LaneParameters& p) { p.enabled = false; }, 200.0f },
                                           LaneSwitch { "MixToZero", [] (LaneParameters& p) { p.drive = 12.0f; },
                                                        [] (LaneParameters& p) { p.mix = 0.0f; }, 200.0f },
                                           LaneSwitch { "BypassOff", [] (LaneParameters& p) { p.bypass = true; },
                                                        [] (LaneParameters& p) { p.bypass = false; }, 200.0f },
                                           LaneSwitch { "BypassOn", [] (LaneParameters&) {},
                                                        [] (LaneParameters& p) { p.bypass = true; }, 200.0f },
                                           LaneSwitch { "SplitAloneMidHighUp",
                                                        [] (LaneParameters& p)
                                                        {
                                                            // Only the splits shape the sound: a 20 Hz low/mid
                                                            // split, a 100 Hz mid/high split, and no band mix.
                                                            p.lowMidHz = 20.0f;
                                                            p.midHighHz = 100.0f;
                                                            p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f;
                                                        },
                                                        [] (LaneParameters& p) { p.midHighHz = 1000.0f; }, 100.0f },
                                           LaneSwitch { "SplitAloneLowMidDown",
                                                        [] (LaneParameters& p)
                                                        { p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f; },
                                                        [] (LaneParameters& p) { p.lowMidHz = 50.0f; }, 200.0f }),
                        ::testing::Values (SwitchSignal::sixtyHertz, SwitchSignal::atCrossover,
                                           SwitchSignal::oneKilohertz, SwitchSignal::pinkNoise),
                        ::testing::Values (0, 1, 2, 3)),
    [] (const auto& info)
    {
        // For example "MixToZero1kHzQ3".
        return std::string (std::get<0> (info.param).label) + signalName (std::get<1> (info.param)) + "Q"
               + std::to_string (std::get<2> (info.param));
    });

// ---- Continuous parameters while a 60 Hz tone plays, through the router ----
// Every continuous parameter jumps, ramps by automation, and whole factory programs load at one
// sample; the change falls on the tone's peak (where a gain jump shows most), on the peak as it
// leaves the oversampled path, and on a plain block start. Step and peak against steady renders
// of the settings before and after, as above. Crossover moves across the tone are judged by the
// tone's pitch and level.
namespace
{
constexpr int glideBlock = 512;
// At 48 kHz one period is 800 samples.
constexpr double glideToneHz = 60.0;

using lanetest::setCached;

using CacheValues = std::vector<std::pair<const char*, float>>;

// Values are applied in list order, so a later entry for the same id overrides an earlier one.
void setAll (ParameterCache& cache, const CacheValues& values)
{
    for (const auto& [id, value] : values)
        setCached (cache, id, value);
}

/** One change of the cache at a sample (blocks end there). */
struct TimedValues
{
    // The sample at which the values apply. Blocks are cut there, so it always starts a block.
    int at;
    CacheValues values;
};

/** A tone of 0.5 (60 Hz unless told) on both channels through a router that starts with `start`, each
    change taking effect at its sample. */
Stereo renderRouterChanges (double rate, const CacheValues& start, const std::vector<TimedValues>& changes, int total,
                            double toneHz = glideToneHz)
{
    // The start values go into a default cache before the router sees them.
    ParameterCache cache;
    setAll (cache, start);
    LaneRouter router;
    router.prepare (rate, glideBlock);
    router.takeParameters (cache, 1u);
    // The tone fills both buffers, and processing happens in place.
    Stereo out { test_support::toneOf (total, toneHz, rate), test_support::toneOf (total, toneHz, rate) };
    size_t next = 0;
    for (int at = 0; at < total;)
    {
        // The changes must be in ascending order of `at`. Each one is applied when a block starts
        // exactly at its sample.
        for (; next < changes.size() && changes[next].at == at; ++next)
            setAll (cache, changes[next].values);
        // A block is at most 512 samples and is cut short at the next change.
        int end = std::min (at + glideBlock, total);
        if (next < changes.size())
            end = std::min (end, changes[next].at);
        float* pointers[2] = { out.left.data() + at, out.right.data() + at };
        router.process (pointers, 2, end - at, cache, 1u);
        at = end;
    }
    return out;
}

// Appends b to a. Applied with setAll, b's entries override a's. For example, drivenLanes joined
// with {drive 18} ends at drive 18.
CacheValues joinedValues (CacheValues a, const CacheValues& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** Step and peak of a change against steady renders of the values before and after, worst channel. */
test_support::SwitchFigures measureRouterChange (double rate, const CacheValues& start,
                                                 const std::vector<TimedValues>& changes, int changeAt, int total)
{
    // The state after every change, in order. This is the steady `after` reference.
    CacheValues end = start;
    for (const auto& c : changes)
        end = joinedValues (end, c.values);
    // Three renders from fresh routers: with the changes, with the start values throughout, and
    // with the end values throughout.
    const auto switched = renderRouterChanges (rate, start, changes, total);
    const auto before = renderRouterChanges (rate, start, {}, total);
    const auto after = renderRouterChanges (rate, end, {}, total);
    // Settled figures are read from 1/25 of a second before the change. At 48 kHz that is 1920
    // samples.
    const int settled = changeAt - static_cast<int> (rate / 25.0);
    // Each figure is the worst over both channels. The worst step, peak and quiet run may come
    // from different channels.
    test_support::SwitchFigures worst;
    for (auto channel : { &Stereo::left, &Stereo::right })
    {
        const auto f = measureSwitch (switched.*channel, before.*channel, after.*channel, settled, changeAt);
        worst.step = std::max (worst.step, f.step);
        worst.peak = std::max (worst.peak, f.peak);
        worst.quietRun = std::max (worst.quietRun, f.quietRun);
    }
    return worst;
}

// Drive 6 dB on every band of both lanes, so that shaped and unshaped bands differ.
const CacheValues drivenLanes { { "drive", 6.0f },  { "driveLo", 6.0f },  { "driveHi", 6.0f },
                                { "drive2", 6.0f }, { "driveLo2", 6.0f }, { "driveHi2", 6.0f } };

// A jump from `before` to `after`, both applied on top of drivenLanes.
struct ParameterJump
{
    const char* name;
    CacheValues before, after;
    bool sameLevel = true; // the level stays alike, so no stretch of near-silence is allowed either
};

// 25 jumps, each tried at three places in the tone.
const ParameterJump parameterJumps[] = {
    { "inputGainUp6dB", {}, { { "inputGain1", 6.0f }, { "inputGain2", 6.0f } } },
    { "inputGainDown6dB", {}, { { "inputGain1", -6.0f }, { "inputGain2", -6.0f } } },
    { "inputGainUp1_5dB", {}, { { "inputGain1", 1.5f }, { "inputGain2", 1.5f } } },
    { "inputGainFullRange", { { "inputGain1", -24.0f } }, { { "inputGain1", 24.0f } }, false },
    { "inputGainLane2Unlinked", { { "link", 0.0f } }, { { "inputGain2", 6.0f } } },
    { "outputTrimDown12dB", {}, { { "outputTrim", -12.0f } } },
    { "mixToDry", {}, { { "mix", 0.05f } } },
    { "driveUp12dB", {}, { { "drive", 18.0f } } },
    { "biasUp", {}, { { "bias", 0.5f } } },
    { "hysteresisUp", {}, { { "hysteresis", 1.0f } } },
    { "saturationDown", {}, { { "saturation", 0.0f } } },
    { "memoryUp", {}, { { "memory", 1.0f } } },
    { "couplingUp", {}, { { "coupling", 1.0f } } },
    { "barkhausenUp", {}, { { "barkhausen", 1.0f } } },
    { "bandMixMidOn", { { "bandMixMid1", 0.0f } }, { { "bandMixMid1", 1.0f } } },
    { "bandMixMidOff", {}, { { "bandMixMid1", 0.0f } } },
    { "bandMixLoDown", { { "lowMidHz1", 200.0f } }, { { "bandMixLo1", 0.3f } } },
    { "bandMixLoOn", { { "lowMidHz1", 200.0f }, { "bandMixLo1", 0.0f } }, { { "bandMixLo1", 1.0f } } },
    { "bandMixHiOn", { { "midHighHz1", 40.0f }, { "bandMixHi1", 0.0f } }, { { "bandMixHi1", 1.0f } } },
    { "lowBandDriveUp", { { "lowMidHz1", 200.0f } }, { { "driveLo", 18.0f } } },
    { "highBandBiasUp", { { "midHighHz1", 40.0f } }, { { "biasHi", 0.5f } } },
    { "dcBlockOff", {}, { { "dcBlock", 0.0f } } },
    { "dcBlockOn", { { "dcBlock", 0.0f } }, { { "dcBlock", 1.0f } } },
    // What the core's link rules do when "inGainLink" goes on (lane 2 takes lane 1's gain), and when
    // "link" goes on while lane 2 has another gain (lane 1 takes the pair, lane 2 copies lane 1).
    { "inGainLinkOn",
      { { "link", 0.0f }, { "inputGain1", 6.0f }, { "inputGain2", -3.0f } },
      { { "inputGain2", 6.0f } } },
    { "linkOnWithOtherLane2Gain",
      { { "link", 0.0f }, { "inputGain1", 0.0f }, { "inputGain2", 6.0f } },
      { { "link", 1.0f }, { "inputGain2", 0.0f } } },
};

// Lets googletest print the jump by name in failure messages instead of as raw bytes.
void PrintTo (const ParameterJump& jump, std::ostream* os)
{
    *os << jump.name;
}

enum class ChangePlace
{
    inputPeak,  // the tone's peak where it enters the lane
    outputPeak, // the tone's peak where it leaves the oversampled path (Design: 30 samples later)
    blockStart  // a plain block boundary, near a zero crossing
};

// The place's suffix for test names and printed lines.
const char* nameOf (ChangePlace place)
{
    switch (place)
    {
        case ChangePlace::inputPeak: return "AtInputPeak";
        case ChangePlace::outputPeak: return "AtOutputPeak";
        case ChangePlace::blockStart: break;
    }
    return "AtBlockStart";
}

// 60 Hz at 48 kHz: 800 samples a period, peaks at 200 + 800 k.
int changeSample (ChangePlace place)
{
    // The input peak is at 24200. The output peak is the same plus the Design quality's latency.
    // The block start is 47 × 512 = 24064.
    switch (place)
    {
        case ChangePlace::inputPeak: return 30 * 800 + 200;
        case ChangePlace::outputPeak: return 30 * 800 + 200 + LaneEngine::latencyForQuality (1);
        case ChangePlace::blockStart: break;
    }
    return 47 * glideBlock;
}
} // namespace

class ParameterJumps : public ::testing::TestWithParam<std::tuple<ParameterJump, ChangePlace>>
{};

TEST_P (ParameterJumps, GlideWithoutAStepOrAPeak)
{
    // Each case measures 9600 samples past the change, with the settled state read from 1920
    // samples before it.
    const auto& [jump, place] = GetParam();
    const int changeAt = changeSample (place);
    const auto start = joinedValues (drivenLanes, jump.before);
    const auto f = measureRouterChange (testRate, start, { { changeAt, jump.after } }, changeAt, changeAt + 9600);
    std::printf ("[ parameter jump %s %s ] step %.2fx, peak %.3fx\n", jump.name, nameOf (place), f.step, f.peak);
    EXPECT_LE (f.step, 1.5f);
    EXPECT_LE (f.peak, 1.1f);
    // Jumps that change the level a lot, such as the 48 dB input-gain sweep, are excused from the
    // quiet-run limit.
    if (jump.sameLevel)
    {
        EXPECT_LT (f.quietRun, 8);
    }
}

// 25 jumps times three places gives 75 cases, named like "biasUpAtOutputPeak".
INSTANTIATE_TEST_SUITE_P (EveryContinuousParameter, ParameterJumps,
                          ::testing::Combine (::testing::ValuesIn (parameterJumps),
                                              ::testing::Values (ChangePlace::inputPeak, ChangePlace::outputPeak,
                                                                 ChangePlace::blockStart)),
                          [] (const auto& info)
                          { return std::string (std::get<0> (info.param).name) + nameOf (std::get<1> (info.param)); });

namespace
{
// Every stored value of the factory program, keyed by parameter id.
CacheValues programValues (int index)
{
    CacheValues values;
    for (const auto& v : tamberlune::factoryPreset (index)->values)
        values.push_back ({ v.parameterID, v.plainValue });
    return values;
}

struct ProgramLoad
{
    int from, to;
    double rate;
};

void PrintTo (const ProgramLoad& load, std::ostream* os)
{
    *os << load.from << " to " << load.to << " at " << load.rate << " Hz";
}

// For each of two rates: from the init program 0 to every other program, and from each program to
// the next one. The pair 0→1 appears only once.
std::vector<ProgramLoad> everyProgramLoad()
{
    std::vector<ProgramLoad> loads;
    for (const double rate : { 48000.0, 96000.0 })
        for (int to = 1; to < static_cast<int> (tamberlune::numFactoryPresets); ++to)
        {
            loads.push_back ({ 0, to, rate });
            if (to > 1)
                loads.push_back ({ to - 1, to, rate });
        }
    return loads;
}
} // namespace

class ProgramLoads : public ::testing::TestWithParam<ProgramLoad>
{};

// The editor's program load (and a host's state load) sets every value at one sample, here at the tone's peak.
TEST_P (ProgramLoads, GlideAsAGroup)
{
    const auto& load = GetParam();
    // 800 samples at 48 kHz and 1600 at 96 kHz.
    const int period = static_cast<int> (load.rate / glideToneHz);
    // Thirty periods plus a quarter period: 24200 at 48 kHz and 48400 at 96 kHz.
    const int changeAt = 30 * period + period / 4;
    // A quarter of a second is measured after the load: 12000 samples at 48 kHz and 24000 at 96
    // kHz.
    const auto f = measureRouterChange (load.rate, programValues (load.from), { { changeAt, programValues (load.to) } },
                                        changeAt, changeAt + static_cast<int> (load.rate / 4));
    std::printf ("[ program load %s -> %s at %.0f Hz ] step %.2fx, peak %.3fx\n",
                 tamberlune::factoryPreset (load.from)->name, tamberlune::factoryPreset (load.to)->name, load.rate,
                 f.step, f.peak);
    EXPECT_LE (f.step, 1.5f);
    EXPECT_LE (f.peak, 1.1f);
    // The limit is 8 samples at 48 kHz and 16 at 96 kHz.
    EXPECT_LT (f.quietRun, static_cast<int> (8 * load.rate / 48000.0)); // a sixth of a millisecond
}

// For example "Program2To3At96k".
INSTANTIATE_TEST_SUITE_P (FromInitAndFromTheOneBefore, ProgramLoads, ::testing::ValuesIn (everyProgramLoad()),
                          [] (const auto& info)
                          {
                              return "Program" + std::to_string (info.param.from) + "To"
                                     + std::to_string (info.param.to) + "At"
                                     + std::to_string (static_cast<int> (info.param.rate / 1000)) + "k";
                          });

namespace
{
// A straight ramp of one value. The step and peak limits are set per ramp.
struct AutomationRamp
{
    const char* name;
    // Settings added on top of drivenLanes before the ramp's starting value.
    CacheValues start;
    const char* id;
    float from, to;
    double seconds;
    float maxStep, maxPeak;
};

void PrintTo (const AutomationRamp& ramp, std::ostream* os)
{
    *os << ramp.name;
}

// A host's automation: a new value every 16 samples, on a straight line.
const AutomationRamp automationRamps[] = {
    { "inputGainUp24dBIn10ms", {}, "inputGain1", -12.0f, 12.0f, 0.010, 1.5f, 1.1f },
    { "inputGainDown24dBIn10ms", {}, "inputGain1", 12.0f, -12.0f, 0.010, 1.5f, 1.1f },
    { "lowMidDown2000To20In100ms", {}, "lowMidHz1", 2000.0f, 20.0f, 0.100, 1.5f, 1.1f },
    { "biasAcrossIn10ms", {}, "bias", -1.0f, 1.0f, 0.010, 1.5f, 1.1f },
    { "biasAcrossIn10msUndriven",
      { { "drive", 0.0f }, { "driveLo", 0.0f }, { "driveHi", 0.0f } },
      "bias",
      -1.0f,
      1.0f,
      0.010,
      1.5f,
      1.1f },
    { "bandMixMidUpIn10ms", {}, "bandMixMid1", 0.0f, 1.0f, 0.010, 1.5f, 1.1f },
};
} // namespace

class AutomationRamps : public ::testing::TestWithParam<AutomationRamp>
{};

TEST_P (AutomationRamps, FollowWithoutAStaircaseOrAnOvershoot)
{
    const auto& ramp = GetParam();
    // The 60 Hz tone's peak at 48 kHz, as for the parameter jumps.
    constexpr int changeAt = 30 * 800 + 200;
    constexpr int every = 16;
    // For example, 10 ms at 48 kHz gives 480 / 16 = 30 steps, and 100 ms gives 300.
    const int steps = static_cast<int> (std::lround (ramp.seconds * testRate / every));
    std::vector<TimedValues> changes;
    // Step i lands at changeAt + (i − 1) · 16 and is i/steps of the way along. The first change
    // already moves one step, and the last one reaches `to`. For −12 to 12 dB in 30 steps, each
    // step is 0.8 dB.
    for (int i = 1; i <= steps; ++i)
        changes.push_back (
            { changeAt + (i - 1) * every,
              { { ramp.id,
                  ramp.from + (ramp.to - ramp.from) * static_cast<float> (i) / static_cast<float> (steps) } } });
    // The ramp's starting value goes last, so it overrides any value for the same id in
    // drivenLanes or the ramp's own settings.
    const auto start = joinedValues (joinedValues (drivenLanes, ramp.start), { { ramp.id, ramp.from } });
    // A full 48000 samples after the ramp starts, so the end of the ramp and the settling after it
    // are measured too.
    const auto f = measureRouterChange (testRate, start, changes, changeAt, changeAt + 48000);
    std::printf ("[ automation ramp %s ] step %.2fx, peak %.3fx\n", ramp.name, f.step, f.peak);
    EXPECT_LE (f.step, ramp.maxStep);
    EXPECT_LE (f.peak, ramp.maxPeak);
}

INSTANTIATE_TEST_SUITE_P (EveryRamp, AutomationRamps, ::testing::ValuesIn (automationRamps),
                          [] (const auto& info) { return std::string (info.param.name); });
namespace
{
// A single crossover value moved in one jump across a tone at toneHz.
struct CrossoverMove
{
    const char* name;
    const char* id;
    float from, to;
    double toneHz;
};

void PrintTo (const CrossoverMove& move, std::ostream* os)
{
    *os << move.name;
}

// The moves cross a 60 Hz, 200 Hz or 1 kHz tone, and some go to the ends of the range.
const CrossoverMove crossoverMoves[] = {
    { "lowMid40To80Across60Hz", "lowMidHz1", 40.0f, 80.0f, 60.0 },
    { "lowMid80To40Across60Hz", "lowMidHz1", 80.0f, 40.0f, 60.0 },
    { "lowMid20To500Across60Hz", "lowMidHz1", 20.0f, 500.0f, 60.0 },
    { "lowMid500To20Across60Hz", "lowMidHz1", 500.0f, 20.0f, 60.0 },
    { "lowMid100To1000Across200Hz", "lowMidHz1", 100.0f, 1000.0f, 200.0 },
    { "midHigh20000To300Across1kHz", "midHighHz1", 20000.0f, 300.0f, 1000.0 },
    { "midHigh300To5000Across1kHz", "midHighHz1", 300.0f, 5000.0f, 1000.0 },
};
} // namespace

class CrossoverMoves : public ::testing::TestWithParam<CrossoverMove>
{};

// The split moves while the tone plays: the tone keeps its pitch within 25 cents and its level within
// 1 dB of the lower steady one, and the new split has arrived within 2.4 seconds.
TEST_P (CrossoverMoves, KeepTheTonesPitchAndLevel)
{
    const auto& move = GetParam();
    constexpr int changeAt = 30 * 800 + 200;
    // 24200 + 115200 = 139400 samples.
    constexpr int total = changeAt + 24 * 4800; // the glide, then 100 ms at the new split
    const CacheValues start { { move.id, move.from } };
    // Only the left channel is judged.
    const auto render = [&] (const std::vector<TimedValues>& changes, const CacheValues& values)
    { return renderRouterChanges (testRate, values, changes, total, move.toneHz).left; };
    const auto moved = render ({ { changeAt, { { move.id, move.to } } } }, start);
    const auto before = render ({}, start);
    const auto after = render ({}, { { move.id, move.to } });

    // Averaged twice over a period, so that the reading holds no trace of the tone's mirror image
    // (one average reads a tone held x cents off as anything from 0 to 2x); the one-period figure
    // is printed beside it.
    constexpr int averages = 2;
    const auto pitch = test_support::measurePitch (moved, move.toneHz, testRate, changeAt, total, 10.0f, averages);
    const auto onePeriod = test_support::measurePitch (moved, move.toneHz, testRate, changeAt, total);
    const auto track = test_support::trackTone (moved, move.toneHz, testRate, averages);
    // The reference level is the lower of the steady old split's level at the change and the
    // steady new split's level at the end.
    const float steadyLevel =
        std::min (test_support::trackTone (before, move.toneHz, testRate, averages).level[changeAt],
                  test_support::trackTone (after, move.toneHz, testRate, averages).level[total - 1]);
    float lowest = steadyLevel;
    for (int i = changeAt; i < total; ++i)
        lowest = std::min (lowest, track.level[static_cast<size_t> (i)]);
    // A lowest level 0.9 times the reference gives about −0.92 dB, which passes the −1 dB limit.
    const double dipDb = 20.0 * std::log10 (lowest / steadyLevel);
    // Arrived: the last 100 ms play as the steady render at the new split (up to what the shapers'
    // memory of the glide leaves).
    const float arrivedError = maxAbsDifference (moved, after, total - 4800);
    std::printf ("[ crossover move %s ] worst %.1f cents (one-period reading %.1f), %.0f ms more than 10 cents "
                 "off, dip %.2f dB, arrived within %.2g\n",
                 move.name, pitch.worstCents, onePeriod.worstCents, pitch.msOff, dipDb, arrivedError);
    // The 10 passed to measurePitch matches the printed time spent more than 10 cents off. Only
    // the worst reading is held to 25 cents.
    EXPECT_LE (std::abs (pitch.worstCents), 25.0f);
    EXPECT_GE (dipDb, -1.0);
    EXPECT_LT (arrivedError, 5.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (AcrossATone, CrossoverMoves, ::testing::ValuesIn (crossoverMoves),
                          [] (const auto& info) { return std::string (info.param.name); });

// "link" switched on while lane 2 splits elsewhere than lane 1 (20 Hz and 20 kHz), with the tone on
// both channels: lane 2's channel keeps its pitch as under a crossover move (within 25 cents, read
// with two averages) and its level within 1 dB, whether the core has mirrored lane 1's values onto
// lane 2 in the same block or not.
TEST (Relinking, LinkOnMovesLaneTwosSplitAsACrossoverMove)
{
    struct Case
    {
        const char* name;
        CacheValues lane2;
        double toneHz;
    };
    // Lane 2 starts split away from lane 1: once around a 60 Hz tone, once just below a 100 Hz
    // tone.
    const Case cases[] = {
        { "lane 2 at 300 Hz and 2 kHz, 60 Hz tone", { { "lowMidHz2", 300.0f }, { "midHighHz2", 2000.0f } }, 60.0 },
        { "lane 2 at 80 Hz, 100 Hz tone", { { "lowMidHz2", 80.0f } }, 100.0 },
    };
    // Lane 1 splits at the ends of the range. Unlinked, plain stereo is the starting routing.
    const CacheValues lane1 {
        { "link", 0.0f }, { "stereoMode", 0.0f }, { "lowMidHz1", 20.0f }, { "midHighHz1", 20000.0f }
    };
    // Three rates, two cases, and with or without the mirrored values: 12 runs.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
            for (const bool mirrored : { false, true })
            {
                SCOPED_TRACE (testing::Message()
                              << c.name << ", " << rate << " Hz" << (mirrored ? ", lane 1's values mirrored" : ""));
                const auto start = joinedValues (lane1, c.lane2);
                CacheValues linkOn { { "link", 1.0f } };
                // Mirrored: lane 2's splits take lane 1's values in the same change as the link.
                if (mirrored)
                    linkOn = joinedValues (linkOn, { { "lowMidHz2", 20.0f }, { "midHighHz2", 20000.0f } });
                // The link goes on at 0.3 s, which is 14400 samples at 48 kHz. Then 2.5 s are
                // measured after it.
                const int changeAt = static_cast<int> (0.3 * rate);
                const int total = changeAt + static_cast<int> (2.5 * rate);
                // The right channel is the one lane 2 plays in this routing.
                const auto switched =
                    renderRouterChanges (rate, start, { { changeAt, linkOn } }, total, c.toneHz).right;
                const auto before = renderRouterChanges (rate, start, {}, total, c.toneHz).right;
                const auto after = renderRouterChanges (rate, joinedValues (start, linkOn), {}, total, c.toneHz).right;

                // Settled figures are read from 2048 samples before the switch.
                const auto steps = measureSwitch (switched, before, after, changeAt - 2048, changeAt);
                const auto pitch = test_support::measurePitch (switched, c.toneHz, rate, changeAt, total, 10.0f, 2);
                const auto track = test_support::trackTone (switched, c.toneHz, rate, 2);
                const auto levelBefore = test_support::trackTone (before, c.toneHz, rate, 2);
                const auto levelAfter = test_support::trackTone (after, c.toneHz, rate, 2);
                // The starting value is above any ratio expected near 1, so the first sample sets
                // it.
                float lowest = 2.0f;
                for (int i = changeAt; i < total; ++i)
                {
                    const auto k = static_cast<size_t> (i);
                    // The level at each sample is taken against the lower of the two steady levels
                    // at that same sample.
                    lowest = std::min (lowest, track.level[k] / std::min (levelBefore.level[k], levelAfter.level[k]));
                }
                const double dipDb = 20.0 * std::log10 (lowest);
                std::printf ("[ link on, %s, %.0f Hz%s ] step %.2fx, peak %.2fx, worst %+.1f cents, dip %.2f dB\n",
                             c.name, rate, mirrored ? ", mirrored" : "", steps.step, steps.peak, pitch.worstCents,
                             dipDb);
                EXPECT_LE (steps.step, 1.5f);
                EXPECT_LE (steps.peak, 1.1f);
                EXPECT_LE (std::abs (pitch.worstCents), 25.0f);
                EXPECT_GE (dipDb, -1.0);
            }
}

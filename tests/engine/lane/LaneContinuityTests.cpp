// Sound that never jumps: the crossovers jumping to new frequencies, every way out
// of bypass and the light path, re-linking a pair, and the X-Y loop's two inputs.
#include "../../support/SwitchFigures.h"
#include "LaneRouter.h"
#include "LaneTestSupport.h"
#include "XYLoopCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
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
constexpr int block = 64;
constexpr float toneHz = 1000.0f;
constexpr float toneLevel = 0.5f;

float peak (const Samples& s, int from, int to)
{
    return peakOf (s, from, to);
}

float largestStep (const Samples& s, int from, int to)
{
    return largestStepOf (s, from, to);
}

/** A 1 kHz tone through a lane in 64-sample blocks, with `after` taking over at sample changeAt. */
/** `in` through a lane in blocks of blockSize, with `after` taking over at sample changeAt. */
Stereo renderChange (const LaneParameters& before, const LaneParameters& after, const Stereo& in, int changeAt,
                     int blockSize)
{
    LaneEngine lane;
    prepareLane (lane, before);
    const int total = static_cast<int> (in.left.size());
    Stereo out { Samples (in.left.size()), Samples (in.right.size()) };
    for (int start = 0; start < total; start += blockSize)
    {
        if (start == changeAt)
            lane.setParameters (after);
        const int n = std::min (blockSize, total - start);
        lane.process (in.left.data() + start, in.right.data() + start, out.left.data() + start,
                      out.right.data() + start, n);
    }
    return out;
}

Stereo playThroughChange (const LaneParameters& before, const LaneParameters& after, int changeAt, int total)
{
    return renderChange (before, after, sine (total, toneLevel, toneHz), changeAt, block);
}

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
    LaneParameters before;
    before.lowMidHz = step.lowMidBefore;
    before.midHighHz = step.midHighBefore;
    auto after = before;
    after.lowMidHz = step.lowMidAfter;
    after.midHighHz = step.midHighAfter;

    constexpr int changeAt = 24000;
    const auto out = playThroughChange (before, after, changeAt, 72000);
    for (const auto* channel : { &out.left, &out.right })
    {
        // The tone's steady peak before the step and once the new split has long settled.
        const float steady = std::max (peak (*channel, changeAt - 4800, changeAt), peak (*channel, 62400, 72000));
        const float ratio = peak (*channel, changeAt, changeAt + 19200) / steady;
        worstStepOvershoot = std::max (worstStepOvershoot, ratio);
        std::printf ("[ crossover step %s ] peak / steady %.3f (worst so far %.3f)\n", step.label, ratio,
                     worstStepOvershoot);
        EXPECT_LT (ratio, 1.1f);
    }
}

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

struct BypassExit
{
    const char* label;
    std::function<void (LaneParameters&)> inside; // what holds the lane out of the full path
};

class BypassExits : public ::testing::TestWithParam<std::tuple<int, BypassExit>>
{};

TEST_P (BypassExits, LeavingIsNoSteeperThanTheTone)
{
    const auto& [quality, exit] = GetParam();
    LaneParameters after;
    after.quality = quality;
    auto before = after;
    exit.inside (before);

    // The exit lands inside a block on purpose: 64-sample blocks, the switch at a block start,
    // the tone at an arbitrary phase there.
    constexpr int changeAt = 9600;
    const auto out = playThroughChange (before, after, changeAt, 19200);
    const float ownStep = largestStep (sine (4800, toneLevel, toneHz).left, 0, 4800);
    for (const auto* channel : { &out.left, &out.right })
    {
        const float steadyStep = std::max ({ ownStep, largestStep (*channel, changeAt - 2400, changeAt),
                                             largestStep (*channel, changeAt + 4800, changeAt + 9600) });
        const float exitStep = largestStep (*channel, changeAt - 1, changeAt + 1024);
        std::printf ("[ bypass exit %s q%d ] largest step %.4f, the tone's own %.4f\n", exit.label, quality, exitStep,
                     steadyStep);
        EXPECT_LT (exitStep, 1.1f * steadyStep);
        // No gap either: the tone is there all along.
        for (int start = changeAt; start < changeAt + 1024; start += 48)
            EXPECT_GT (peak (*channel, start, start + 48), 0.3f * toneLevel) << start;
    }
}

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
                                                                                  p.bypass = true;
                                                                                  p.enabled = false;
                                                                              } })),
                          [] (const auto& info) {
                              return std::string (std::get<1> (info.param).label) + "Q"
                                     + std::to_string (std::get<0> (info.param));
                          });

TEST (BypassExits, HostBypassHandsOverBothWaysWithoutAGap)
{
    for (int quality : { 0, 1, 2, 3 })
    {
        SCOPED_TRACE (quality);
        ParameterCache cache;
        cache.quality = quality;
        cache.drive = 6.0f;
        LaneRouter router;
        router.prepare (testRate, block);
        constexpr int total = 48000, bypassFrom = 9600, bypassTo = 38400, settledFrom = bypassFrom + 64;
        auto signal = sine (total, toneLevel, toneHz);
        const float ownStep = largestStep (signal.left, 0, 4800);
        for (int start = 0; start < total; start += block)
        {
            float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
            const bool hostBypassed = start >= bypassFrom && start < bypassTo;
            router.process (channels, 2, block, cache, 1u, hostBypassed);
        }
        const float steadyStep = std::max (ownStep, largestStep (signal.left, 4800, 9600));
        std::printf ("[ host bypass q%d ] largest step into %.4f, out of %.4f, the tone's own %.4f\n", quality,
                     largestStep (signal.left, bypassFrom - 1, bypassFrom + 1000),
                     largestStep (signal.left, bypassTo - 1, bypassTo + 1000), steadyStep);
        EXPECT_LT (largestStep (signal.left, bypassFrom - 1, bypassFrom + 1000), 1.1f * steadyStep)
            << "into the host's bypass";
        EXPECT_LT (largestStep (signal.left, bypassTo - 1, bypassTo + 1000), 1.1f * steadyStep)
            << "out of the host's bypass";
        // While bypassed the lanes play the input through the split's all-passes (20 Hz and 20 kHz),
        // delayed by the latency.
        const auto input = sine (total, toneLevel, toneHz);
        const auto phased = allPassReference (input.left, testRate, 20.0f, 20000.0f, router.getLatencySamples());
        for (int i = settledFrom; i < bypassTo; ++i)
            ASSERT_NEAR (signal.left[static_cast<size_t> (i)], phased[static_cast<size_t> (i)], 2e-4f) << i;
    }
}

TEST (Relinking, TheSecondChannelReplaysNothingOld)
{
    struct Case
    {
        int stereoMode;
        int silentBlocksBetween; // 0: the host simply stopped calling
    };
    for (const auto c : { Case { 0, 0 }, Case { 0, 200 }, Case { 1, 0 }, Case { 1, 200 } })
    {
        SCOPED_TRACE (testing::Message() << "stereoMode " << c.stereoMode << ", silent blocks "
                                         << c.silentBlocksBetween);
        ParameterCache cache;
        cache.stereoMode = c.stereoMode;
        cache.drive = 9.0f;
        LaneRouter router;
        router.prepare (testRate, 512);
        const auto run = [&] (Stereo signal)
        {
            for (size_t start = 0; start < signal.left.size(); start += 512)
            {
                float* channels[2] = { signal.left.data() + start, signal.right.data() + start };
                router.process (channels, 2, 512, cache, 7u);
            }
            return signal;
        };

        cache.link = true;
        run (noise (24576, 0.7f, 3));
        cache.link = false;
        run (noise (24576, 0.7f, 4));
        run (Stereo { Samples (static_cast<size_t> (512 * c.silentBlocksBetween)),
                      Samples (static_cast<size_t> (512 * c.silentBlocksBetween)) });

        cache.link = true;
        const auto out = run (Stereo { Samples (48128), Samples (48128) });
        if (c.silentBlocksBetween > 0)
        {
            EXPECT_LT (peak (out.left, 0, 48000), 1e-3f);
            EXPECT_LT (peak (out.right, 0, 48000), 1e-3f);
        }
        else
        {
            // What was still on its way out when the host stopped may play while the lanes that played
            // it hand over; nothing after it.
            const int inFlight = LaneRouter::settleLengthAt (testRate) + LaneRouter::handoverFadeLengthAt (testRate);
            EXPECT_LT (peak (out.right, inFlight, 48000), 1e-3f);
        }
    }
}

TEST (Relinking, SwitchingWhilePlayingIsNoSteeperThanTheTone)
{
    constexpr int changeAt = 9600;
    constexpr int total = 19200;
    const int handoverEnd = LaneRouter::settleLengthAt (testRate) + LaneRouter::handoverFadeLengthAt (testRate) + 512;
    struct Case
    {
        const char* label;
        int stereoMode;
        bool linkBefore;
        int switchedFor = total; // then back again
    };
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
                LaneRouter router;
                router.prepare (testRate, block);
                auto signal = sine (total, toneLevel, toneHz);
                for (int start = 0; start < total; start += block)
                {
                    const bool switched = start >= changeAt && start < changeAt + c.switchedFor;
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
                const auto& other = channel == &signal.left ? steadilySwitched.left : steadilySwitched.right;
                const float steadyPeak = peak (*channel, changeAt - 2400, changeAt);
                const float steadyStep = std::max ({ ownStep, largestStep (*channel, changeAt - 2400, changeAt),
                                                     largestStep (*channel, changeAt + 4800, changeAt + 9600),
                                                     largestStep (other, changeAt + 4800, changeAt + 9600) });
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
constexpr int switchAt = 24 * routerBlock;
constexpr int switchTotal = switchAt + 12 * routerBlock;
constexpr int switchSettled = switchAt - 4 * routerBlock;

using CacheChange = std::function<void (ParameterCache&)>;

/** One change of a switch: at `at` samples after the switch, `change` (if any) and from then on
    `channels` channels per block (0: as before). */
struct SwitchStep
{
    int at;
    CacheChange change;
    int channels = 0;
};

struct RouterSwitch
{
    const char* name;
    CacheChange before;
    std::vector<SwitchStep> steps;
    bool monoOnTheWay = false; // a mono block leaves the right channel to the host: only the left counts
};

CacheChange setQuality (int quality)
{
    return [quality] (ParameterCache& c) { c.quality = quality; };
}

CacheChange setRouting (bool link, int stereoMode)
{
    return [link, stereoMode] (ParameterCache& c)
    {
        c.link = link;
        c.stereoMode = stereoMode;
    };
}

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
    ParameterCache cache;
    cache.drive = 6.0f;
    cache.drive2 = 6.0f;
    cache.lowMidHz1 = 200.0f;
    cache.lowMidHz2 = 200.0f;
    cache.midHighHz1 = 3000.0f;
    cache.midHighHz2 = 3000.0f;
    setUp (cache);
    LaneRouter router;
    router.prepare (testRate, routerBlock);
    router.takeParameters (cache, 1u);

    auto [left, right] = test_support::makeSwitchSignal (signal, switchTotal, testRate);
    Stereo out { left, right };
    int channels = 2;
    size_t next = 0;
    for (int at = 0; at < switchTotal;)
    {
        for (; next < steps.size() && switchAt + steps[next].at == at; ++next)
        {
            if (steps[next].change)
                steps[next].change (cache);
            if (steps[next].channels > 0)
                channels = steps[next].channels;
        }
        int end = std::min (at + routerBlock, switchTotal);
        if (next < steps.size())
            end = std::min (end, switchAt + steps[next].at);
        float* pointers[2] = { out.left.data() + at, out.right.data() + at };
        router.process (pointers, channels, end - at, cache, 1u);
        at = end;
    }
    return out;
}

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
    const std::vector<std::pair<int, int>> qualityPairs { { 1, 2 }, { 0, 1 }, { 3, 0 }, { 0, 3 }, { 2, 1 } };
    static const char* qualityNames[] = { "Live", "Design", "Mix", "Master" };
    static std::vector<std::string> names;
    names.reserve (64);
    for (const auto& routing : { Routing { "Linked", true, 0, 2 }, Routing { "Unlinked", false, 0, 2 },
                                 Routing { "MidSide", false, 1, 2 }, Routing { "Mono", true, 0, 1 } })
        for (const auto& [from, to] : qualityPairs)
        {
            names.push_back (std::string ("quality") + qualityNames[from] + "To" + qualityNames[to] + routing.name);
            RouterSwitch s { names.back().c_str(),
                             both (setRouting (routing.link, routing.stereoMode), setQuality (from)),
                             { { 0, setQuality (to) } } };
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
        const auto at = [quality] (CacheChange c) { return both (setQuality (quality), std::move (c)); };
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
        add ("stereoModeDuringLinkOff",
             { "", setRouting (true, 0), { { 0, setRouting (false, 0) }, { 40, setRouting (false, 1) } } });
        add ("linkBackDuringTheFade", { "",
                                        setRouting (true, 0),
                                        { { 0, setRouting (false, 0) },
                                          { LaneRouter::settleLengthAt (testRate) + 100, setRouting (true, 0) } } });
        add ("monoBlockInMidSideHandover",
             { "",
               setRouting (true, 1),
               { { 0, setRouting (false, 1) }, { 512, nullptr, 1 }, { 1024, nullptr, 2 } },
               true });
        add ("qualityDuringLinkOff",
             { "", setRouting (true, 0), { { 0, setRouting (false, 1) }, { 512, setQuality ((quality + 2) % 4) } } });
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
    const auto& [change, signal] = GetParam();
    // The steady renders: the settings before all along, and those after all along (every
    // step's change, in the channel count the switch ends with).
    std::vector<SwitchStep> steadyBefore, steadyAfter;
    CacheChange after = change.before;
    int finalChannels = 2;
    for (const auto& step : change.steps)
    {
        if (step.change)
            after = both (after, step.change);
        if (step.channels > 0)
            finalChannels = step.channels;
        if (step.at < 0)
            steadyBefore.push_back (step);
    }
    if (finalChannels == 1)
        steadyAfter.push_back ({ -switchAt, nullptr, 1 });

    const auto switched = renderSwitch (signal, change.before, change.steps);
    const auto before = renderSwitch (signal, change.before, steadyBefore);
    const auto steady = renderSwitch (signal, after, steadyAfter);
    for (const bool left : { true, false })
    {
        if (! left && change.monoOnTheWay)
            continue;
        const auto pick = [left] (const Stereo& s) -> const Samples& { return left ? s.left : s.right; };
        const auto f = measureSwitch (pick (switched), pick (before), pick (steady), switchSettled, switchAt);
        std::printf ("[ switch %s %s %s ] step %.2fx, peak %.2fx, quiet run %d\n", change.name,
                     test_support::nameOf (signal), left ? "left" : "right", f.step, f.peak, f.quietRun);
        EXPECT_LE (f.step, 1.5f) << (left ? "left" : "right");
        EXPECT_LE (f.peak, 1.1f) << (left ? "left" : "right");
        EXPECT_LT (f.quietRun, 8) << (left ? "left" : "right");
    }
}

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
    XYLoopCapture capture;
    capture.prepare (testRate, 512);
    LaneEngine lane;
    prepareLane (lane, p);
    lane.setAnalysisSinks (nullptr, &capture, nullptr);
    const auto in = sine (48128, toneLevel, 40.0f);
    Samples left (512), right (512);
    for (size_t start = 0; start < in.left.size(); start += 512)
    {
        lane.process (in.left.data() + start, in.right.data() + start, left.data(), right.data(), 512);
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
    const int from = s.numPoints - 1000;
    for (int i = from; i + 1 < s.numPoints; ++i)
    {
        const auto& a = s.points[static_cast<size_t> (i)];
        const auto& b = s.points[static_cast<size_t> (i + 1)];
        twiceArea += static_cast<double> (a.x) * b.y - static_cast<double> (b.x) * a.y;
        xSpan = std::max (xSpan, std::abs (static_cast<double> (a.x)));
        ySpan = std::max (ySpan, std::abs (static_cast<double> (a.y)));
    }
    return std::abs (twiceArea) / 2.0 / 20.0 / (4.0 * xSpan * ySpan);
}
} // namespace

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
        p.bandMixLo = p.bandMixMid = p.bandMixHi = 0.0f;
        const auto loop = captureLoop (p);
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
    double previous = -1.0;
    for (float hysteresis : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        auto p = plainParameters (1);
        p.drive = 12.0f; // driven into the knee, where the model's loop opens with it
        p.hysteresis = p.low.hysteresis = p.high.hysteresis = hysteresis;
        const double area = loopOpenness (captureLoop (p));
        std::printf ("[ xy loop ] hysteresis %.2f: openness %.5f\n", hysteresis, area);
        EXPECT_GT (area, previous) << hysteresis;
        previous = area;
    }
}

// ---- Switches inside one lane at low frequencies, at a crossover and on noise ----
// Blocks of 512, one change at a block boundary; the step and the peak around it are held
// against the largest of steady renders of the old and the new settings over the same span.
namespace
{
struct LaneSwitch
{
    const char* label;
    std::function<void (LaneParameters&)> before, after;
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
constexpr int laneSwitchAt = 48 * laneSwitchBlock;
constexpr int laneSwitchSpan = 9600;                                 // 200 ms after the change
constexpr int laneSwitchTotal = laneSwitchAt + 20 * laneSwitchBlock; // whole blocks, past the span

Stereo switchInput (SwitchSignal signal, float crossoverHz)
{
    switch (signal)
    {
        case SwitchSignal::sixtyHertz: return sine (laneSwitchTotal, toneLevel, 60.0f);
        case SwitchSignal::atCrossover: return sine (laneSwitchTotal, toneLevel, crossoverHz);
        case SwitchSignal::oneKilohertz: return sine (laneSwitchTotal, toneLevel, 1000.0f);
        case SwitchSignal::pinkNoise: break;
    }
    return lanetest::pinkNoise (laneSwitchTotal, toneLevel, 19);
}

Stereo renderSwitch (const LaneParameters& before, const LaneParameters& after, const Stereo& in)
{
    return renderChange (before, after, in, laneSwitchAt, laneSwitchBlock);
}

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
    const auto& [change, signal, quality] = GetParam();
    LaneParameters before;
    before.quality = quality;
    before.drive = 6.0f;
    before.lowMidHz = 200.0f;
    before.midHighHz = 3000.0f;
    change.before (before);
    auto after = before;
    change.after (after);

    const auto in = switchInput (signal, change.crossoverHz);
    const auto switched = renderSwitch (before, after, in);
    const auto steadyBefore = renderSwitch (before, before, in);
    const auto steadyAfter = renderSwitch (after, after, in);

    const int from = laneSwitchAt, to = laneSwitchAt + laneSwitchSpan;
    for (auto channel : { &Stereo::left, &Stereo::right })
    {
        const float ownStep =
            std::max (largestStep (steadyBefore.*channel, from, to), largestStep (steadyAfter.*channel, from, to));
        const float ownPeak = std::max (peak (steadyBefore.*channel, from, to), peak (steadyAfter.*channel, from, to));
        const float step = largestStep (switched.*channel, from - 1, to) / ownStep;
        const float level = peak (switched.*channel, from, to) / ownPeak;
        std::printf ("[ lane switch %s %s q%d %s ] step %.2fx, peak %.3fx\n", change.label, signalName (signal),
                     quality, channel == &Stereo::left ? "left" : "right", step, level);
        EXPECT_LE (step, 1.5f);
        EXPECT_LE (level, 1.1f);
    }
}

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
        return std::string (std::get<0> (info.param).label) + signalName (std::get<1> (info.param)) + "Q"
               + std::to_string (std::get<2> (info.param));
    });

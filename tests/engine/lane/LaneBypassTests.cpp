// Bypass and lane bypass while a low tone plays: the tone keeps its pitch and its level, nothing
// steps, at every split and at 44.1, 48 and 96 kHz; and bypass reaches the exact input once the
// input falls quiet.
#include "tests/support/SwitchFigures.h"
#include "engine/lane/LaneRouter.h"
#include "tests/engine/lane/LaneTestSupport.h"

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
using test_support::measurePitch;
using test_support::measureSwitch;
using test_support::trackTone;

namespace
{
constexpr float toneLevel = 0.5f;

using Setting = std::function<void (LaneParameters&)>;

/** A change of the lane's parameters `at` samples after the first change. */
struct Change
{
    int at;
    Setting apply;
};

/** Blocks of 512, or of sizes drawn from 1 … 512; either way a block ends where a change falls. */
class Blocks
{
public:
    explicit Blocks (bool random) : random (random) {}
    int next (int limit)
    {
        if (! random)
            return std::min (512, limit);
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return std::min (1 + static_cast<int> (state % 512u), limit);
    }

private:
    bool random;
    std::uint32_t state = 0x2545F491u;
};

Stereo renderLane (float rate, const LaneParameters& start, const Stereo& in, int changeAt,
                   const std::vector<Change>& changes, bool randomBlocks)
{
    LaneEngine lane;
    prepareLane (lane, start, rate, 512);
    auto p = start;
    const int total = static_cast<int> (in.left.size());
    Stereo out { Samples (in.left.size()), Samples (in.right.size()) };
    Blocks blocks (randomBlocks);
    size_t next = 0;
    for (int at = 0; at < total;)
    {
        for (; next < changes.size() && changeAt + changes[next].at == at; ++next)
        {
            changes[next].apply (p);
            lane.setParameters (p);
        }
        int limit = total - at;
        if (next < changes.size())
            limit = std::min (limit, changeAt + changes[next].at - at);
        const int n = blocks.next (limit);
        lane.process (in.left.data() + at, in.right.data() + at, out.left.data() + at, out.right.data() + at, n);
        at += n;
    }
    return out;
}

/** The first sample from `from` on where the steady output of the left channel peaks. */
int peakWithin (const Samples& s, int from, int period)
{
    int best = from;
    for (int i = from; i < from + period; ++i)
        if (std::abs (s[static_cast<size_t> (i)]) > std::abs (s[static_cast<size_t> (best)]))
            best = i;
    return best;
}

struct Figures
{
    test_support::SwitchFigures steps;
    test_support::PitchFigures pitch;
    test_support::PitchFigures pitchAfterTheFade; // from two periods after the change on
    test_support::PitchFigures glideAfterTheFade; // the same, read with two averages as a crossover move is
    float lowestLevel = 0.0f;                     // the tone's lowest level after the change / the lower steady one
};

/** The change's figures on one channel against steady renders of the settings before and after. */
Figures judge (const Samples& switched, const Samples& before, const Samples& after, double hz, double rate,
               int changeAt)
{
    const int period = static_cast<int> (std::lround (rate / hz));
    const int end = static_cast<int> (switched.size());
    Figures f;
    f.steps = measureSwitch (switched, before, after, changeAt - 4 * period, changeAt);
    f.pitch = measurePitch (switched, hz, rate, changeAt - period, end);
    f.pitchAfterTheFade = measurePitch (switched, hz, rate, changeAt + 2 * period, end);
    f.glideAfterTheFade = measurePitch (switched, hz, rate, changeAt + 2 * period, end, 10.0f, 2);
    const auto track = trackTone (switched, hz, rate);
    const auto steadyBefore = trackTone (before, hz, rate);
    const auto steadyAfter = trackTone (after, hz, rate);
    f.lowestLevel = 2.0f;
    for (int i = changeAt; i < end; ++i)
    {
        const auto k = static_cast<size_t> (i);
        const float steady = std::min (steadyBefore.level[k], steadyAfter.level[k]);
        f.lowestLevel = std::min (f.lowestLevel, track.level[k] / steady);
    }
    return f;
}

Setting bypassOn = [] (LaneParameters& p) { p.bypass = true; };
Setting bypassOff = [] (LaneParameters& p) { p.bypass = false; };
Setting laneBypassOn = [] (LaneParameters& p) { p.laneBypass = true; };
Setting laneBypassOff = [] (LaneParameters& p) { p.laneBypass = false; };

Setting split (float lowMidHz)
{
    return [lowMidHz] (LaneParameters& p) { p.lowMidHz = lowMidHz; };
}

Setting both (Setting a, Setting b)
{
    return [a, b] (LaneParameters& p)
    {
        a (p);
        b (p);
    };
}

/** A switch heard on a held tone: `before` from the start, then the changes from the left channel's
    first peak after preRoll on (the right channel, a quarter period later, then crosses zero). */
struct ToneSwitch
{
    std::string name;
    Setting before;
    std::vector<Change> changes;
    float toneHz = 60.0f;
    float rate = 48000.0f;
    int quality = 1;
    bool randomBlocks = false;
    float seconds = 0.3f; // played after the change
};

struct ToneSwitchResult
{
    Figures left, right;
};

ToneSwitchResult play (const ToneSwitch& s)
{
    const int preRoll = static_cast<int> (0.3f * s.rate);
    const int total = preRoll + static_cast<int> (s.seconds * s.rate);
    LaneParameters start;
    start.quality = s.quality;
    s.before (start);
    auto end = start;
    for (const auto& c : s.changes)
        c.apply (end);

    const auto in = sine (total, toneLevel, s.toneHz, s.rate);
    const auto before = renderLane (s.rate, start, in, 0, {}, s.randomBlocks);
    const auto after = renderLane (s.rate, end, in, 0, {}, s.randomBlocks);
    const int period = static_cast<int> (std::lround (s.rate / s.toneHz));
    const int changeAt = peakWithin (before.left, preRoll, period);
    const auto switched = renderLane (s.rate, start, in, changeAt, s.changes, s.randomBlocks);
    return { judge (switched.left, before.left, after.left, s.toneHz, s.rate, changeAt),
             judge (switched.right, before.right, after.right, s.toneHz, s.rate, changeAt) };
}

enum class Pitch
{
    unchecked,
    glidesAsACrossoverMove, // a moved split's glide bends the tone as a crossover move does: within
                            // 25 cents after the fade, read with two averages
    keptBeyondTheFade,      // a phase step inside the fade, then within 25 cents
    kept                    // and more than 10 cents off for no longer than 25 ms
};

void expectClean (const ToneSwitch& s, Pitch pitch)
{
    const auto r = play (s);
    for (const auto* f : { &r.left, &r.right })
    {
        const char* channel = f == &r.left ? "at a peak" : "at a zero crossing";
        SCOPED_TRACE (channel);
        std::printf ("[ %s, %s ] step %.2fx, peak %.2fx, pitch %+.0f cents (%+.0f after the fade), %.1f ms > 10 "
                     "cents, lowest level %.3f\n",
                     s.name.c_str(), channel, f->steps.step, f->steps.peak, f->pitch.worstCents,
                     f->pitchAfterTheFade.worstCents, f->pitch.msOff, f->lowestLevel);
        EXPECT_LE (f->steps.step, 1.5f);
        EXPECT_LE (f->steps.peak, 1.1f);
        EXPECT_LT (f->steps.quietRun, 8);
        if (pitch == Pitch::glidesAsACrossoverMove)
        {
            EXPECT_LE (std::abs (f->glideAfterTheFade.worstCents), 25.0f);
        }
        if (pitch == Pitch::keptBeyondTheFade || pitch == Pitch::kept)
        {
            EXPECT_LE (std::abs (f->pitchAfterTheFade.worstCents), 25.0f);
        }
        if (pitch == Pitch::kept)
        {
            EXPECT_LE (f->pitch.msOff, 25.0);
            EXPECT_GE (f->lowestLevel, 0.89f); // no dip deeper than 1 dB
        }
    }
}

std::string rateName (float rate)
{
    return rate == 44100.0f ? "44k1" : std::to_string (static_cast<int> (rate / 1000.0f)) + "k";
}

void expectCleanAt (float rate, std::vector<std::pair<ToneSwitch, Pitch>> cases)
{
    for (auto& [c, pitch] : cases)
    {
        c.rate = rate;
        c.name += ", " + rateName (rate);
        SCOPED_TRACE (c.name);
        expectClean (c, pitch);
    }
}
} // namespace

// Into and out of bypass and lane bypass at Init with the low/mid split from 20 to 300 Hz, under
// tones on both sides of it.
TEST (LaneBypass, KeepsTheTonesPitchAndLevelAtEverySplit)
{
    struct Kind
    {
        const char* name;
        Setting on, off;
    };
    for (const auto& kind :
         { Kind { "bypass", bypassOn, bypassOff }, Kind { "laneBypass", laneBypassOn, laneBypassOff } })
        for (const bool on : { true, false })
            for (const float splitHz : { 20.0f, 40.0f, 80.0f, 150.0f, 300.0f })
                for (const float toneHz : { 60.0f, 100.0f })
                    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
                    {
                        if (rate != 48000.0f && splitHz != 20.0f && splitHz != 150.0f)
                            continue;
                        ToneSwitch s;
                        s.name = std::string (kind.name) + (on ? " on" : " off") + ", split "
                                 + std::to_string (static_cast<int> (splitHz)) + " Hz, "
                                 + std::to_string (static_cast<int> (toneHz)) + " Hz tone, " + rateName (rate);
                        SCOPED_TRACE (s.name);
                        s.before = on ? split (splitHz) : both (split (splitHz), kind.on);
                        s.changes = { { 0, on ? kind.on : kind.off } };
                        s.toneHz = toneHz;
                        s.rate = rate;
                        expectClean (s, Pitch::kept);
                    }
}

// The split moved while bypass fades in or plays: the all-passes glide with it, their states
// carried, so the tone bends no more than under a crossover move.
TEST (LaneBypass, FollowsASplitMovedDuringItsFadeWithoutAStep)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        std::vector<std::pair<ToneSwitch, Pitch>> cases;
        cases.push_back ({ { "split 150 -> 40 Hz 500 samples into bypass, across the tone",
                             split (150.0f),
                             { { 0, bypassOn }, { 500, split (40.0f) } } },
                           Pitch::glidesAsACrossoverMove });
        cases.back().first.seconds = 1.3f;
        cases.push_back ({ { "split 20 -> 80 Hz 500 samples into bypass",
                             split (20.0f),
                             { { 0, bypassOn }, { 500, split (80.0f) } } },
                           Pitch::keptBeyondTheFade });
        cases.push_back ({ { "split 20 -> 200 Hz 30 samples into bypass",
                             split (20.0f),
                             { { 0, bypassOn }, { 30, split (200.0f) } } },
                           Pitch::keptBeyondTheFade });
        // Leaving while the split glides fades between signals in phase.
        cases.push_back ({ { "split 300 -> 20 Hz, then bypass off 200 samples later",
                             both (split (300.0f), bypassOn),
                             { { 0, split (20.0f) }, { 200, bypassOff } } },
                           Pitch::glidesAsACrossoverMove });
        expectCleanAt (rate, cases);
    }
}

namespace
{
/** A split move heard in bypass (or lane bypass), then the bypass left: the changes, with the last
    one the switch. */
struct MoveThenLeave
{
    std::string name;
    Setting before;
    std::vector<Change> moves;
    int leaveAt; // samples after the first move
    Setting leave;
    float toneHz = 60.0f;
    float rate = 48000.0f;
    bool randomBlocks = false;
};

std::vector<Change> splitRamp (float from, float to, int samples)
{
    // A host's automation: a new value every 16 samples, on a straight line.
    std::vector<Change> ramp;
    const int count = samples / 16;
    for (int i = 1; i <= count; ++i)
        ramp.push_back (
            { (i - 1) * 16, split (from + (to - from) * static_cast<float> (i) / static_cast<float> (count)) });
    return ramp;
}

/** The switch judged against the same moves without it: pitch (more than 10 cents off for at most
    25 ms), level (no dip deeper than 1 dB) and steps (against that render and a steady one of the
    final settings). */
void expectLeavingClean (const MoveThenLeave& c)
{
    const int firstAt = static_cast<int> (0.3f * c.rate);
    const int leaveAt = firstAt + c.leaveAt;
    const int total = leaveAt + static_cast<int> (0.3f * c.rate);
    LaneParameters start;
    c.before (start);
    auto end = start;
    for (const auto& m : c.moves)
        m.apply (end);
    c.leave (end);

    auto withLeave = c.moves;
    withLeave.push_back ({ c.leaveAt, c.leave }); // after a move of the same sample: applied together
    std::stable_sort (withLeave.begin(), withLeave.end(),
                      [] (const Change& a, const Change& b) { return a.at < b.at; });

    const auto in = sine (total, toneLevel, c.toneHz, c.rate);
    const auto switched = renderLane (c.rate, start, in, firstAt, withLeave, c.randomBlocks);
    const auto without = renderLane (c.rate, start, in, firstAt, c.moves, c.randomBlocks);
    const auto steady = renderLane (c.rate, end, in, 0, {}, c.randomBlocks);
    const int period = static_cast<int> (std::lround (c.rate / c.toneHz));
    for (auto channel : { &Stereo::left, &Stereo::right })
    {
        const char* which = channel == &Stereo::left ? "left" : "right";
        SCOPED_TRACE (which);
        const auto steps =
            measureSwitch (switched.*channel, without.*channel, steady.*channel, leaveAt - 4 * period, leaveAt);
        const auto pitch = test_support::measurePitchAgainst (switched.*channel, without.*channel, c.toneHz, c.rate,
                                                              leaveAt - period, total);
        const float lowest = test_support::lowestLevelAgainst (switched.*channel, without.*channel, steady.*channel,
                                                               c.toneHz, c.rate, leaveAt);
        std::printf ("[ %s, %s ] step %.2fx, peak %.2fx, pitch %+.1f cents against the moves alone, %.1f ms > 10 "
                     "cents, lowest level %.3f\n",
                     c.name.c_str(), which, steps.step, steps.peak, pitch.worstCents, pitch.msOff, lowest);
        EXPECT_LE (steps.step, 1.5f);
        EXPECT_LE (steps.peak, 1.1f);
        EXPECT_LE (pitch.msOff, 25.0);
        EXPECT_GE (lowest, 0.89f);
    }
}
} // namespace

// A split moved while bypass or lane bypass plays, up and down, far and near, at one jump or by
// automation, and the bypass left at any moment of the glide or after it: as clean as leaving it
// with the split at rest, since the all-passes stand where the split stands at every sample.
TEST (LaneBypass, LeavingItAfterASplitMoveIsAsCleanAsAtRest)
{
    struct Jump
    {
        float from, to;
    };
    struct Kind
    {
        const char* name;
        Setting on, off;
    };
    const Kind kinds[] = { { "bypass", bypassOn, bypassOff }, { "laneBypass", laneBypassOn, laneBypassOff } };
    std::vector<MoveThenLeave> cases;
    for (const auto& kind : kinds)
        for (const Jump j :
             { Jump { 300.0f, 20.0f }, Jump { 20.0f, 300.0f }, Jump { 80.0f, 150.0f }, Jump { 150.0f, 80.0f } })
            for (const double after : { 0.0, 0.25, 0.5, 1.0, 2.0, 3.0 })
                cases.push_back ({ std::string (kind.name) + " off "
                                       + std::to_string (static_cast<int> (after * 1000.0)) + " ms after split "
                                       + std::to_string (static_cast<int> (j.from)) + " -> "
                                       + std::to_string (static_cast<int> (j.to)) + " Hz",
                                   both (split (j.from), kind.on),
                                   { { 0, split (j.to) } },
                                   static_cast<int> (after * 48000.0),
                                   kind.off });
    for (const auto& kind : kinds)
        cases.push_back ({ std::string (kind.name) + " off half-way through split 300 -> 20 Hz automated over 1 s",
                           both (split (300.0f), kind.on), splitRamp (300.0f, 20.0f, 48000), 24000, kind.off });
    // Another tone, the other rates and random blocks.
    cases.push_back ({ "bypass off 0.5 s after split 80 -> 150 Hz, 100 Hz tone",
                       both (split (80.0f), bypassOn),
                       { { 0, split (150.0f) } },
                       24000,
                       bypassOff,
                       100.0f });
    cases.push_back ({ "bypass off half-way through split 300 -> 20 Hz automated over 1 s, 100 Hz tone",
                       both (split (300.0f), bypassOn), splitRamp (300.0f, 20.0f, 48000), 24000, bypassOff, 100.0f });
    for (const float rate : { 44100.0f, 96000.0f })
        cases.push_back ({ "bypass off 1 s after split 300 -> 20 Hz, " + rateName (rate),
                           both (split (300.0f), bypassOn),
                           { { 0, split (20.0f) } },
                           static_cast<int> (rate),
                           bypassOff,
                           60.0f,
                           rate });
    cases.push_back ({ "laneBypass off 1 s after split 20 -> 300 Hz, random blocks",
                       both (split (20.0f), laneBypassOn),
                       { { 0, split (300.0f) } },
                       48000,
                       laneBypassOff,
                       60.0f,
                       48000.0f,
                       true });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectLeavingClean (c);
    }
}

// Fades that meet: bypass turned back during its fade, and a lane bypass whose fades into bypass
// and into the light path start together, each at three rates.
TEST (LaneBypass, FadesThatMeetStayWithinTheTonesOwnStep)
{
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        std::vector<std::pair<ToneSwitch, Pitch>> cases;
        cases.push_back (
            { { "bypass on and off 30 samples apart", split (200.0f), { { 0, bypassOn }, { 30, bypassOff } } },
              Pitch::kept });
        cases.push_back ({ { "bypass off and on 30 samples apart",
                             both (split (200.0f), bypassOn),
                             { { 0, bypassOff }, { 30, bypassOn } } },
                           Pitch::kept });
        ToneSwitch randomOff { "bypass off, split 200 Hz, random blocks",
                               both (split (200.0f), bypassOn),
                               { { 0, bypassOff } } };
        randomOff.randomBlocks = true;
        cases.push_back ({ randomOff, Pitch::kept });
        for (int quality = 0; quality < 4; ++quality)
        {
            // The shaped tone is another tone: only its steps count.
            ToneSwitch driven { "laneBypass on at drive 12, quality " + std::to_string (quality),
                                [] (LaneParameters& p) { p.drive = 12.0f; },
                                { { 0, laneBypassOn } } };
            driven.quality = quality;
            cases.push_back ({ driven, Pitch::unchecked });
        }
        expectCleanAt (rate, cases);
    }
}

// Once the input falls quiet, bypass passes it bit for bit as soon as the all-passes have nothing
// left to say (-300 dB), and silence brings the lane to rest; sound that returns plays through the
// all-passes again, started from their clear states.
TEST (LaneBypass, ReachesTheExactInputAtTheFirstQuietMoment)
{
    for (const float splitHz : { 20.0f, 300.0f })
    {
        SCOPED_TRACE (testing::Message() << "split " << splitHz << " Hz");
        LaneParameters p;
        p.lowMidHz = splitHz;
        p.bypass = true;
        LaneEngine lane;
        prepareLane (lane, p);
        const int latency = lane.getLatencySamples();

        // A tone, then input far below hearing (but not zero), then exact silence, then the tone again.
        constexpr int toneEnd = 14400, quietEnd = 48000, silenceEnd = 57600, total = 72000;
        auto in = sine (total, toneLevel, 60.0f);
        auto tiny = noise (total, 1.0e-16f, 5);
        for (int i = toneEnd; i < silenceEnd; ++i)
        {
            const auto k = static_cast<size_t> (i);
            in.left[k] = i < quietEnd ? tiny.left[k] : 0.0f;
            in.right[k] = i < quietEnd ? tiny.right[k] : 0.0f;
        }
        Stereo out { Samples (total), Samples (total) };
        bool rested = false;
        for (int start = 0; start < total; start += 480)
        {
            lane.process (in.left.data() + start, in.right.data() + start, out.left.data() + start,
                          out.right.data() + start, 480);
            rested = rested || lane.isResting();
        }
        EXPECT_TRUE (rested);

        // The all-passes ring down to -300 dB within 0.4 s of the tone's end at a 20 Hz split.
        int exactFrom = total;
        for (int i = quietEnd + latency; i > toneEnd + latency; --i)
            if (out.left[static_cast<size_t> (i)] != in.left[static_cast<size_t> (i - latency)]
                || out.right[static_cast<size_t> (i)] != in.right[static_cast<size_t> (i - latency)])
            {
                exactFrom = i + 1;
                break;
            }
        std::printf ("[ bypass, split %.0f Hz ] the exact input %.0f ms after the tone\n", splitHz,
                     1000.0 * (exactFrom - toneEnd - latency) / testRate);
        EXPECT_LT (exactFrom, toneEnd + latency + 19200);

        // The tone's return: through the all-passes from clear states, without a step.
        const auto back = allPassReference (Samples (in.left.begin() + silenceEnd, in.left.end()), testRate, splitHz,
                                            20000.0f, latency);
        EXPECT_LT (maxAbsDifference (Samples (out.left.begin() + silenceEnd, out.left.end()), back), 1e-3f);
    }
}

namespace
{
using CacheChange = std::function<void (ParameterCache&)>;

/** The tone through a router set by `start`, with each change applied `at` samples after changeAt. */
Stereo renderRouter (float rate, const CacheChange& start, const Stereo& in, int changeAt,
                     const std::vector<std::pair<int, CacheChange>>& changes)
{
    ParameterCache cache;
    setRouterTestDefaults (cache);
    start (cache);
    LaneRouter router;
    router.prepare (rate, 512);
    router.takeParameters (cache, 1u);
    Stereo out = in;
    const int total = static_cast<int> (in.left.size());
    size_t next = 0;
    for (int at = 0; at < total;)
    {
        for (; next < changes.size() && changeAt + changes[next].first == at; ++next)
            changes[next].second (cache);
        int end = std::min (at + 512, total);
        if (next < changes.size())
            end = std::min (end, changeAt + changes[next].first);
        float* channels[2] = { out.left.data() + at, out.right.data() + at };
        router.process (channels, 2, end - at, cache, 1u);
        at = end;
    }
    return out;
}
} // namespace

// A lane bypass and a change of link that overlap, through the router, at three rates. Only the
// steps count: on the way, the linked pair plays lane 1's bypass on both channels, which is louder
// than the driven tone before and after.
TEST (LaneBypass, ALaneBypassDuringALinkChangeStaysWithinTheTonesOwnStep)
{
    const CacheChange linkOn = [] (ParameterCache& c) { c.link = true; };
    const CacheChange linkOff = [] (ParameterCache& c) { c.link = false; };
    const CacheChange laneOn = [] (ParameterCache& c) { c.laneABypass = true; };
    struct Case
    {
        const char* name;
        CacheChange start;
        std::vector<std::pair<int, CacheChange>> changes;
    };
    const Case cases[] = {
        { "laneABypass on 40 samples into link off", linkOn, { { 0, linkOff }, { 40, laneOn } } },
        { "link off 40 samples into laneABypass on", linkOn, { { 0, laneOn }, { 40, linkOff } } },
        { "laneABypass on with link on", linkOff, { { 0, linkOn }, { 0, laneOn } } },
    };
    for (const float rate : { 44100.0f, 48000.0f, 96000.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << ", " << rateName (rate));
            const int preRoll = static_cast<int> (0.3f * rate);
            const int total = preRoll + static_cast<int> (0.2f * rate);
            const auto in = sine (total, toneLevel, 60.0f, rate);
            CacheChange end = c.start;
            for (const auto& change : c.changes)
                end = [end, next = change.second] (ParameterCache& p)
                {
                    end (p);
                    next (p);
                };
            const auto before = renderRouter (rate, c.start, in, 0, {});
            const auto after = renderRouter (rate, end, in, 0, {});
            const int changeAt = peakWithin (before.left, preRoll, static_cast<int> (rate / 60.0f));
            const auto switched = renderRouter (rate, c.start, in, changeAt, c.changes);
            for (auto channel : { &Stereo::left, &Stereo::right })
            {
                const auto f =
                    measureSwitch (switched.*channel, before.*channel, after.*channel, changeAt - 4096, changeAt);
                std::printf ("[ %s, %s, %s ] step %.2fx\n", c.name, rateName (rate).c_str(),
                             channel == &Stereo::left ? "at a peak" : "at a zero crossing", f.step);
                EXPECT_LE (f.step, 1.5f);
                EXPECT_LT (f.quietRun, 8);
            }
        }
}

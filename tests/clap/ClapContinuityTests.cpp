// Switches a host makes while audio plays ("quality", "stereoMode", "link"), through
// the built Tamberlune.clap: no step beyond the signal's own, no peak above the
// steady one, no silent run. The figures are printed for every case.

#include "tests/clap/ClapTestHost.h"
#include "engine/parameters/FactoryPresets.h"
#include "tests/support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t blockSize = 512;
constexpr int changeAt = 24 * static_cast<int> (blockSize);
constexpr int total = changeAt + 12 * static_cast<int> (blockSize);
constexpr int settled = changeAt - 4 * static_cast<int> (blockSize);

using Values = std::vector<std::pair<const char*, double>>;

struct HostSwitch
{
    const char* name;
    Values before, after;
    Values later = {}; // a second change, laterBy samples after the first
    int laterBy = 0;
    bool perQuality = true; // run at every quality (the switch itself does not set one)
};

using test_support::nameOf;
using Signal = test_support::SwitchSignal;

/** Plays left and right in place with `start` set before activation, applying each (sample, values)
    change at the start of the block that begins there (blocks end where a change falls). */
void play (const Values& start, const std::vector<std::pair<int, Values>>& changes, std::vector<float>& left,
           std::vector<float>& right)
{
    ClapTestHost host;
    EventList setup, ignored;
    for (const auto& [id, value] : start)
        setup.addValue (parameterIdFor (id), value);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (rate, blockSize));

    const int length = static_cast<int> (left.size());
    host.runOnAudioThread (
        [&]
        {
            size_t next = 0;
            for (int at = 0; at < length;)
            {
                int end = std::min (at + static_cast<int> (blockSize), length);
                EventList in;
                for (; next < changes.size() && changes[next].first == at; ++next)
                    for (const auto& [id, value] : changes[next].second)
                        in.addValue (parameterIdFor (id), value);
                if (next < changes.size() && changes[next].first < end)
                    end = changes[next].first;
                float* l = left.data() + at;
                float* r = right.data() + at;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (end - at), &in);
                at = end;
            }
        });
}

/** The signal through the module, see play. */
std::pair<std::vector<float>, std::vector<float>> render (Signal signal, const Values& start,
                                                          const std::vector<std::pair<int, Values>>& changes)
{
    auto [left, right] = test_support::makeSwitchSignal (signal, total, rate);
    play (start, changes, left, right);
    return { left, right };
}

Values joined (Values a, const Values& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Drive 6 dB, crossovers at 200 Hz and 3 kHz on both lanes; lane 2 is set by hand, as the
// links only mirror while "link" is on.
const Values common { { "link", 0.0 },        { "drive", 6.0 },         { "drive2", 6.0 },       { "lowMidHz1", 200.0 },
                      { "lowMidHz2", 200.0 }, { "midHighHz1", 3000.0 }, { "midHighHz2", 3000.0 } };

const HostSwitch switches[] = {
    { "qualityDesignToMix", { { "link", 1.0 }, { "quality", 1.0 } }, { { "quality", 2.0 } }, {}, 0, false },
    { "qualityLiveToDesign", { { "link", 1.0 }, { "quality", 0.0 } }, { { "quality", 1.0 } }, {}, 0, false },
    { "qualityMasterToLive", { { "link", 1.0 }, { "quality", 3.0 } }, { { "quality", 0.0 } }, {}, 0, false },
    { "qualityLiveToMaster", { { "link", 1.0 }, { "quality", 0.0 } }, { { "quality", 3.0 } }, {}, 0, false },
    { "qualityMixToDesignUnlinked", { { "quality", 2.0 } }, { { "quality", 1.0 } }, {}, 0, false },
    { "qualityDesignToMasterMidSide",
      { { "stereoMode", 1.0 }, { "quality", 1.0 } },
      { { "quality", 3.0 } },
      {},
      0,
      false },
    { "stereoModeOnUnlinked", { { "stereoMode", 0.0 } }, { { "stereoMode", 1.0 } } },
    { "stereoModeOffUnlinked", { { "stereoMode", 1.0 } }, { { "stereoMode", 0.0 } } },
    { "linkOnFromStereo", { { "stereoMode", 0.0 } }, { { "link", 1.0 } } },
    { "linkOffToStereo", { { "link", 1.0 } }, { { "link", 0.0 } } },
    { "linkOnFromMidSide", { { "stereoMode", 1.0 } }, { { "link", 1.0 } } },
    { "stereoModeDuringLinkOff", { { "link", 1.0 } }, { { "link", 0.0 } }, { { "stereoMode", 1.0 } }, 40 },
};

struct Case
{
    const HostSwitch* change;
    int quality; // -1: the switch's own
    Signal signal;
};

std::vector<Case> everyCase()
{
    std::vector<Case> cases;
    for (const auto& s : switches)
        for (const Signal signal :
             { Signal::sine60, Signal::sine60Wide, Signal::sine200, Signal::sine1k, Signal::pink })
        {
            if (! s.perQuality)
                cases.push_back ({ &s, -1, signal });
            else
                for (int quality = 0; quality < 4; ++quality)
                    cases.push_back ({ &s, quality, signal });
        }
    return cases;
}
} // namespace

class ClapSwitchWhilePlaying : public ::testing::TestWithParam<Case>
{};

TEST_P (ClapSwitchWhilePlaying, IsNoSteeperOrLouderThanSteadyPlaying)
{
    const auto& c = GetParam();
    auto start = common;
    if (c.quality >= 0)
        start.push_back ({ "quality", static_cast<double> (c.quality) });
    start = joined (start, c.change->before);
    auto end = joined (start, c.change->after);
    end = joined (end, c.change->later);

    std::vector<std::pair<int, Values>> changes { { changeAt, c.change->after } };
    if (! c.change->later.empty())
        changes.push_back ({ changeAt + c.change->laterBy, c.change->later });

    const auto switched = render (c.signal, start, changes);
    const auto before = render (c.signal, start, {});
    const auto after = render (c.signal, end, {});

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& pick = [channel] (const auto& stereo) -> const std::vector<float>&
        { return channel == 0 ? stereo.first : stereo.second; };
        const auto f = test_support::measureSwitch (pick (switched), pick (before), pick (after), settled, changeAt);
        std::printf ("[ clap switch %s q%d %s %s ] step %.2fx, peak %.2fx, quiet run %d\n", c.change->name, c.quality,
                     nameOf (c.signal), channel == 0 ? "left" : "right", f.step, f.peak, f.quietRun);
        EXPECT_LE (f.step, 1.5f) << (channel == 0 ? "left" : "right");
        EXPECT_LE (f.peak, 1.1f) << (channel == 0 ? "left" : "right");
        EXPECT_LT (f.quietRun, 8) << (channel == 0 ? "left" : "right");
    }
}

INSTANTIATE_TEST_SUITE_P (SwitchesSignalsQualities, ClapSwitchWhilePlaying, ::testing::ValuesIn (everyCase()),
                          [] (const auto& info)
                          {
                              const auto& c = info.param;
                              return std::string (c.change->name)
                                     + (c.quality >= 0 ? "Q" + std::to_string (c.quality) : std::string()) + "_"
                                     + nameOf (c.signal);
                          });

// ---- Bypass and lane bypass on a held low tone, at 44.1, 48 and 96 kHz ----
// The tone keeps its pitch (more than 10 cents off for at most 25 ms: a phase step inside the
// fade reads as a deviation of about one period) and its level, and nothing steps, with the
// change on the left channel's peak (the right one, a quarter period later, crosses zero).
namespace
{
struct BypassSwitch
{
    std::string name;
    Values before;
    std::vector<std::pair<int, Values>> changes; // samples after the first change
    double rate = 48000.0;
    double toneHz = 60.0;
    bool pitchCounts = true; // a driven tone is another tone: then only the steps count
};

/** A 0.5 tone (sine left, cosine right) through the module at `rate` in blocks of 512, with the
    changes made at the start of the block that begins at changeAt plus their offset. */
std::pair<std::vector<float>, std::vector<float>> renderTone (const BypassSwitch& s, const Values& start, int total,
                                                              int changeAt, bool withChanges)
{
    ClapTestHost host;
    EventList setup, ignored;
    for (const auto& [id, value] : start)
        setup.addValue (parameterIdFor (id), value);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (s.rate, blockSize));

    std::vector<float> left (static_cast<size_t> (total)), right (static_cast<size_t> (total));
    for (int i = 0; i < total; ++i)
    {
        const double phase = 2.0 * M_PI * s.toneHz * i / s.rate;
        left[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::sin (phase));
        right[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::cos (phase));
    }
    host.runOnAudioThread (
        [&]
        {
            size_t next = 0;
            for (int at = 0; at < total;)
            {
                EventList in;
                for (; withChanges && next < s.changes.size() && changeAt + s.changes[next].first == at; ++next)
                    for (const auto& [id, value] : s.changes[next].second)
                        in.addValue (parameterIdFor (id), value);
                int end = std::min (at + static_cast<int> (blockSize), total);
                if (withChanges && next < s.changes.size())
                    end = std::min (end, changeAt + s.changes[next].first);
                float* l = left.data() + at;
                float* r = right.data() + at;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (end - at), &in);
                at = end;
            }
        });
    return { left, right };
}

std::vector<BypassSwitch> bypassSwitches()
{
    std::vector<BypassSwitch> cases;
    const auto named = [] (const std::string& what, double split, double tone, double rate)
    {
        return what + "Split" + std::to_string (static_cast<int> (split)) + "Tone"
               + std::to_string (static_cast<int> (tone)) + "At" + std::to_string (static_cast<int> (rate / 100.0));
    };
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const double split : { 20.0, 40.0, 80.0, 150.0, 300.0 })
            for (const double tone : { 60.0, 100.0 })
            {
                if (rate != 48000.0 && (tone != 60.0 || (split != 20.0 && split != 150.0)))
                    continue;
                const Values at { { "lowMidHz1", split }, { "lowMidHz2", split } };
                for (const char* id : { "bypass", "laneABypass" })
                {
                    const std::string name = id;
                    cases.push_back (
                        { named (name + "On", split, tone, rate), at, { { 0, { { id, 1.0 } } } }, rate, tone });
                    cases.push_back ({ named (name + "Off", split, tone, rate),
                                       joined (at, { { id, 1.0 } }),
                                       { { 0, { { id, 0.0 } } } },
                                       rate,
                                       tone });
                }
            }
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        const Values at200 { { "lowMidHz1", 200.0 }, { "lowMidHz2", 200.0 } };
        cases.push_back ({ named ("bypassOnAndOff30SamplesApart", 200.0, 60.0, rate),
                           at200,
                           { { 0, { { "bypass", 1.0 } } }, { 30, { { "bypass", 0.0 } } } },
                           rate });
        cases.push_back (
            { named ("bypassOnThenSplitMoved500SamplesLater", 20.0, 60.0, rate),
              {},
              { { 0, { { "bypass", 1.0 } } }, { 500, { { "lowMidHz1", 150.0 }, { "lowMidHz2", 150.0 } } } },
              rate });
        cases.push_back ({ named ("bypassOffAtDrive6", 200.0, 60.0, rate),
                           joined (common, { { "bypass", 1.0 } }),
                           { { 0, { { "bypass", 0.0 } } } },
                           rate });
        cases.push_back ({ named ("laneABypassOnAtDrive12", 20.0, 60.0, rate),
                           { { "drive", 12.0 } },
                           { { 0, { { "laneABypass", 1.0 } } } },
                           rate,
                           60.0,
                           false });
    }
    return cases;
}
} // namespace

class ClapBypassWhilePlaying : public ::testing::TestWithParam<BypassSwitch>
{};

TEST_P (ClapBypassWhilePlaying, KeepsTheTonesPitchAndLevelWithoutAStep)
{
    const auto& s = GetParam();
    Values end = s.before;
    for (const auto& change : s.changes)
        end = joined (end, change.second);
    const int preRoll = static_cast<int> (0.3 * s.rate);
    const int total = preRoll + static_cast<int> (0.25 * s.rate);
    const int period = static_cast<int> (std::lround (s.rate / s.toneHz));

    const auto before = renderTone (s, s.before, total, 0, false);
    const auto after = renderTone (s, end, total, 0, false);
    int changeAt = preRoll;
    for (int i = preRoll; i < preRoll + period; ++i)
        if (std::abs (before.first[static_cast<size_t> (i)]) > std::abs (before.first[static_cast<size_t> (changeAt)]))
            changeAt = i;
    const auto switched = renderTone (s, s.before, total, changeAt, true);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto& pick = [channel] (const auto& stereo) -> const std::vector<float>&
        { return channel == 0 ? stereo.first : stereo.second; };
        const char* where = channel == 0 ? "at a peak" : "at a zero crossing";
        SCOPED_TRACE (where);
        const auto f =
            test_support::measureSwitch (pick (switched), pick (before), pick (after), changeAt - 4 * period, changeAt);
        const auto pitch = test_support::measurePitch (pick (switched), s.toneHz, s.rate, changeAt - period, total);
        const auto track = test_support::trackTone (pick (switched), s.toneHz, s.rate);
        const auto steadyBefore = test_support::trackTone (pick (before), s.toneHz, s.rate);
        const auto steadyAfter = test_support::trackTone (pick (after), s.toneHz, s.rate);
        float lowest = 2.0f;
        for (int i = changeAt; i < total; ++i)
        {
            const auto k = static_cast<size_t> (i);
            lowest = std::min (lowest, track.level[k] / std::min (steadyBefore.level[k], steadyAfter.level[k]));
        }
        std::printf (
            "[ clap %s %s ] step %.2fx, peak %.2fx, pitch %+.0f cents, %.1f ms > 10 cents, lowest level %.3f\n",
            s.name.c_str(), where, f.step, f.peak, pitch.worstCents, pitch.msOff, lowest);
        EXPECT_LE (f.step, 1.5f);
        EXPECT_LE (f.peak, 1.1f);
        EXPECT_LT (f.quietRun, 8);
        if (s.pitchCounts)
        {
            EXPECT_LE (pitch.msOff, 25.0);
            EXPECT_GE (lowest, 0.89f); // no dip deeper than 1 dB
        }
    }
}

INSTANTIATE_TEST_SUITE_P (SplitsTonesRates, ClapBypassWhilePlaying, ::testing::ValuesIn (bypassSwitches()),
                          [] (const auto& info) { return info.param.name; });

// ---- Continuous parameters and program loads while a 60 Hz tone plays ----
// Through the module, so that the core's link rules act as a host's change sets them off: a gain,
// a band mix, "dcBlock", "inGainLink" and "link" with unequal gains, automation every 16 samples,
// and every factory program loaded at one sample (from Init and from the one before). The change
// falls on the tone's peak, where a gain jump shows most.
namespace
{
constexpr int peakChangeAt = 30 * 800 + 200; // 60 Hz at 48 kHz: a peak every 800 samples, from 200 on
constexpr int glideTotal = peakChangeAt + 9600;

/** A 60 Hz tone of `length` samples through the module, see play. */
std::pair<std::vector<float>, std::vector<float>> renderTone (const Values& start,
                                                              const std::vector<std::pair<int, Values>>& changes,
                                                              int length)
{
    auto left = test_support::toneOf (length, 60.0, rate);
    auto right = left;
    play (start, changes, left, right);
    return { left, right };
}

/** Worst step and peak over both channels against steady renders of the values before and after. */
test_support::SwitchFigures measureToneChange (const Values& start, const std::vector<std::pair<int, Values>>& changes)
{
    Values end = start;
    for (const auto& change : changes)
        end = joined (end, change.second);
    const auto switched = renderTone (start, changes, glideTotal);
    const auto before = renderTone (start, {}, glideTotal);
    const auto after = renderTone (end, {}, glideTotal);
    test_support::SwitchFigures worst;
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto pick = [channel] (const auto& stereo) -> const std::vector<float>&
        { return channel == 0 ? stereo.first : stereo.second; };
        const auto f = test_support::measureSwitch (pick (switched), pick (before), pick (after), peakChangeAt - 2048,
                                                    peakChangeAt);
        worst.step = std::max (worst.step, f.step);
        worst.peak = std::max (worst.peak, f.peak);
        worst.quietRun = std::max (worst.quietRun, f.quietRun);
    }
    return worst;
}

struct ToneChange
{
    const char* name;
    Values before;
    std::vector<std::pair<int, Values>> changes;
    bool sameLevel = true; // the level stays alike, so no stretch of near-silence is allowed either
};

std::vector<std::pair<int, Values>> rampOf (const char* id, double from, double to, int samples)
{
    std::vector<std::pair<int, Values>> steps;
    const int count = samples / 16;
    for (int i = 1; i <= count; ++i)
        steps.push_back ({ peakChangeAt + (i - 1) * 16, { { id, from + (to - from) * i / count } } });
    return steps;
}

Values programValues (int index)
{
    Values values;
    for (const auto& v : tamberlune::factoryPreset (index)->values)
        values.push_back ({ v.parameterID, static_cast<double> (v.plainValue) });
    return values;
}

std::vector<ToneChange> everyToneChange()
{
    std::vector<ToneChange> changes {
        { "inputGainUp6dB", {}, { { peakChangeAt, { { "inputGain1", 6.0 } } } } },
        { "inputGainDown6dB", {}, { { peakChangeAt, { { "inputGain1", -6.0 } } } } },
        { "inputGainUp1_5dB", {}, { { peakChangeAt, { { "inputGain1", 1.5 } } } } },
        { "bandMixMidOn", { { "bandMixMid1", 0.0 } }, { { peakChangeAt, { { "bandMixMid1", 1.0 } } } } },
        { "bandMixMidOff", {}, { { peakChangeAt, { { "bandMixMid1", 0.0 } } } } },
        { "bandMixLoDown", { { "lowMidHz1", 200.0 } }, { { peakChangeAt, { { "bandMixLo1", 0.3 } } } } },
        { "dcBlockOff", {}, { { peakChangeAt, { { "dcBlock", 0.0 } } } } },
        { "inGainLinkOn",
          { { "link", 0.0 }, { "inGainLink", 0.0 }, { "inputGain1", 6.0 }, { "inputGain2", -3.0 } },
          { { peakChangeAt, { { "inGainLink", 1.0 } } } } },
        { "linkOnWithOtherLane2Gain",
          { { "link", 0.0 }, { "inGainLink", 0.0 }, { "inputGain2", 6.0 } },
          { { peakChangeAt, { { "link", 1.0 } } } } },
        { "inputGainAutomatedUp24dBIn10ms",
          { { "inputGain1", -12.0 } },
          rampOf ("inputGain1", -12.0, 12.0, 480),
          false },
    };
    static std::vector<std::string> names;
    names.reserve (32);
    for (int to = 1; to < static_cast<int> (tamberlune::numFactoryPresets); ++to)
        for (const int from : { 0, to - 1 })
        {
            if (from == to - 1 && from == 0)
                continue; // Init is the one before program 1: loaded once
            names.push_back ("program" + std::to_string (from) + "To" + std::to_string (to));
            changes.push_back (
                { names.back().c_str(), programValues (from), { { peakChangeAt, programValues (to) } } });
        }
    return changes;
}

void PrintTo (const ToneChange& change, std::ostream* os)
{
    *os << change.name;
}
} // namespace

class ClapToneChanges : public ::testing::TestWithParam<ToneChange>
{};

TEST_P (ClapToneChanges, GlideWithoutAStepOrAPeak)
{
    const auto& c = GetParam();
    const auto f = measureToneChange (c.before, c.changes);
    std::printf ("[ clap tone change %s ] step %.2fx, peak %.3fx, quiet run %d\n", c.name, f.step, f.peak, f.quietRun);
    EXPECT_LE (f.step, 1.5f);
    EXPECT_LE (f.peak, 1.1f);
    if (c.sameLevel)
    {
        EXPECT_LT (f.quietRun, 8);
    }
}

INSTANTIATE_TEST_SUITE_P (GainsMixesLinksAndPrograms, ClapToneChanges, ::testing::ValuesIn (everyToneChange()),
                          [] (const auto& info) { return std::string (info.param.name); });

// ---- Leaving bypass after a split move, and "link" on over unequal splits ----
// The low/mid split moved while bypass (or lane 1's bypass) plays, at one jump or by automation,
// and bypass left 0 to 3 s later: against the same moves without that last switch, the tone stays
// within 10 cents but for at most 25 ms, keeps its level and steps no more than the steady renders.
// "link" switched on while lane 2 splits elsewhere moves lane 2's split as a crossover move does.
namespace
{
using Changes = std::vector<std::pair<int, Values>>; // (sample, values)

struct CompoundMove
{
    std::string name;
    Values start;
    Changes moves;    // samples after the first move
    int switchAt = 0; // samples after the first move
    Values lastSwitch;
    double rate = 48000.0;
    double toneHz = 60.0;
    bool randomBlocks = false; // host blocks of 1 … 2048 samples
};

constexpr double compoundPreRoll = 0.3, compoundAfter = 0.3; // seconds

/** A 0.5 tone (sine left, cosine right) through the module, with each change made at the start of
    the block that begins at its sample (blocks end where a change falls). */
std::pair<std::vector<float>, std::vector<float>> renderCompound (double sampleRate, double toneHz, const Values& start,
                                                                  const Changes& changes, int total, bool randomBlocks)
{
    ClapTestHost host;
    EventList setup, ignored;
    for (const auto& [id, value] : start)
        setup.addValue (parameterIdFor (id), value);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (sampleRate, randomBlocks ? 2048u : blockSize));

    std::vector<float> left (static_cast<size_t> (total)), right (static_cast<size_t> (total));
    for (int i = 0; i < total; ++i)
    {
        const double phase = 2.0 * M_PI * toneHz * i / sampleRate;
        left[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::sin (phase));
        right[static_cast<size_t> (i)] = static_cast<float> (0.5 * std::cos (phase));
    }
    host.runOnAudioThread (
        [&]
        {
            std::uint32_t state = 0x9E3779B9u;
            size_t next = 0;
            for (int at = 0; at < total;)
            {
                EventList in;
                for (; next < changes.size() && changes[next].first == at; ++next)
                    for (const auto& [id, value] : changes[next].second)
                        in.addValue (parameterIdFor (id), value);
                int size = static_cast<int> (blockSize);
                if (randomBlocks)
                {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    size = 1 + static_cast<int> (state % 2048u);
                }
                int end = std::min (at + size, total);
                if (next < changes.size())
                    end = std::min (end, changes[next].first);
                float* l = left.data() + at;
                float* r = right.data() + at;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (end - at), &in);
                at = end;
            }
        });
    return { left, right };
}

struct CompoundFigures
{
    test_support::SwitchFigures steps;
    test_support::PitchFigures pitch; // against the render without the last switch
    float lowestLevel = 2.0f;
};

/** The last switch on one channel: pitch against the render without it, level and steps against
    that render and a steady one of the final settings. */
CompoundFigures judgeCompound (const std::vector<float>& switched, const std::vector<float>& without,
                               const std::vector<float>& steadyEnd, double hz, double sampleRate, int switchAt)
{
    const int period = static_cast<int> (std::lround (sampleRate / hz));
    const int total = static_cast<int> (switched.size());
    return { test_support::measureSwitch (switched, without, steadyEnd, switchAt - 4 * period, switchAt),
             test_support::measurePitchAgainst (switched, without, hz, sampleRate, switchAt - period, total),
             test_support::lowestLevelAgainst (switched, without, steadyEnd, hz, sampleRate, switchAt) };
}

Values splitAt (double hz)
{
    return { { "lowMidHz1", hz }, { "lowMidHz2", hz } };
}

Changes splitRamp (double from, double to, int samples)
{
    // A host's automation: a new value every 16 samples, on a straight line.
    Changes ramp;
    const int count = samples / 16;
    for (int i = 1; i <= count; ++i)
        ramp.push_back ({ (i - 1) * 16, splitAt (from + (to - from) * i / count) });
    return ramp;
}

std::string rateLabel (double sampleRate)
{
    return sampleRate == 44100.0 ? "44k1" : std::to_string (static_cast<int> (sampleRate / 1000.0)) + "k";
}

std::vector<CompoundMove> compoundMoves()
{
    struct Jump
    {
        double from, to;
    };
    std::vector<CompoundMove> cases;
    const auto add = [&cases] (const std::string& name, const Values& start, const Changes& moves, double afterSeconds,
                               const char* switchId, double rate, double tone, bool randomBlocks)
    {
        CompoundMove c;
        c.name = name + "Then" + switchId + "OffAfter" + std::to_string (static_cast<int> (afterSeconds * 1000.0))
                 + "msTone" + std::to_string (static_cast<int> (tone)) + "At" + rateLabel (rate)
                 + (randomBlocks ? "RandomBlocks" : "");
        c.start = joined (start, { { switchId, 1.0 } });
        c.moves = moves;
        c.switchAt = static_cast<int> (std::lround (afterSeconds * rate));
        c.lastSwitch = { { switchId, 0.0 } };
        c.rate = rate;
        c.toneHz = tone;
        c.randomBlocks = randomBlocks;
        cases.push_back (c);
    };
    const auto jumpName = [] (const Jump& j)
    { return "split" + std::to_string (static_cast<int> (j.from)) + "To" + std::to_string (static_cast<int> (j.to)); };

    // Large and small jumps, up and down, left at every moment of their glide and after it.
    for (const Jump j : { Jump { 300.0, 20.0 }, Jump { 20.0, 300.0 }, Jump { 80.0, 150.0 }, Jump { 150.0, 80.0 } })
        for (const double after : { 0.0, 0.25, 0.5, 1.0, 2.0, 3.0 })
            add (jumpName (j), splitAt (j.from), { { 0, splitAt (j.to) } }, after, "bypass", 48000.0, 60.0, false);
    // Lane 1's own bypass, another tone, other rates and random host blocks.
    for (const double after : { 0.25, 1.0 })
        add (jumpName ({ 300.0, 20.0 }), splitAt (300.0), { { 0, splitAt (20.0) } }, after, "laneABypass", 48000.0,
             60.0, false);
    add (jumpName ({ 80.0, 150.0 }), splitAt (80.0), { { 0, splitAt (150.0) } }, 0.5, "bypass", 48000.0, 100.0, false);
    for (const double rate : { 44100.0, 96000.0 })
        add (jumpName ({ 300.0, 20.0 }), splitAt (300.0), { { 0, splitAt (20.0) } }, 1.0, "bypass", rate, 60.0, false);
    add (jumpName ({ 20.0, 300.0 }), splitAt (20.0), { { 0, splitAt (300.0) } }, 1.0, "bypass", 48000.0, 60.0, true);
    // Automation over a second, left half-way.
    for (const char* id : { "bypass", "laneABypass" })
        add ("splitAutomated300To20In1s", splitAt (300.0), splitRamp (300.0, 20.0, 48000), 0.5, id, 48000.0, 60.0,
             false);
    add ("splitAutomated300To20In1s", splitAt (300.0), splitRamp (300.0, 20.0, 48000), 0.5, "bypass", 48000.0, 100.0,
         false);
    return cases;
}

void PrintTo (const CompoundMove& c, std::ostream* os)
{
    *os << c.name;
}
} // namespace

class ClapBypassAfterASplitMove : public ::testing::TestWithParam<CompoundMove>
{};

TEST_P (ClapBypassAfterASplitMove, IsAsCleanAsLeavingBypassAtRest)
{
    const auto& c = GetParam();
    const int firstAt = static_cast<int> (compoundPreRoll * c.rate);
    const int switchAt = firstAt + c.switchAt;
    const int total = switchAt + static_cast<int> (compoundAfter * c.rate);
    Changes moves;
    Values end = c.start;
    for (const auto& [at, values] : c.moves)
    {
        moves.push_back ({ firstAt + at, values });
        end = joined (end, values);
    }
    end = joined (end, c.lastSwitch);
    Changes withSwitch = moves;
    // The switch goes with the move that falls on its sample, if any.
    const auto sameSample = std::find_if (withSwitch.begin(), withSwitch.end(),
                                          [switchAt] (const auto& change) { return change.first == switchAt; });
    if (sameSample != withSwitch.end())
        sameSample->second = joined (sameSample->second, c.lastSwitch);
    else
    {
        withSwitch.push_back ({ switchAt, c.lastSwitch });
        std::stable_sort (withSwitch.begin(), withSwitch.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });
    }

    const auto switched = renderCompound (c.rate, c.toneHz, c.start, withSwitch, total, c.randomBlocks);
    const auto without = renderCompound (c.rate, c.toneHz, c.start, moves, total, c.randomBlocks);
    const auto steady = renderCompound (c.rate, c.toneHz, end, {}, total, c.randomBlocks);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto pick = [channel] (const auto& stereo) -> const std::vector<float>&
        { return channel == 0 ? stereo.first : stereo.second; };
        const char* which = channel == 0 ? "left" : "right";
        SCOPED_TRACE (which);
        const auto f = judgeCompound (pick (switched), pick (without), pick (steady), c.toneHz, c.rate, switchAt);
        std::printf ("[ clap %s %s ] step %.2fx, peak %.2fx, pitch %+.1f cents, %.1f ms > 10 cents, lowest level "
                     "%.3f\n",
                     c.name.c_str(), which, f.steps.step, f.steps.peak, f.pitch.worstCents, f.pitch.msOff,
                     f.lowestLevel);
        EXPECT_LE (f.steps.step, 1.5f);
        EXPECT_LE (f.steps.peak, 1.1f);
        EXPECT_LE (f.pitch.msOff, 25.0);
        EXPECT_GE (f.lowestLevel, 0.89f); // no dip deeper than 1 dB
    }
}

INSTANTIATE_TEST_SUITE_P (JumpsAndRampsLeftLater, ClapBypassAfterASplitMove, ::testing::ValuesIn (compoundMoves()),
                          [] (const auto& info) { return info.param.name; });

namespace
{
struct LinkOverSplits
{
    const char* name;
    Values lane2;
    double toneHz;
    double rate;
};

void PrintTo (const LinkOverSplits& c, std::ostream* os)
{
    *os << c.name;
}

const LinkOverSplits linkOverSplits[] = {
    { "lane2At300And2kTone60At48k", { { "lowMidHz2", 300.0 }, { "midHighHz2", 2000.0 } }, 60.0, 48000.0 },
    { "lane2At300And2kTone60At44k1", { { "lowMidHz2", 300.0 }, { "midHighHz2", 2000.0 } }, 60.0, 44100.0 },
    { "lane2At300And2kTone60At96k", { { "lowMidHz2", 300.0 }, { "midHighHz2", 2000.0 } }, 60.0, 96000.0 },
    { "lane2At300And2kTone1kAt48k", { { "lowMidHz2", 300.0 }, { "midHighHz2", 2000.0 } }, 1000.0, 48000.0 },
    { "lane2At80Tone100At48k", { { "lowMidHz2", 80.0 } }, 100.0, 48000.0 },
};
} // namespace

class ClapLinkOverUnequalSplits : public ::testing::TestWithParam<LinkOverSplits>
{};

// Lane 1 splits at 20 Hz and 20 kHz; the tone plays on lane 2's channel (the right one).
TEST_P (ClapLinkOverUnequalSplits, MovesLaneTwosSplitAsACrossoverMove)
{
    const auto& c = GetParam();
    const Values start =
        joined ({ { "link", 0.0 }, { "stereoMode", 0.0 }, { "lowMidHz1", 20.0 }, { "midHighHz1", 20000.0 } }, c.lane2);
    const Values linked = { { "link", 1.0 } };
    const int switchAt = static_cast<int> (compoundPreRoll * c.rate);
    const int total = switchAt + static_cast<int> (2.5 * c.rate);
    const auto switched = renderCompound (c.rate, c.toneHz, start, { { switchAt, linked } }, total, false);
    const auto before = renderCompound (c.rate, c.toneHz, start, {}, total, false);
    const auto after = renderCompound (c.rate, c.toneHz, joined (start, linked), {}, total, false);

    const auto& right = switched.second;
    const auto steps = test_support::measureSwitch (right, before.second, after.second, switchAt - 2048, switchAt);
    // Averaged twice over a period, as for a crossover move (one average reads a tone held x cents
    // off as anything from 0 to 2x); the one-period figure is printed beside it.
    const auto pitch = test_support::measurePitch (right, c.toneHz, c.rate, switchAt, total, 10.0f, 2);
    const auto onePeriod = test_support::measurePitch (right, c.toneHz, c.rate, switchAt, total);
    const auto track = test_support::trackTone (right, c.toneHz, c.rate, 2);
    const auto levelBefore = test_support::trackTone (before.second, c.toneHz, c.rate, 2);
    const auto levelAfter = test_support::trackTone (after.second, c.toneHz, c.rate, 2);
    float lowest = 2.0f;
    for (int i = switchAt; i < total; ++i)
    {
        const auto k = static_cast<size_t> (i);
        lowest = std::min (lowest, track.level[k] / std::min (levelBefore.level[k], levelAfter.level[k]));
    }
    const double dipDb = 20.0 * std::log10 (lowest);
    std::printf ("[ clap link on %s ] step %.2fx, peak %.2fx, worst %+.1f cents (one-period %+.1f), %.1f ms > 10 "
                 "cents, dip %.2f dB\n",
                 c.name, steps.step, steps.peak, pitch.worstCents, onePeriod.worstCents, onePeriod.msOff, dipDb);
    EXPECT_LE (steps.step, 1.5f);
    EXPECT_LE (steps.peak, 1.1f);
    EXPECT_LE (std::abs (pitch.worstCents), 25.0f);
    EXPECT_GE (dipDb, -1.0);
}

INSTANTIATE_TEST_SUITE_P (Lane1At20HzAnd20kHz, ClapLinkOverUnequalSplits, ::testing::ValuesIn (linkOverSplits),
                          [] (const auto& info) { return std::string (info.param.name); });

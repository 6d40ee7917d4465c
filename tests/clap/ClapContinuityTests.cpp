// Switches a host makes while audio plays ("quality", "stereoMode", "link"), through
// the built Tamberlune.clap: no step beyond the signal's own, no peak above the
// steady one, no silent run. The figures are printed for every case.

#include "ClapTestHost.h"
#include "FactoryPresets.h"
#include "support/SwitchFigures.h"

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

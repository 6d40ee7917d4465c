// Switches a host makes while audio plays ("quality", "stereoMode", "link"), through
// the built Tamberlune.clap: no step beyond the signal's own, no peak above the
// steady one, no silent run. The figures are printed for every case.

#include "ClapTestHost.h"
#include "support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

/** Plays the signal with `start` set before activation, applying each (sample, values) change at
    the start of the block that begins there (blocks end where a change falls). */
std::pair<std::vector<float>, std::vector<float>> render (Signal signal, const Values& start,
                                                          const std::vector<std::pair<int, Values>>& changes)
{
    ClapTestHost host;
    EventList setup, ignored;
    for (const auto& [id, value] : start)
        setup.addValue (parameterIdFor (id), value);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (rate, blockSize));

    auto [left, right] = test_support::makeSwitchSignal (signal, total, rate);
    host.runOnAudioThread (
        [&]
        {
            size_t nextChange = 0;
            for (int at = 0; at < total;)
            {
                int end = std::min (at + static_cast<int> (blockSize), total);
                EventList in;
                if (nextChange < changes.size() && changes[nextChange].first == at)
                {
                    for (const auto& [id, value] : changes[nextChange].second)
                        in.addValue (parameterIdFor (id), value);
                    ++nextChange;
                }
                if (nextChange < changes.size() && changes[nextChange].first < end)
                    end = changes[nextChange].first;
                float* l = left.data() + at;
                float* r = right.data() + at;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (end - at), &in);
                at = end;
            }
        });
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

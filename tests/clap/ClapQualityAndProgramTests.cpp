// "quality" changed while a tone plays, factory programs loaded one after another, and
// activation on silence, through the built Tamberlune.clap. A quality change keeps the tone's
// pitch and level; a program load passes through no state louder or much quieter than the two
// programs; silence gives silence from the first sample. The figures are printed for every case.

#include "tests/clap/ClapTestHost.h"
#include "engine/parameters/FactoryPresets.h"
#include "tests/support/SwitchFigures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
using Values = std::vector<std::pair<const char*, double>>;

Values joined (Values a, const Values& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** Block lengths for `total` samples: all `size` long, or, with size 0, drawn from 1 … 2048. */
std::vector<int> blockLengths (int total, int size)
{
    std::vector<int> lengths;
    std::uint32_t state = 0x2545F491u;
    for (int at = 0; at < total;)
    {
        int n = size;
        if (size == 0)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            n = 1 + static_cast<int> (state % 2048u);
        }
        n = std::min (n, total - at);
        lengths.push_back (n);
        at += n;
    }
    return lengths;
}

/** Plays left and right in place through a fresh instance at `rate` with `start` set before
    activation and `change` applied at sample changeAt (a block ends there); changeAt < 0 changes
    nothing. blockSize 0 plays blocks of random lengths. */
void play (double rate, int blockSize, const Values& start, int changeAt, const Values& change,
           std::vector<float>& left, std::vector<float>& right)
{
    ClapTestHost host;
    EventList setup, ignored;
    for (const auto& [id, value] : start)
        setup.addValue (parameterIdFor (id), value);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (rate, blockSize > 0 ? static_cast<uint32_t> (blockSize) : 2048u));

    const int total = static_cast<int> (left.size());
    const auto lengths = blockLengths (total, blockSize);
    host.runOnAudioThread (
        [&]
        {
            int at = 0;
            for (int length : lengths)
            {
                EventList in;
                if (changeAt >= at && changeAt < at + length)
                {
                    if (changeAt > at)
                    {
                        // The block ends where the change falls.
                        float* l = left.data() + at;
                        float* r = right.data() + at;
                        host.process ({ l, r }, { l, r }, static_cast<uint32_t> (changeAt - at), nullptr);
                        length -= changeAt - at;
                        at = changeAt;
                    }
                    for (const auto& [id, value] : change)
                        in.addValue (parameterIdFor (id), value);
                }
                float* l = left.data() + at;
                float* r = right.data() + at;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (length), &in);
                at += length;
            }
        });
}

struct Heard
{
    double worstCents = 0.0;  // the tone's largest deviation from the steady render's pitch
    float lowestLevel = 2.0f; // its lowest level over the lower of the two steady levels
    float highestPeak = 0.0f; // the largest sample over the larger steady peak
    float step = 0.0f;        // the largest sample step over the larger steady one
};

/** How the switched render sounds from changeAt to its end, next to steady renders of the settings
    before and after (each judged over the same stretch), on a tone of `hz`. */
Heard hear (const std::vector<float>& switched, const std::vector<float>& before, const std::vector<float>& after,
            double hz, double rate, int changeAt)
{
    const int end = static_cast<int> (switched.size());
    const auto track = test_support::trackTone (switched, hz, rate);
    const auto steadyBefore = test_support::trackTone (before, hz, rate);
    const auto steadyAfter = test_support::trackTone (after, hz, rate);
    Heard h;
    for (int i = changeAt; i < end; ++i)
    {
        const auto k = static_cast<size_t> (i);
        // Against the nearer of the two steady tracks: at a rate that is no whole multiple of the
        // tone, the one-period average leaves a ripple of its own, which each render carries.
        const double fromBefore = track.cents[k] - steadyBefore.cents[k];
        const double fromAfter = track.cents[k] - steadyAfter.cents[k];
        const double cents = std::abs (fromBefore) < std::abs (fromAfter) ? fromBefore : fromAfter;
        if (std::abs (cents) > std::abs (h.worstCents))
            h.worstCents = cents;
        h.lowestLevel =
            std::min (h.lowestLevel, track.level[k] / std::min (steadyBefore.level[k], steadyAfter.level[k]));
    }
    const int settled = changeAt - static_cast<int> (rate / hz) * 4;
    const auto f = test_support::measureSwitch (switched, before, after, settled, changeAt);
    h.highestPeak = f.peak;
    h.step = f.step;
    return h;
}

std::vector<float> toneFor (double hz, double rate, int total, int channel)
{
    // Sine on the left, cosine on the right: the change falls on a peak of one and a zero of the other.
    return test_support::toneOf (total, hz, rate, channel == 0 ? 0.0 : 0.5 * M_PI);
}
} // namespace

// ---- "quality" changed while a tone plays ----
// The delay through the lanes moves by the latency step (up to 53 samples); spread over its glide
// it bends no tone by more than 25 cents, the tone's level dips by no more than 1 dB, and nothing
// steps beyond the steady signal's own slope.
namespace
{
struct QualityChange
{
    int from = 0, to = 0;
    double hz = 60.0;
    double rate = 48000.0;
    int blockSize = 512; // 0: random lengths of 1 … 2048
    bool midSide = false;
};

const char* qualityName (int q)
{
    const char* names[] = { "Live", "Design", "Mix", "Master" };
    return names[q];
}

std::string nameOf (const QualityChange& c)
{
    return std::string (qualityName (c.from)) + "To" + qualityName (c.to) + std::to_string (static_cast<int> (c.hz))
           + "HzAt" + std::to_string (static_cast<int> (c.rate / 100.0)) + (c.blockSize == 0 ? "RandomBlocks" : "")
           + (c.midSide ? "MidSide" : "");
}

std::vector<QualityChange> everyQualityChange()
{
    std::vector<QualityChange> cases;
    for (int from = 0; from < 4; ++from)
        for (int to = 0; to < 4; ++to)
            for (const double hz : { 60.0, 100.0, 200.0 })
                if (from != to)
                    cases.push_back ({ from, to, hz });
    // The largest latency step at other rates, in random blocks and in mid/side.
    for (const auto& [from, to] : { std::pair { 0, 3 }, std::pair { 3, 0 } })
        for (const double hz : { 60.0, 200.0 })
        {
            cases.push_back ({ from, to, hz, 44100.0 });
            cases.push_back ({ from, to, hz, 96000.0 });
            cases.push_back ({ from, to, hz, 48000.0, 0 });
            cases.push_back ({ from, to, hz, 48000.0, 512, true });
        }
    return cases;
}
} // namespace

class ClapQualityWhilePlaying : public ::testing::TestWithParam<QualityChange>
{};

TEST_P (ClapQualityWhilePlaying, KeepsTheTonesPitchAndLevel)
{
    const auto& c = GetParam();
    const Values common { { "drive", 6.0 },
                          { "link", c.midSide ? 0.0 : 1.0 },
                          { "stereoMode", c.midSide ? 1.0 : 0.0 } };
    const Values start = joined (common, { { "quality", static_cast<double> (c.from) } });
    const Values change { { "quality", static_cast<double> (c.to) } };
    const int changeAt = static_cast<int> (0.3 * c.rate);
    const int total = changeAt + static_cast<int> (0.35 * c.rate);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel == 0 ? "left, change at a peak" : "right, change at a zero crossing");
        std::vector<float> runs[3];
        for (auto& run : runs)
            run = toneFor (c.hz, c.rate, total, channel);
        // The same tone on both channels: mid/side then plays it on the mid lane.
        play (c.rate, c.blockSize, start, changeAt, change, runs[0], runs[1]);
        auto switched = runs[0];
        runs[0] = toneFor (c.hz, c.rate, total, channel);
        runs[1] = runs[0];
        play (c.rate, c.blockSize, start, -1, {}, runs[0], runs[1]);
        auto before = runs[0];
        runs[0] = toneFor (c.hz, c.rate, total, channel);
        runs[1] = runs[0];
        play (c.rate, c.blockSize, joined (start, change), -1, {}, runs[0], runs[1]);
        const auto h = hear (switched, before, runs[0], c.hz, c.rate, changeAt);
        std::printf ("[ clap quality %s %s ] pitch %+.1f cents, lowest level %.3f, step %.2fx, peak %.3fx\n",
                     nameOf (c).c_str(), channel == 0 ? "left" : "right", h.worstCents, h.lowestLevel, h.step,
                     h.highestPeak);
        EXPECT_LE (std::abs (h.worstCents), 25.0);
        EXPECT_GE (h.lowestLevel, 0.89f); // no dip deeper than 1 dB
        EXPECT_LE (h.step, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPairToneAndRate, ClapQualityWhilePlaying, ::testing::ValuesIn (everyQualityChange()),
                          [] (const auto& info) { return nameOf (info.param); });

// ---- A factory program loaded after another while a 60 Hz tone plays ----
// Every ordered pair of programs: the output never rises more than 0.5 dB above the louder
// program's steady peak, the tone never dips more than 1 dB below the quieter one's level, and
// nothing steps beyond the steady signal's own slope.
namespace
{
constexpr double programRate = 48000.0;
constexpr double programTone = 60.0;
constexpr int programChangeAt = 30 * 800 + 200; // on a peak of the left channel
constexpr int programTotal = programChangeAt + static_cast<int> (0.4 * programRate);

Values programValues (int index)
{
    Values values;
    for (const auto& v : tamberlune::factoryPreset (index)->values)
        values.push_back ({ v.parameterID, static_cast<double> (v.plainValue) });
    return values;
}

using Stereo = std::pair<std::vector<float>, std::vector<float>>;

Stereo renderProgram (int from, int to)
{
    Stereo s { toneFor (programTone, programRate, programTotal, 0),
               toneFor (programTone, programRate, programTotal, 1) };
    play (programRate, 512, programValues (from), to >= 0 ? programChangeAt : -1,
          to >= 0 ? programValues (to) : Values {}, s.first, s.second);
    return s;
}

/** Each program played steadily, rendered once. */
const Stereo& steadyProgram (int index)
{
    static std::map<int, Stereo> renders;
    auto found = renders.find (index);
    if (found == renders.end())
        found = renders.emplace (index, renderProgram (index, -1)).first;
    return found->second;
}

struct ProgramLoad
{
    int from = 0, to = 0;
};

std::vector<ProgramLoad> everyProgramLoad()
{
    std::vector<ProgramLoad> loads;
    const int count = static_cast<int> (tamberlune::numFactoryPresets);
    for (int from = 0; from < count; ++from)
        for (int to = 0; to < count; ++to)
            if (from != to)
                loads.push_back ({ from, to });
    return loads;
}
} // namespace

class ClapProgramLoadWhilePlaying : public ::testing::TestWithParam<ProgramLoad>
{};

TEST_P (ClapProgramLoadWhilePlaying, PassesThroughNoLouderOrMuchQuieterState)
{
    const auto& load = GetParam();
    const auto switched = renderProgram (load.from, load.to);
    const auto& before = steadyProgram (load.from);
    const auto& after = steadyProgram (load.to);
    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel == 0 ? "left" : "right");
        const auto pick = [channel] (const Stereo& s) -> const std::vector<float>&
        { return channel == 0 ? s.first : s.second; };
        const auto h = hear (pick (switched), pick (before), pick (after), programTone, programRate, programChangeAt);
        std::printf ("[ clap program %d to %d %s ] peak %.3fx, lowest level %.3f, step %.2fx\n", load.from, load.to,
                     channel == 0 ? "left" : "right", h.highestPeak, h.lowestLevel, h.step);
        EXPECT_LE (h.highestPeak, 1.0593f); // 0.5 dB
        EXPECT_GE (h.lowestLevel, 0.89f);   // 1 dB
        EXPECT_LE (h.step, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryOrderedPair, ClapProgramLoadWhilePlaying, ::testing::ValuesIn (everyProgramLoad()),
                          [] (const auto& info) {
                              return "program" + std::to_string (info.param.from) + "To"
                                     + std::to_string (info.param.to);
                          });

// ---- Activation on silence ----
// Whatever the program (a bias gives the shaper a DC offset), silence in gives silence out from the
// first sample, and exact zeros once the lanes are at rest.
class ClapProgramOnSilence : public ::testing::TestWithParam<int>
{};

TEST_P (ClapProgramOnSilence, StaysSilentFromTheFirstSample)
{
    const int index = GetParam();
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const int total = static_cast<int> (0.5 * rate);
        std::vector<float> left (static_cast<size_t> (total), 0.0f), right = left;
        play (rate, 512, programValues (index), -1, {}, left, right);
        float loudest = 0.0f;
        for (int i = 0; i < total; ++i)
            loudest = std::max (
                { loudest, std::abs (left[static_cast<size_t> (i)]), std::abs (right[static_cast<size_t> (i)]) });
        const float lastBlock = std::max (test_support::peakOf (left, total - 512, total),
                                          test_support::peakOf (right, total - 512, total));
        std::printf ("[ clap silence program %d at %.0f Hz ] loudest %.1f dBFS, last block %g\n", index, rate,
                     20.0 * std::log10 (std::max (loudest, 1.0e-30f)), lastBlock);
        EXPECT_LT (loudest, 1.0e-6f); // -120 dBFS
        EXPECT_EQ (lastBlock, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryProgram, ClapProgramOnSilence,
                          ::testing::Range (0, static_cast<int> (tamberlune::numFactoryPresets)),
                          [] (const auto& info) { return "program" + std::to_string (info.param); });

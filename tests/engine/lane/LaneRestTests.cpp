/*
 * Checks that a lane allowed to rest in silence gives exactly the bits of a twin with
 * restWhenSilent off, across paths, qualities, channel modes and block sizes. Each case sets a
 * starting record and a change applied once, halfway through the first silence. The test plays
 * signal, that silence, signal again and silence again through both lanes, adding each block's
 * left and then right output to one stream per lane. The resting lane must rest at some point by
 * the end of the first silence and again at the end; the always-running one must not.
 */
#include "tests/engine/lane/LaneTestSupport.h"

#include "engine/lane/LaneEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

using namespace tamberlune;
using namespace lanetest;

namespace
{
// One rest scenario. singleChannel picks singleChannelMode over stereoPairMode, and blockSize is
// both the prepared maximum and the playing block, 480 included.
struct RestCase
{
    const char* name;
    int quality;
    bool singleChannel;
    int blockSize;
    void (*start) (LaneParameters&); // the settings the lane plays with
    void (*move) (LaneParameters&);  // the change halfway through the first silence
};

// gtest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of raw bytes.
void PrintTo (const RestCase& c, std::ostream* os)
{
    *os << c.name;
}

// Leaves the base record unchanged, so the lane plays its full path.
void fullPath (LaneParameters&) {}
void bypassed (LaneParameters& p)
{
    p.bypass = true;
}
// Mix 0 is the setting these cases call the light path.
void lightPath (LaneParameters& p)
{
    p.mix = 0.0f;
}
// The mid-silence change used by most cases: new trim and bias, which the resting lane must take
// up just as the running one does.
void trimAndBias (LaneParameters& p)
{
    p.outputTrim = -3.0f;
    p.bias = 0.1f;
}
void bypassOff (LaneParameters& p)
{
    p.bypass = false;
}
void laneOff (LaneParameters& p)
{
    p.enabled = false;
}
void mixUp (LaneParameters& p)
{
    p.mix = 0.7f;
}

// memcmp compares bit patterns, so a -0 against a 0, or differing NaN payloads, count as
// differences where float == would not. The sizes are checked first so memcmp stays in bounds.
bool sameBits (const Samples& a, const Samples& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

class LaneRest : public ::testing::TestWithParam<RestCase>
{};
} // namespace

// Signal, a long silence with a parameter move inside it, signal again and silence again: a lane that
// may rest gives the same bits as one that always runs its path, whichever path that is (full, light
// or pass-through, where the split and the delays keep running), and it comes to rest in both silences.
TEST_P (LaneRest, SkippingSilenceGivesTheBitsOfTheFullPath)
{
    const auto c = GetParam();
    auto p = plainParameters (c.quality);
    p.dcBlock = true;
    p.drive = 9.0f;
    p.bias = 0.2f;
    p.low.drive = 4.0f;
    p.high.hysteresis = 0.8f;
    p.lowMidHz = 200.0f;
    p.midHighHz = 3000.0f;
    // The case's start runs last, so it can override the base of drive 9, bias 0.2, per-band
    // shaping and 200/3000 Hz crossovers.
    c.start (p);

    LaneEngine full, skipping;
    for (auto* lane : { &full, &skipping })
    {
        prepareLane (*lane, p, testRate, c.blockSize);
        lane->singleChannelMode = c.singleChannel;
        lane->stereoPairMode = ! c.singleChannel;
    }
    // Only this lane is barred from resting, which makes it the reference for every bit.
    full.restWhenSilent = false;

    const int second = static_cast<int> (testRate);
    // A quarter second of noise, then two seconds of exact zeros on each channel.
    const Stereo signal = noise (second / 4, 0.3f, 7);
    const Stereo silence { Samples (static_cast<std::size_t> (2 * second)),
                           Samples (static_cast<std::size_t> (2 * second)) };
    Samples outFull, outSkipping;
    bool rested = false;

    // Captures p by reference, so the move made in one play carries into all later plays.
    const auto play = [&] (const Stereo& in, bool moveInTheMiddle)
    {
        const int length = static_cast<int> (in.left.size());
        Samples out1 (static_cast<std::size_t> (c.blockSize)), out2 (out1.size()), out3 (out1.size()),
            out4 (out1.size());
        for (int start = 0; start < length; start += c.blockSize)
        {
            // Starts step by blockSize, so exactly one block start falls in this window and the
            // move happens once.
            if (moveInTheMiddle && start >= length / 2 && start < length / 2 + c.blockSize)
            {
                c.move (p);
                full.setParameters (p);
                skipping.setParameters (p);
            }
            // The last block may be shorter than blockSize, and only its n samples are added.
            const int n = std::min (c.blockSize, length - start);
            full.process (&in.left[static_cast<std::size_t> (start)], &in.right[static_cast<std::size_t> (start)],
                          out1.data(), out2.data(), n);
            skipping.process (&in.left[static_cast<std::size_t> (start)], &in.right[static_cast<std::size_t> (start)],
                              out3.data(), out4.data(), n);
            outFull.insert (outFull.end(), out1.begin(), out1.begin() + n);
            outFull.insert (outFull.end(), out2.begin(), out2.begin() + n);
            outSkipping.insert (outSkipping.end(), out3.begin(), out3.begin() + n);
            outSkipping.insert (outSkipping.end(), out4.begin(), out4.begin() + n);
            // Latched over all plays so far. It is checked after the first silence, so a rest
            // anywhere in the first two plays counts.
            rested = rested || skipping.isResting();
        }
    };
    play (signal, false);
    play (silence, true);
    EXPECT_TRUE (rested);
    play (signal, false);
    play (silence, false);

    EXPECT_FALSE (full.isResting());
    EXPECT_TRUE (skipping.isResting());
    // The whole recording, both channels and all four plays, must match bit for bit.
    EXPECT_TRUE (sameBits (outFull, outSkipping));
}

// Most cases start on the full path and move trim and bias. The last four switch into or out of
// bypass or the light path partway through the first silence.
INSTANTIATE_TEST_SUITE_P (PathsQualitiesAndChannels, LaneRest,
                          ::testing::Values (RestCase { "liveStereo", 0, false, 512, fullPath, trimAndBias },
                                             RestCase { "designStereo", 1, false, 512, fullPath, trimAndBias },
                                             RestCase { "mixMono", 2, true, 256, fullPath, trimAndBias },
                                             RestCase { "masterStereoOddBlocks", 3, false, 480, fullPath, trimAndBias },
                                             RestCase { "masterMono", 3, true, 512, fullPath, trimAndBias },
                                             RestCase { "bypassedDesign", 1, false, 512, bypassed, trimAndBias },
                                             RestCase { "lightPathMasterMono", 3, true, 512, lightPath, trimAndBias },
                                             RestCase { "intoBypassMix", 2, false, 256, fullPath, bypassed },
                                             RestCase { "outOfBypassMaster", 3, false, 512, bypassed, bypassOff },
                                             RestCase { "intoLightPathDesign", 1, true, 512, fullPath, laneOff },
                                             RestCase { "outOfLightPathLive", 0, false, 480, lightPath, mixUp }),
                          [] (const ::testing::TestParamInfo<RestCase>& info)
                          { return std::string (info.param.name); });

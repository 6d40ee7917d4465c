// Where a host's automation point takes effect, through the built Tamberlune.clap: an event at a
// sample inside a long block must change the sound from that sample on (up to 15 samples early,
// never late), as it does when the host starts a block there.

#include "tests/clap/ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace tamberlune::claptest;

namespace
{
constexpr double rate = 48000.0;
constexpr int blocksBefore = 2;

struct Change
{
    const char* id;
    double before, after;
};

struct Case
{
    uint32_t blockSize;
    Change change;
    int offset; // inside the block that carries the event
};

/** Renders (blocksBefore + 2) blocks of a tone; `before` is set first. The event goes into the
    block after blocksBefore at `offset`; with hostSplits the host starts a block there instead. */
std::vector<float> render (const Case& c, bool withEvent, bool hostSplits)
{
    ClapTestHost host;
    EventList setup, ignored;
    setup.addValue (parameterIdFor (c.change.id), c.change.before);
    setup.addValue (parameterIdFor ("drive"), 6.0);
    host.flush (setup, ignored);
    EXPECT_TRUE (host.activate (rate, c.blockSize));

    const int block = static_cast<int> (c.blockSize);
    const int length = (blocksBefore + 2) * block;
    const int at = blocksBefore * block + c.offset;
    std::vector<float> left (static_cast<size_t> (length)), right (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
    {
        const double phase = 2.0 * M_PI * 440.0 * i / rate;
        left[static_cast<size_t> (i)] = static_cast<float> (0.3 * std::sin (phase));
        right[static_cast<size_t> (i)] = static_cast<float> (0.3 * std::sin (phase + 0.5));
    }

    host.runOnAudioThread (
        [&]
        {
            for (int start = 0; start < length;)
            {
                const bool carrying = start <= at && at < start + block;
                int end = std::min (start + block, length);
                EventList in;
                if (carrying && hostSplits && start < at)
                    end = at; // the host ends the block where the change falls
                else if (carrying && withEvent)
                    in.addValue (parameterIdFor (c.change.id), c.change.after, static_cast<uint32_t> (at - start));
                float* l = left.data() + start;
                float* r = right.data() + start;
                host.process ({ l, r }, { l, r }, static_cast<uint32_t> (end - start), &in);
                start = end;
            }
        });
    return left;
}

/** The first sample at which two renders differ, or their length. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-7f)
            return static_cast<int> (i);
    return static_cast<int> (a.size());
}

std::vector<Case> everyCase()
{
    const Change changes[] = { { "bypass", 0.0, 1.0 }, { "drive", 6.0, 18.0 }, { "mix", 1.0, 0.4 } };
    std::vector<Case> cases;
    for (const uint32_t blockSize : { 512u, 2048u })
        for (const auto& change : changes)
            for (const int offset : { 5, 301, static_cast<int> (blockSize) - 9 })
                cases.push_back ({ blockSize, change, offset });
    return cases;
}
} // namespace

TEST (ClapEventTiming, AChangeStartsOnItsOwnSampleInsideALongBlock)
{
    for (const auto& c : everyCase())
    {
        SCOPED_TRACE (std::string (c.change.id) + " at " + std::to_string (c.offset) + " of a block of "
                      + std::to_string (c.blockSize));
        const auto unchanged = render (c, false, false);
        const auto hostSplit = render (c, true, true);
        const auto timed = render (c, true, false);

        // Where the change starts when the host cuts the block at it, and where it starts from the event.
        const int expected = firstDifference (unchanged, hostSplit);
        const int actual = firstDifference (unchanged, timed);
        ASSERT_LT (expected, static_cast<int> (unchanged.size())) << "the change is not heard";
        EXPECT_GE (expected, blocksBefore * static_cast<int> (c.blockSize) + c.offset);
        EXPECT_LE (actual, expected) << "late";
        EXPECT_GT (actual, expected - 16) << "early";
    }
}

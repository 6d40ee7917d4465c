// A lane that takes over another's running state at a new quality (the start of a quality
// handover) sounds the same whatever it played before.
#include "tests/engine/lane/LaneTestSupport.h"

#include <gtest/gtest.h>

using namespace lanetest;
using tamberlune::LaneEngine;

namespace
{
struct TakeOverCase
{
    const char* name;
    int from, to;
    int heldBefore; // the quality the taking lane last played, without a reset since
};

Stereo play (LaneEngine& lane, int quality, const Stereo& in, int blockSize)
{
    auto p = plainParameters (quality);
    p.drive = 6.0f;
    lane.stereoPairMode = true;
    lane.setParameters (p);
    return runLane (lane, in, blockSize);
}
} // namespace

TEST (LaneContinueFrom, SoundsTheSameWhateverTheLaneHeldBefore)
{
    const TakeOverCase cases[] = {
        { "MasterToMixAfterMix", 3, 2, 2 },
        { "MixToMasterAfterMaster", 2, 3, 3 },
        { "MasterToMixAfterLive", 3, 2, 0 },
        { "DesignToLiveAfterLive", 1, 0, 0 },
    };
    constexpr int blockSize = 64;
    const auto earlier = noise (4096, 0.5f, 11);
    const auto later = noise (4096, 0.5f, 12);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneEngine source, used, fresh;
        for (auto* lane : { &source, &used, &fresh })
            prepareLane (*lane, plainParameters (c.from), testRate, blockSize);
        play (source, c.from, earlier, blockSize);
        play (used, c.heldBefore, noise (4096, 0.5f, 13), blockSize);

        used.continueFrom (source, c.to);
        fresh.continueFrom (source, c.to);
        const auto fromUsed = play (used, c.to, later, blockSize);
        const auto fromFresh = play (fresh, c.to, later, blockSize);
        EXPECT_EQ (maxAbsDifference (fromUsed.left, fromFresh.left), 0.0f);
        EXPECT_EQ (maxAbsDifference (fromUsed.right, fromFresh.right), 0.0f);
    }
}

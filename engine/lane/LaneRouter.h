#pragma once

#include "LaneEngine.h"
#include "ParameterCache.h"
#include "ShaperBank.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tamberlune
{
/** Runs a host block through the two lanes: split into sub-blocks, one parameter
    snapshot per sub-block, and the channel routing that "link" and "stereoMode"
    choose. Linked stereo runs lane 1 on the pair; unlinked stereo gives each
    channel its own lane; mid/side codes the pair into mid (lane 1) and side
    (lane 2) and decodes the result; a mono block runs lane 1 alone. When both
    lanes run, their shaped bands share one shaper chain.

    Switching "link" while audio plays hands over without a gap: whatever played
    before keeps playing for lane 1's latency plus 64 samples while the lane taking
    over fills from the same input, and the last 64 samples fade linearly from one
    to the other. In plain stereo only the right channel changes hands (lane 2 and
    lane 1's second channel); to and from mid/side a spare lane fills as the new
    lane 1 and then takes its place, analysers and all.

    Sub-blocks are at most 2048 samples, whatever the host prepares for, so a
    host that announces huge blocks still gets sound.

    Audio thread: process. Host threads, while no block runs: prepare, reset,
    release, setAnalysisSinks. */
class LaneRouter
{
public:
    static constexpr int maxSubBlockSize = 2048;
    static constexpr std::uint32_t secondLaneSeedMask = 0x9E3779B9u;

    /** Prepares both lanes for min(maxBlockSize, 2048) samples. */
    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    void release() noexcept { prepared = false; }
    bool isPrepared() const noexcept { return prepared; }

    /** Processes channels 0 and 1 of the block in place; further channels are not touched.
        Unprepared, it clears the first two channels. hostBypassed runs both lanes as if
        "bypass" were on, so they fade into and out of the host's bypass and keep their
        delays running through it. */
    void process (float* const* channels, int numChannels, int numSamples, const ParameterCache& cache,
                  std::uint32_t seed, bool hostBypassed = false) noexcept;

    /** Hands both lanes their records now, so that latency and tail reflect the
        current parameters before the first block. */
    void takeParameters (const ParameterCache& cache, std::uint32_t seed) noexcept;

    /** Lane 1's record from the cache. */
    static LaneParameters makeLaneParameters (const ParameterCache& cache, std::uint32_t seed) noexcept;
    /** Lane 2's record: lane 1's with the lane-2 parameters and a derived seed. */
    static LaneParameters makeSecondLaneParameters (const ParameterCache& cache, const LaneParameters& first) noexcept;

    /** Lane 1's latency for the quality it applied last. */
    int getLatencySamples() const noexcept { return laneA->getLatencySamples(); }
    int getTailSamples() const noexcept { return laneA->getTailSamples(); }
    /** Every lane that ran the last block is at rest: silence in gives zeros out without work. */
    bool isResting() const noexcept
    {
        return laneA->isResting() && (! laneBRanLastBlock || laneB->isResting())
               && (handover == Handover::none || spareLane->isResting());
    }
    int getSubBlockSize() const noexcept { return maxBlockSize; }
    double getSampleRate() const noexcept { return sampleRate; }

    void setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                           SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept;

private:
    enum class Handover
    {
        none,
        toLinked,    // lane 2 keeps the right channel while lane 1's second channel fills
        toUnlinked,  // lane 1 keeps the right channel while lane 2 fills
        fromMidSide, // the coded lanes keep playing while the spare fills linked
        toMidSide    // lane 1 keeps playing linked while the spare and lane 2 fill coded
    };
    enum class Routing
    {
        none,
        linked,
        unlinked,
        midSide,
        mono
    };
    struct Sinks
    {
        SpectrumAnalyser* spectrum = nullptr;
        XYLoopCapture* xyLoop = nullptr;
        THDAnalyser* thd = nullptr;
    };

    void processLinked (float* left, float* right, int n, const LaneParameters& first,
                        const ParameterCache& cache) noexcept;
    void processDual (float* left, float* right, int n, const LaneParameters& first, const ParameterCache& cache,
                      bool midSide) noexcept;
    void processMono (float* mono, int n, const LaneParameters& first) noexcept;
    void runLinked (LaneEngine& lane, const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                    const LaneParameters& first) noexcept;
    /** `first` on the left (or mid) channel and lane 2 on the right (or side), sharing one shaper chain. */
    void runDual (LaneEngine& first, const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                  const LaneParameters& firstParameters, const ParameterCache& cache, bool midSide) noexcept;
    void runSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out, int n) noexcept;
    bool beginSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out, int n) noexcept;

    void startHandover (Handover kind) noexcept;
    /** Turns the running handover round into `kind`, which hands back to what played before, from
        the same point of the fade; ends it when the fade had not begun or `kind` is none. */
    void reverseHandover (Handover kind) noexcept;
    /** out = `from` until the last 64 samples of the handover, then a linear fade to `to`, at the
        handover's current position. out may be either input. */
    void fade (const float* from, const float* to, float* out, int n) const noexcept;
    /** Moves the handover on by n samples; true when that ended it. */
    bool advanceHandover (int n) noexcept;
    /** The spare lane becomes lane 1, taking lane 1's analysers; the old lane 1 becomes the spare. */
    void promoteSpareLane() noexcept;

    std::array<LaneEngine, 3> lanes;
    LaneEngine* laneA = &lanes[0];
    LaneEngine* laneB = &lanes[1];
    LaneEngine* spareLane = &lanes[2]; // fills as the new lane 1 while a mid/side switch hands over
    Sinks firstSinks, secondSinks;
    ShaperBank sharedShapers; // both lanes' bands in one chain
    std::vector<float> silence, laneAInput, laneBInput, laneAOutput, laneBOutput, handoverLeft, handoverRight;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    bool prepared = false;
    bool laneBRanLastBlock = false;
    bool laneARanSingleLastBlock = false; // lane 1's second channel has not been fed since
    Handover handover = Handover::none;
    Routing lastRouting = Routing::none;
    int handoverPosition = 0, handoverLength = 0;
};
} // namespace tamberlune

#pragma once

#include "engine/dsp/GlidingDelay.h"
#include "engine/lane/LaneEngine.h"
#include "engine/lane/TimedParameterChanges.h"
#include "engine/parameters/ParameterCache.h"
#include "engine/dsp/ShaperBank.h"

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

    A change of routing ("link", "stereoMode", a mono block) or of "quality" while
    audio plays never jumps: the lanes that played go on playing while a second set
    of lanes takes up the new routing or quality on the same input, and once that
    set is filled the output fades linearly from the one to the other over
    handoverFadeLength samples. The two sets are heard in line: each plays through a
    delay of its own (GlidingDelay) that makes up the difference between their
    latencies, so the fade neither dips nor bends the pitch. A set that waits for a
    longer latency first lets its delay glide out to it at latencyGlideSpeed; after a
    fade to a shorter latency, the new set's delay glides back to none. A glide moves
    every frequency by less than 6 cents, and only one set plays while it runs.
    For a quality change the new set starts as a copy of the running lanes at the
    new oversampling, so it is filled after its latency and its delay, and fades in
    over qualityFadeLength; for a new routing it starts from silence and plays
    settleLength samples before the fade. While a new routing is on its way the
    playing set keeps the settings it had, and the new set takes up the new ones.
    The set that does not play is reset in the first block after it stopped
    playing, not when a switch needs it. The incoming set starts with the sub-block after
    the one that asks for the change: that one plays the running set alone while what the
    incoming set touches is fetched into the cache and, for a quality change, the running
    lanes are copied as they stand after it. So no block costs more than the two sets a
    handover plays, however short the blocks. A change back to what played before turns
    the fade round from where it got to; another change waits for the running one
    (before the fade has begun, the set that fills simply starts again with it). A
    mono block runs every set that plays on the one channel with the second one
    silent, so only the mono routing itself takes over.

    Sub-blocks are at most 2048 samples, whatever the host prepares for, so a
    host that announces huge blocks still gets sound.

    Audio thread: process. Host threads, while no block runs: prepare, reset,
    release, setAnalysisSinks, takeParameters. */
class LaneRouter
{
public:
    static constexpr int maxSubBlockSize = 2048;
    static constexpr std::uint32_t secondLaneSeedMask = 0x9E3779B9u;
    /** Length of the fade from one set of lanes to the other (256 samples at 48 kHz). Long enough
        that fading between the two latencies of a quality change stays within the signal's own
        slope. */
    static constexpr double handoverFadeSeconds = 256.0 / 48000.0;
    static constexpr int handoverFadeLengthAt (double rate) noexcept
    {
        return rate > 0.0 ? static_cast<int> (handoverFadeSeconds * rate + 0.5) : 1;
    }
    /** Length of the fade of a quality change (1536 samples at 48 kHz): the two sets play in line,
        so the fade cannot dip, and over this length the new oversampling's shaper takes up its own
        course of the loop without turning the tone's phase. With the new set's fill, both sets play
        for less than 35 ms. */
    static constexpr double qualityFadeSeconds = 1536.0 / 48000.0;
    static constexpr int qualityFadeLengthAt (double rate) noexcept
    {
        return rate > 0.0 ? static_cast<int> (qualityFadeSeconds * rate + 0.5) : 1;
    }
    /** How long lanes that start from silence play before the fade into them (2048 samples at
        48 kHz): with the fade, both sets play for less than 50 ms at any rate. */
    static constexpr double settleSeconds = 2048.0 / 48000.0;
    static constexpr int settleLengthAt (double rate) noexcept
    {
        return rate > 0.0 ? static_cast<int> (settleSeconds * rate + 0.5) : 1;
    }

    /** How fast the delay that lines the sets up glides, in samples per sample: 53 samples (the
        largest latency step) take about 17700 samples, 0.37 s at 48 kHz, and every frequency moves
        by 5.2 cents while it glides. */
    static constexpr float latencyGlideSpeed = 0.003f;

    /** Prepares the lanes for min(maxBlockSize, 2048) samples. */
    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    void release() noexcept { prepared = false; }
    bool isPrepared() const noexcept { return prepared; }

    /** Processes channels 0 and 1 of the block in place; further channels are not touched.
        Unprepared, it clears the first two channels. hostBypassed runs both lanes as if
        "bypass" were on, so they fade into and out of the host's bypass and keep their
        delays running through it. With changes, the block is cut where the host's changes fall
        (see TimedParameterChanges) and each takes effect on its own sample; the cache is read
        after the changes due at each sub-block's start are applied. */
    void process (float* const* channels, int numChannels, int numSamples, const ParameterCache& cache,
                  std::uint32_t seed, bool hostBypassed = false, TimedParameterChanges* changes = nullptr) noexcept;

    /** Hands both lanes their records now, so that latency and tail reflect the
        current parameters before the first block. */
    void takeParameters (const ParameterCache& cache, std::uint32_t seed) noexcept;

    /** Both lanes' records from the cache, in one pass over the parameter table: lane 2's is
        lane 1's with the lane-2 parameters and a derived seed. */
    static void makeLaneRecords (const ParameterCache& cache, std::uint32_t seed, LaneParameters& first,
                                 LaneParameters& second) noexcept;
    /** Lane 1's record from the cache. */
    static LaneParameters makeLaneParameters (const ParameterCache& cache, std::uint32_t seed) noexcept;
    /** Lane 2's record: lane 1's with the lane-2 parameters and a derived seed. */
    static LaneParameters makeSecondLaneParameters (const ParameterCache& cache, const LaneParameters& first) noexcept;

    /** The latency of the quality lane 1 applied last (during a quality handover, the new one). */
    int getLatencySamples() const noexcept
    {
        if (handingOver)
            return LaneEngine::latencyForQuality (incoming.quality);
        return waitingForDelay ? LaneEngine::latencyForQuality (waitingQuality) : current.lanes[0]->getLatencySamples();
    }
    int getTailSamples() const noexcept { return current.lanes[0]->getTailSamples(); }
    /** Every lane that ran the last block is at rest: silence in gives zeros out without work. */
    bool isResting() const noexcept
    {
        return ! handingOver && ! waitingForDelay && current.delay->passesThrough() && current.lanes[0]->isResting()
               && (! usesSecondLane (current) || current.lanes[1]->isResting());
    }
    int getSubBlockSize() const noexcept { return maxBlockSize; }
    double getSampleRate() const noexcept { return sampleRate; }

    void setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                           SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept;

private:
    enum class Routing
    {
        none,
        linked,
        unlinked,
        midSide,
        mono
    };
    /** Lanes playing one routing at one quality: lane 1, and lane 2 where the routing has one. */
    struct LaneSet
    {
        Routing routing = Routing::none;
        int quality = 1;
        std::array<LaneEngine*, 2> lanes {};
        GlidingDelay* delay = nullptr; // lines the set's output up with the other set's

        bool plays (Routing r, int q) const noexcept { return routing == r && quality == q; }
    };
    struct Sinks
    {
        SpectrumAnalyser* spectrum = nullptr;
        XYLoopCapture* xyLoop = nullptr;
        THDAnalyser* thd = nullptr;
    };

    static bool usesSecondLane (const LaneSet& set) noexcept
    {
        return set.routing == Routing::unlinked || set.routing == Routing::midSide;
    }

    /** Starts, restarts, turns round or leaves the handover for what this sub-block asks for;
        true when it (re)starts one, whose incoming set then starts with the next sub-block. */
    bool steer (Routing routing, int quality) noexcept;
    /** How much longer the set that would play `quality` is than the playing set as heard (its
        latency and its delay); the playing set must be delayed by at least this before the handover. */
    float latencyShortfall (int quality) const noexcept;
    /** Back to the set that played before the running fade, from where the fade got to. */
    void turnRound() noexcept;
    /** A second set of lanes is to take over `routing` at `quality`, from the next block on. */
    void beginHandover (Routing routing, int quality) noexcept;
    /** After the block that asked for the handover: resets the incoming set or, for a quality
        change, makes it continue the playing one. */
    void readyIncoming() noexcept;
    /** The incoming set plays on alone; lane 1's and lane 2's analysers move to it. */
    void finishHandover() noexcept;
    /** Brings what the incoming set's first block of n samples touches into the cache while the
        playing set runs: lanes that lay idle have left the nearer caches. */
    void prefetchIncoming (int n) const noexcept;
    /** Resets the set that does not play for its next start, if it played since it was last reset:
        after a block with one set playing, and before a new routing starts on it. */
    void prepareIdleSet() noexcept;
    void attachSinks() noexcept;

    /** secondSplitsAsFirst: lane 2 splits at lane 1's frequencies (while the set hands over to the
        linked pair, whose second channel glides there from lane 2's split). */
    void runSet (const LaneSet& set, const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                 const LaneParameters& first, const LaneParameters& second, bool secondSplitsAsFirst = false) noexcept;
    void runLinked (LaneEngine& lane, const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n,
                    const LaneParameters& first) noexcept;
    /** `first` on the left (or mid) channel and `second` on the right (or side), sharing one shaper chain. */
    void runDual (LaneEngine& first, LaneEngine& second, const float* inLeft, const float* inRight, float* outLeft,
                  float* outRight, int n, const LaneParameters& firstParameters,
                  const LaneParameters& secondLaneParameters, bool midSide, bool secondSplitsAsFirst) noexcept;
    void runSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out, int n) noexcept;
    bool beginSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out, int n) noexcept;

    /** out = `from` while the incoming set fills, then a linear fade to `to`, at the handover's
        current position. out may be either input. */
    void fade (const float* from, const float* to, float* out, int n) const noexcept;

    // Two sets of two lanes: the one playing and the one taking over.
    std::array<LaneEngine, 4> lanes;
    std::array<GlidingDelay, 2> setDelays;
    LaneSet current { Routing::none, 1, { &lanes[0], &lanes[1] }, &setDelays[0] };
    LaneSet incoming { Routing::none, 1, { &lanes[2], &lanes[3] }, &setDelays[1] };
    Sinks firstSinks, secondSinks;
    LaneParameters heldFirst, heldSecond; // the records the playing set keeps while a new routing is on its way
    ShaperBank sharedShapers;             // both lanes' bands in one chain
    std::vector<float> silence, laneAInput, laneBInput, laneAOutput, laneBOutput, handoverLeft, handoverRight,
        absentRight, unusedRight;
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    bool prepared = false;
    bool handingOver = false;
    // A change to a longer latency waits while the playing set's delay glides out to it.
    bool waitingForDelay = false;
    int waitingQuality = 1;
    // The set that does not play has been reset for its next start since it last played, so
    // that a handover's first block pays for no reset.
    bool idleSetReady = false;
    int handoverPosition = 0, fillLength = 0, settleLength = 2048, handoverFadeLength = 256;
    int qualityFadeLength = 1536, fadeLength = 256; // the running handover's fade
};
} // namespace tamberlune

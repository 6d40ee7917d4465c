#include "engine/lane/LaneRouter.h"

#include "engine/dsp/OutputGuard.h"
#include "engine/dsp/Prefetch.h"
#include "engine/parameters/ParameterChoices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <type_traits>

namespace tamberlune
{
void LaneRouter::prepare (double newSampleRate, int newMaxBlockSize)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::clamp (newMaxBlockSize, 1, maxSubBlockSize);
    settleLength = std::max (1, settleLengthAt (sampleRate));
    handoverFadeLength = std::max (1, handoverFadeLengthAt (sampleRate));
    qualityFadeLength = std::max (1, qualityFadeLengthAt (sampleRate));
    fadeLength = handoverFadeLength;
    for (auto* buffer : { &silence, &laneAInput, &laneBInput, &laneAOutput, &laneBOutput, &handoverLeft, &handoverRight,
                          &absentRight, &unusedRight })
        buffer->assign (static_cast<size_t> (maxBlockSize), 0.0f);

    for (auto& lane : lanes)
        lane.prepare (static_cast<float> (sampleRate), maxBlockSize);
    for (auto& delay : setDelays)
        delay.setSpeed (latencyGlideSpeed);
    prepared = true;
    reset();
}

void LaneRouter::reset()
{
    if (! prepared)
        return;
    for (auto& lane : lanes)
        lane.reset();
    handingOver = false;
    waitingForDelay = false;
    for (auto& delay : setDelays)
        delay.reset();
    // Lanes 1 and 2 start again as the first set, with the records the playing set had.
    const auto first = current.lanes[0]->getParameters();
    const auto second = current.lanes[1]->getParameters();
    lanes[0].setParameters (first);
    lanes[1].setParameters (second);
    const int quality = first.quality;
    current = { Routing::none, quality, { &lanes[0], &lanes[1] }, &setDelays[0] };
    incoming = { Routing::none, quality, { &lanes[2], &lanes[3] }, &setDelays[1] };
    for (auto* lane : incoming.lanes)
        lane->resetUnheard();
    idleSetReady = true;
    attachSinks();
}

void LaneRouter::setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                                   SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept
{
    firstSinks = { spectrumA, xyLoopA, thdA };
    secondSinks = { spectrumB, xyLoopB, thdB };
    attachSinks();
}

void LaneRouter::attachSinks() noexcept
{
    for (auto& lane : lanes)
        if (&lane != current.lanes[0] && &lane != current.lanes[1])
            lane.setAnalysisSinks (nullptr, nullptr, nullptr);
    current.lanes[0]->setAnalysisSinks (firstSinks.spectrum, firstSinks.xyLoop, firstSinks.thd);
    current.lanes[1]->setAnalysisSinks (secondSinks.spectrum, secondSinks.xyLoop, secondSinks.thd);
}

void LaneRouter::takeParameters (const ParameterCache& cache, std::uint32_t seed) noexcept
{
    LaneParameters first, second;
    makeLaneRecords (cache, seed, first, second);
    current.lanes[0]->setParameters (first);
    current.lanes[1]->setParameters (second);
}

namespace
{
// Where a record takes a value of each kind: the switches, the choice and the floats of its
// slot column. Each call below has a constant slot, so each folds to one store.
bool& flagIn (LaneParameters& p, LaneSlot slot) noexcept
{
    const auto m = slot.member;
    return m == LaneMember::bypass       ? p.bypass
           : m == LaneMember::dcBlock    ? p.dcBlock
           : m == LaneMember::laneBypass ? p.laneBypass
                                         : p.enabled;
}

float& floatIn (LaneParameters& p, LaneSlot slot) noexcept
{
    switch (slot.member)
    {
        case LaneMember::mix: return p.mix;
        case LaneMember::inputGain: return p.inputGain;
        case LaneMember::outputTrim: return p.outputTrim;
        case LaneMember::lowMidHz: return p.lowMidHz;
        case LaneMember::midHighHz: return p.midHighHz;
        case LaneMember::bandMixLo: return p.bandMixLo;
        case LaneMember::bandMixMid: return p.bandMixMid;
        case LaneMember::bandMixHi: return p.bandMixHi;
        case LaneMember::shaperAmount: return p.amount (slot.band, slot.amount);
        case LaneMember::none:
        case LaneMember::enabled:
        case LaneMember::bypass:
        case LaneMember::dcBlock:
        case LaneMember::quality:
        case LaneMember::laneBypass: break; // no float (the table's slots are checked below)
    }
    return p.mix;
}

void put (LaneParameters& p, LaneSlot slot, bool value) noexcept
{
    flagIn (p, slot) = value;
}

void put (LaneParameters& p, LaneSlot, int value) noexcept
{
    p.quality = value; // the one choice a record takes
}

void put (LaneParameters& p, LaneSlot slot, float value) noexcept
{
    floatIn (p, slot) = value;
}

/** Which kind of value a slot takes: the rows of the table must give it that kind. */
template <typename T>
constexpr bool takes (LaneSlot slot) noexcept
{
    switch (slot.member)
    {
        case LaneMember::none: return true;
        case LaneMember::enabled:
        case LaneMember::bypass:
        case LaneMember::dcBlock:
        case LaneMember::laneBypass: return std::is_same_v<T, bool>;
        case LaneMember::quality: return std::is_same_v<T, int>;
        case LaneMember::mix:
        case LaneMember::inputGain:
        case LaneMember::outputTrim:
        case LaneMember::lowMidHz:
        case LaneMember::midHighHz:
        case LaneMember::bandMixLo:
        case LaneMember::bandMixMid:
        case LaneMember::bandMixHi:
        case LaneMember::shaperAmount: return std::is_same_v<T, float>;
    }
    return false;
}

#define TAMBERLUNE_CHECK_SLOT(field, type, name, range, initial, texts, lane, slot, ...)                               \
    static_assert (takes<type> (TAMBERLUNE_LANE_SLOT (slot)), "another kind of value than its slot takes: " #field);
TAMBERLUNE_PARAMETERS (TAMBERLUNE_CHECK_SLOT)
#undef TAMBERLUNE_CHECK_SLOT

/** One row's value into the records that take it: a row of both lanes into both, a lane's own
    row into its lane's record. Without a first record, only lane 2's own rows are taken. */
template <LaneRole role, typename T>
void take (LaneParameters* first, LaneParameters* second, LaneSlot slot, T value) noexcept
{
    if constexpr (role == LaneRole::both || role == LaneRole::lane1)
        if (first != nullptr)
            put (*first, slot, value);
    if constexpr (role == LaneRole::both)
        if (first != nullptr && second != nullptr)
            put (*second, slot, value);
    if constexpr (role == LaneRole::lane2)
        if (second != nullptr)
            put (*second, slot, value);
}

// One pass over the table fills both records.
void fillRecords (const ParameterCache& cache, LaneParameters* first, LaneParameters* second) noexcept
{
#define TAMBERLUNE_TAKE_ROW(field, type, name, range, initial, texts, lane, slot, ...)                                 \
    take<LaneRole::lane> (first, second, TAMBERLUNE_LANE_SLOT (slot), cache.field.get());
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_TAKE_ROW)
#undef TAMBERLUNE_TAKE_ROW
}
} // namespace

void LaneRouter::makeLaneRecords (const ParameterCache& cache, std::uint32_t seed, LaneParameters& first,
                                  LaneParameters& second) noexcept
{
    fillRecords (cache, &first, &second);
    first.seed = seed;
    second.seed = seed ^ secondLaneSeedMask;
}

LaneParameters LaneRouter::makeLaneParameters (const ParameterCache& c, std::uint32_t seed) noexcept
{
    LaneParameters p;
    p.seed = seed;
    fillRecords (c, &p, nullptr);
    return p;
}

LaneParameters LaneRouter::makeSecondLaneParameters (const ParameterCache& c, const LaneParameters& first) noexcept
{
    auto p = first;
    p.seed = first.seed ^ secondLaneSeedMask;
    fillRecords (c, nullptr, &p);
    return p;
}

void LaneRouter::process (float* const* channels, int numChannels, int numSamples, const ParameterCache& cache,
                          std::uint32_t seed, bool hostBypassed, TimedParameterChanges* changes) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    if (! prepared)
    {
        for (int c = 0; c < std::min (numChannels, 2); ++c)
            std::fill (channels[c], channels[c] + numSamples, 0.0f);
        return;
    }

    for (int start = 0, m = 0; start < numSamples; start += m)
    {
        m = std::min (numSamples - start, maxBlockSize);
        if (changes != nullptr)
        {
            // The changes due before the next minimumSpacing samples take effect now; the sub-block
            // ends where the next one falls.
            const int next = changes->applyChangesBefore (start + TimedParameterChanges::minimumSpacing);
            if (next < start + m)
                m = std::max (next, start + TimedParameterChanges::minimumSpacing) - start;
        }
        LaneParameters first, second;
        makeLaneRecords (cache, seed, first, second);
        first.bypass = first.bypass || hostBypassed;
        second.bypass = first.bypass;
        // The lane plays any other quality as Design.
        const int quality = limits::quality.choice (first.quality);

        float* left = channels[0] + start;
        const bool mono = numChannels == 1;
        // A mono block plays through stereo lanes with a silent second channel, which keeps the
        // first one's course in every routing.
        const float* inRight = mono ? absentRight.data() : channels[1] + start;
        float* outRight = mono ? unusedRight.data() : channels[1] + start;
        const Routing routing =
            mono ? Routing::mono
                 : (cache.link ? Routing::linked
                               : (stereoModeAt (cache.stereoMode) == StereoMode::midSide ? Routing::midSide
                                                                                         : Routing::unlinked));

        const bool asked = steer (routing, quality);
        // While a new routing is on its way, the playing set keeps the settings from before it was
        // asked for (with the bypass switches as they are) and the new set takes up the new ones:
        // the fade joins the sound before the change to the sound after it, with nothing between.
        auto playingFirst = first, playingSecond = second;
        if (routing != current.routing || (handingOver && incoming.routing != current.routing))
        {
            playingFirst = heldFirst;
            playingSecond = heldSecond;
            playingFirst.bypass = playingSecond.bypass = first.bypass;
            playingFirst.laneBypass = first.laneBypass;
            playingSecond.laneBypass = second.laneBypass;
        }
        else
        {
            heldFirst = first;
            heldSecond = second;
        }
        if (! handingOver)
        {
            runSet (current, left, inRight, left, outRight, m, playingFirst, playingSecond);
            prepareIdleSet();
            continue;
        }
        if (asked)
        {
            // The block that asks for the change: the playing set plays it alone while the
            // incoming set's memory comes into the cache, and the incoming set is made ready to
            // start with the next block.
            prefetchIncoming (m);
            runSet (current, left, inRight, left, outRight, m, playingFirst, playingSecond);
            readyIncoming();
            continue;
        }

        // Lanes that hand over to the linked pair move lane 2's split as the pair's second channel does.
        runSet (current, left, inRight, handoverLeft.data(), handoverRight.data(), m, playingFirst, playingSecond,
                incoming.routing == Routing::linked);
        runSet (incoming, left, inRight, left, outRight, m, first, second);
        fade (handoverLeft.data(), left, left, m);
        fade (handoverRight.data(), outRight, outRight, m);
        handoverPosition += m;
        if (handoverPosition >= fillLength + fadeLength)
            finishHandover();
    }

    // Whatever the path, no subnormal number leaves: a bypass would hand on the input's own.
    for (int c = 0; c < std::min (numChannels, 2); ++c)
        OutputGuard::flushSubnormals (channels[c], numSamples);
}

bool LaneRouter::steer (Routing routing, int quality) noexcept
{
    if (current.routing == Routing::none)
    {
        // The first block after prepare or reset: the lanes start with what it asks for.
        current.routing = routing;
        current.quality = quality;
        return false;
    }
    if (handingOver)
    {
        if (incoming.plays (routing, quality))
            return false;
        const bool fading = handoverPosition > fillLength;
        if (fading)
        {
            if (current.plays (routing, quality))
                turnRound();
            return false; // any other change waits until the running fade has ended
        }
        handingOver = false; // nothing of the incoming set was heard yet: start again from here
    }

    if (current.plays (routing, quality))
    {
        waitingForDelay = false;
        current.delay->setTarget (0.0f); // no other set to line up with
        return false;
    }
    const float shortfall = latencyShortfall (quality);
    if (shortfall > 0.0f)
    {
        // The set to come is heard later than this one: this one's delay glides out to it first.
        waitingForDelay = true;
        waitingQuality = quality;
        current.delay->setTarget (current.delay->getCurrent() + shortfall);
        return false;
    }
    waitingForDelay = false;
    beginHandover (routing, quality);
    return true;
}

float LaneRouter::latencyShortfall (int quality) const noexcept
{
    return static_cast<float> (LaneEngine::latencyForQuality (quality)
                               - LaneEngine::latencyForQuality (current.quality))
           - current.delay->getCurrent();
}

void LaneRouter::turnRound() noexcept
{
    // Back to what played before, which never stopped: the fade turns round from the same point.
    const int faded = handoverPosition - fillLength;
    std::swap (current, incoming);
    handoverPosition = fillLength + std::max (fadeLength - faded - 1, 0);
    attachSinks();
}

void LaneRouter::beginHandover (Routing routing, int quality) noexcept
{
    handingOver = true;
    handoverPosition = 0;
    incoming.routing = routing;
    incoming.quality = quality;
    // Both sets are heard in line while both play: the new one's delay makes up what its latency
    // lacks of the playing one's as heard, and the playing one's delay holds still.
    current.delay->setTarget (current.delay->getCurrent());
    const float heard =
        static_cast<float> (LaneEngine::latencyForQuality (current.quality)) + current.delay->getCurrent();
    const float lacking = std::max (heard - static_cast<float> (LaneEngine::latencyForQuality (quality)), 0.0f);
    incoming.delay->jumpTo (lacking);
    // A quality change's new lanes are filled once their latency and their delay have passed (and
    // the delay's interpolation has whole samples to read); lanes that start from silence play
    // settleLength samples first.
    fadeLength = routing == current.routing ? qualityFadeLength : handoverFadeLength;
    fillLength = routing == current.routing
                     ? LaneEngine::latencyForQuality (quality) + static_cast<int> (std::ceil (lacking)) + 3
                     : std::max (settleLength, static_cast<int> (std::ceil (lacking)) + 3);
}

void LaneRouter::readyIncoming() noexcept
{
    if (incoming.routing == current.routing)
    {
        // Only the quality changes: the new lanes continue the running ones, as they stand after
        // the block just played, at the new oversampling.
        const int numLanes = usesSecondLane (current) ? 2 : 1;
        for (int i = 0; i < numLanes; ++i)
            incoming.lanes[static_cast<size_t> (i)]->continueFrom (*current.lanes[static_cast<size_t> (i)],
                                                                   incoming.quality);
    }
    else
    {
        prepareIdleSet(); // a new routing starts from silence
        if (current.routing == Routing::unlinked && incoming.routing == Routing::linked)
        {
            // The linked pair's channels take over the two lanes' band splits where they stand, so
            // that lane 2's channel glides on from its own split to lane 1's as a crossover move
            // does, rather than fading between two phases.
            for (int c = 0; c < 2; ++c)
                incoming.lanes[0]->continueSplitFrom (c, *current.lanes[static_cast<size_t> (c)], 0);
        }
    }
    idleSetReady = false;
}

void LaneRouter::prefetchIncoming (int n) const noexcept
{
    // A linked set runs lane 1 on the pair with its own shaper chain; the others give each lane one
    // channel, the two lanes of unlinked stereo and mid/side sharing one chain.
    const bool dual = usesSecondLane (incoming);
    incoming.lanes[0]->prefetch (n, incoming.quality, incoming.routing == Routing::linked ? 2 : 1, ! dual);
    if (dual)
    {
        incoming.lanes[1]->prefetch (n, incoming.quality, 1, false);
        prefetchObject (sharedShapers);
        for (const auto* buffer : { &laneAInput, &laneBInput, &laneAOutput, &laneBOutput })
            prefetchValues (buffer->data(), n);
    }
    prefetchValues (handoverLeft.data(), n);
    prefetchValues (handoverRight.data(), n);
}

void LaneRouter::prepareIdleSet() noexcept
{
    if (idleSetReady)
        return;
    for (auto* lane : incoming.lanes)
        lane->resetUnheard();
    incoming.delay->reset();
    idleSetReady = true;
}

void LaneRouter::finishHandover() noexcept
{
    handingOver = false;
    std::swap (current, incoming);
    current.delay->setTarget (0.0f); // nothing to line up with any more: back to the set's own latency
    attachSinks();
}

void LaneRouter::runSet (const LaneSet& set, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                         int n, const LaneParameters& first, const LaneParameters& second,
                         bool secondSplitsAsFirst) noexcept
{
    auto p = first;
    p.quality = set.quality;
    auto q = second;
    q.quality = set.quality;
    switch (set.routing)
    {
        case Routing::linked: runLinked (*set.lanes[0], inLeft, inRight, outLeft, outRight, n, p); break;
        case Routing::unlinked:
        case Routing::midSide:
            runDual (*set.lanes[0], *set.lanes[1], inLeft, inRight, outLeft, outRight, n, p, q,
                     set.routing == Routing::midSide, secondSplitsAsFirst);
            break;
        case Routing::mono:
        case Routing::none:
            runSingleChannel (*set.lanes[0], p, inLeft, outLeft, n);
            std::copy (outLeft, outLeft + n, outRight);
            break;
    }
    set.delay->process (outLeft, outRight, n);
}

void LaneRouter::runLinked (LaneEngine& lane, const float* inLeft, const float* inRight, float* outLeft,
                            float* outRight, int n, const LaneParameters& first) noexcept
{
    lane.stereoPairMode = true;
    lane.singleChannelMode = false;
    lane.setParameters (first);
    lane.process (inLeft, inRight, outLeft, outRight, n);
}

void LaneRouter::fade (const float* from, const float* to, float* out, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const int faded = handoverPosition + i - fillLength;
        if (faded < 0)
            out[i] = from[i];
        else if (faded >= fadeLength)
            out[i] = to[i];
        else
        {
            const float g = static_cast<float> (faded + 1) / static_cast<float> (fadeLength + 1);
            out[i] = from[i] + g * (to[i] - from[i]);
        }
    }
}

void LaneRouter::runSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out,
                                   int n) noexcept
{
    std::fill (silence.begin(), silence.begin() + n, 0.0f);
    lane.stereoPairMode = false;
    lane.singleChannelMode = true;
    lane.setParameters (p);
    lane.process (in, silence.data(), out, silence.data(), n);
}

bool LaneRouter::beginSingleChannel (LaneEngine& lane, const LaneParameters& p, const float* in, float* out,
                                     int n) noexcept
{
    // Both lanes write zeros to the second output, so they can share the silent buffer.
    std::fill (silence.begin(), silence.begin() + n, 0.0f);
    lane.stereoPairMode = false;
    lane.singleChannelMode = true;
    lane.setParameters (p);
    return lane.beginBlock (in, silence.data(), out, silence.data(), n, sharedShapers);
}

void LaneRouter::runDual (LaneEngine& first, LaneEngine& second, const float* inLeft, const float* inRight,
                          float* outLeft, float* outRight, int n, const LaneParameters& firstParameters,
                          const LaneParameters& secondLaneParameters, bool midSide, bool secondSplitsAsFirst) noexcept
{
    float* a = laneAInput.data();
    float* b = laneBInput.data();
    for (int i = 0; i < n; ++i)
    {
        a[i] = midSide ? (inLeft[i] + inRight[i]) * 0.5f : inLeft[i];
        b[i] = midSide ? (inLeft[i] - inRight[i]) * 0.5f : inRight[i];
    }

    auto secondParameters = secondLaneParameters;
    if (secondSplitsAsFirst)
    {
        secondParameters.lowMidHz = firstParameters.lowMidHz;
        secondParameters.midHighHz = firstParameters.midHighHz;
    }

    sharedShapers.clear();
    const bool firstShapes = beginSingleChannel (first, firstParameters, a, laneAOutput.data(), n);
    const bool secondShapes = beginSingleChannel (second, secondParameters, b, laneBOutput.data(), n);
    sharedShapers.process (n);
    if (firstShapes)
        first.finishBlock();
    if (secondShapes)
        second.finishBlock();

    const float* outA = laneAOutput.data();
    const float* outB = laneBOutput.data();
    for (int i = 0; i < n; ++i)
    {
        outLeft[i] = midSide ? outA[i] + outB[i] : outA[i];
        outRight[i] = midSide ? outA[i] - outB[i] : outB[i];
    }
}
} // namespace tamberlune

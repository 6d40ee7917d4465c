#include "LaneRouter.h"

#include "OutputGuard.h"

#include <algorithm>
#include <initializer_list>

namespace tamberlune
{
void LaneRouter::prepare (double newSampleRate, int newMaxBlockSize)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::clamp (newMaxBlockSize, 1, maxSubBlockSize);
    for (auto* buffer :
         { &silence, &laneAInput, &laneBInput, &laneAOutput, &laneBOutput, &handoverLeft, &handoverRight })
        buffer->assign (static_cast<size_t> (maxBlockSize), 0.0f);

    for (auto& lane : lanes)
        lane.prepare (static_cast<float> (sampleRate), maxBlockSize);
    laneBRanLastBlock = false;
    laneARanSingleLastBlock = false;
    handover = Handover::none;
    lastRouting = Routing::none;
    prepared = true;
}

void LaneRouter::reset()
{
    if (! prepared)
        return;
    for (auto& lane : lanes)
        lane.reset();
    laneBRanLastBlock = false;
    laneARanSingleLastBlock = false;
    handover = Handover::none;
    lastRouting = Routing::none;
}

void LaneRouter::setAnalysisSinks (SpectrumAnalyser* spectrumA, XYLoopCapture* xyLoopA, THDAnalyser* thdA,
                                   SpectrumAnalyser* spectrumB, XYLoopCapture* xyLoopB, THDAnalyser* thdB) noexcept
{
    firstSinks = { spectrumA, xyLoopA, thdA };
    secondSinks = { spectrumB, xyLoopB, thdB };
    laneA->setAnalysisSinks (spectrumA, xyLoopA, thdA);
    laneB->setAnalysisSinks (spectrumB, xyLoopB, thdB);
    spareLane->setAnalysisSinks (nullptr, nullptr, nullptr);
}

void LaneRouter::takeParameters (const ParameterCache& cache, std::uint32_t seed) noexcept
{
    const auto first = makeLaneParameters (cache, seed);
    laneA->setParameters (first);
    laneB->setParameters (makeSecondLaneParameters (cache, first));
}

LaneParameters LaneRouter::makeLaneParameters (const ParameterCache& c, std::uint32_t seed) noexcept
{
    LaneParameters p;
    p.enabled = c.enabled;
    p.bypass = c.bypass;
    p.dcBlock = c.dcBlock;
    p.quality = c.quality;
    p.seed = seed;
    p.laneBypass = c.laneABypass;
    p.mix = c.mix;
    p.inputGain = c.inputGain1;
    p.outputTrim = c.outputTrim;
    p.drive = c.drive;
    p.bias = c.bias;
    p.hysteresis = c.hysteresis;
    p.saturation = c.saturation;
    p.memory = c.memory;
    p.coupling = c.coupling;
    p.barkhausen = c.barkhausen;
    p.lowMidHz = c.lowMidHz1;
    p.midHighHz = c.midHighHz1;
    p.bandMixLo = c.bandMixLo1;
    p.bandMixMid = c.bandMixMid1;
    p.bandMixHi = c.bandMixHi1;
    p.low = { c.driveLo, c.biasLo, c.hysteresisLo, c.saturationLo, c.memoryLo, c.couplingLo, c.barkhausenLo };
    p.high = { c.driveHi, c.biasHi, c.hysteresisHi, c.saturationHi, c.memoryHi, c.couplingHi, c.barkhausenHi };
    return p;
}

LaneParameters LaneRouter::makeSecondLaneParameters (const ParameterCache& c, const LaneParameters& first) noexcept
{
    auto p = first;
    p.seed = first.seed ^ secondLaneSeedMask;
    p.laneBypass = c.laneBBypass;
    p.inputGain = c.inputGain2;
    p.outputTrim = c.outputTrim2;
    p.drive = c.drive2;
    p.bias = c.bias2;
    p.hysteresis = c.hysteresis2;
    p.saturation = c.saturation2;
    p.memory = c.memory2;
    p.coupling = c.coupling2;
    p.barkhausen = c.barkhausen2;
    p.lowMidHz = c.lowMidHz2;
    p.midHighHz = c.midHighHz2;
    p.bandMixLo = c.bandMixLo2;
    p.bandMixMid = c.bandMixMid2;
    p.bandMixHi = c.bandMixHi2;
    p.low = { c.driveLo2, c.biasLo2, c.hysteresisLo2, c.saturationLo2, c.memoryLo2, c.couplingLo2, c.barkhausenLo2 };
    p.high = { c.driveHi2, c.biasHi2, c.hysteresisHi2, c.saturationHi2, c.memoryHi2, c.couplingHi2, c.barkhausenHi2 };
    return p;
}

void LaneRouter::process (float* const* channels, int numChannels, int numSamples, const ParameterCache& cache,
                          std::uint32_t seed, bool hostBypassed) noexcept
{
    if (channels == nullptr || numChannels <= 0 || numSamples <= 0)
        return;

    if (! prepared)
    {
        for (int c = 0; c < std::min (numChannels, 2); ++c)
            std::fill (channels[c], channels[c] + numSamples, 0.0f);
        return;
    }

    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        const int m = std::min (numSamples - start, maxBlockSize);
        auto first = makeLaneParameters (cache, seed);
        first.bypass = first.bypass || hostBypassed;
        float* left = channels[0] + start;

        if (numChannels == 1)
        {
            processMono (left, m, first);
            continue;
        }

        float* right = channels[1] + start;
        if (cache.link)
            processLinked (left, right, m, first, cache);
        else
            processDual (left, right, m, first, cache, cache.stereoMode == 1);
    }

    // Whatever the path, no subnormal number leaves: a bypass would hand on the input's own.
    for (int c = 0; c < std::min (numChannels, 2); ++c)
        OutputGuard::flushSubnormals (channels[c], numSamples);
}

void LaneRouter::processLinked (float* left, float* right, int n, const LaneParameters& first,
                                const ParameterCache& cache) noexcept
{
    // Switched back before a handover ended: lane 1 never stopped playing the pair linked, so the fade
    // turns round from where it got to.
    if (handover == Handover::toUnlinked)
        reverseHandover (Handover::toLinked);
    else if (handover == Handover::toMidSide)
        reverseHandover (Handover::fromMidSide);
    if (handover == Handover::none && lastRouting == Routing::midSide)
        startHandover (Handover::fromMidSide);
    if (handover == Handover::fromMidSide)
    {
        // The spare lane plays the pair linked while it fills; the coded lanes fade out into it.
        runLinked (*spareLane, left, right, handoverLeft.data(), handoverRight.data(), n, first);
        runDual (*laneA, left, right, left, right, n, first, cache, true);
        fade (left, handoverLeft.data(), left, n);
        fade (right, handoverRight.data(), right, n);
        if (advanceHandover (n))
        {
            promoteSpareLane();
            laneARanSingleLastBlock = false;
            laneBRanLastBlock = false;
            lastRouting = Routing::linked;
        }
        return;
    }

    if (laneARanSingleLastBlock && lastRouting == Routing::unlinked)
        startHandover (Handover::toLinked);
    if (laneARanSingleLastBlock)
        laneA->clearSecondChannel();
    laneARanSingleLastBlock = false;
    lastRouting = Routing::linked;

    // Lane 2 goes on playing the right channel while lane 1's cleared second channel fills.
    const bool handingOver = handover == Handover::toLinked;
    if (handingOver)
        std::copy (right, right + n, laneBInput.begin());

    runLinked (*laneA, left, right, left, right, n, first);

    if (handingOver)
    {
        runSingleChannel (*laneB, makeSecondLaneParameters (cache, first), laneBInput.data(), laneBOutput.data(), n);
        fade (laneBOutput.data(), right, right, n);
        advanceHandover (n);
    }
    laneBRanLastBlock = handingOver;
}

void LaneRouter::runLinked (LaneEngine& lane, const float* inLeft, const float* inRight, float* outLeft,
                            float* outRight, int n, const LaneParameters& first) noexcept
{
    lane.stereoPairMode = true;
    lane.singleChannelMode = false;
    lane.setParameters (first);
    lane.process (inLeft, inRight, outLeft, outRight, n);
}

void LaneRouter::startHandover (Handover kind) noexcept
{
    handover = kind;
    handoverPosition = 0;
    handoverLength = laneA->getLatencySamples() + LaneEngine::crossfadeLength;
    if (kind == Handover::fromMidSide || kind == Handover::toMidSide)
        spareLane->reset();
}

void LaneRouter::reverseHandover (Handover kind) noexcept
{
    // The same point of the fade, seen from the other end.
    const int faded = std::max (handoverPosition - (handoverLength - LaneEngine::crossfadeLength), 0);
    handoverPosition = handoverLength - faded;
    handover = kind == Handover::none || handoverPosition >= handoverLength ? Handover::none : kind;
    // Between mid/side and linked the spare lane holds what lane 1 is heading back to.
    if (handover == Handover::fromMidSide || handover == Handover::toMidSide)
        promoteSpareLane();
}

void LaneRouter::fade (const float* from, const float* to, float* out, int n) const noexcept
{
    const int fadeStart = handoverLength - LaneEngine::crossfadeLength;
    for (int i = 0; i < n; ++i)
    {
        const int position = handoverPosition + i;
        if (position >= handoverLength)
            out[i] = to[i];
        else if (position < fadeStart)
            out[i] = from[i];
        else
        {
            const float g =
                static_cast<float> (position - fadeStart + 1) / static_cast<float> (LaneEngine::crossfadeLength);
            out[i] = from[i] + g * (to[i] - from[i]);
        }
    }
}

bool LaneRouter::advanceHandover (int n) noexcept
{
    handoverPosition += n;
    if (handoverPosition < handoverLength)
        return false;
    handover = Handover::none;
    return true;
}

void LaneRouter::promoteSpareLane() noexcept
{
    std::swap (laneA, spareLane);
    laneA->setAnalysisSinks (firstSinks.spectrum, firstSinks.xyLoop, firstSinks.thd);
    spareLane->setAnalysisSinks (nullptr, nullptr, nullptr);
}

void LaneRouter::processMono (float* mono, int n, const LaneParameters& first) noexcept
{
    handover = Handover::none;
    runSingleChannel (*laneA, first, mono, mono, n);
    laneARanSingleLastBlock = true;
    laneBRanLastBlock = false;
    lastRouting = Routing::mono;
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

void LaneRouter::processDual (float* left, float* right, int n, const LaneParameters& first,
                              const ParameterCache& cache, bool midSide) noexcept
{
    // Switched back before a handover ended: lanes 1 and 2 never stopped playing their channels, so the
    // fade turns round from where it got to. A different routing simply takes over.
    if (handover == Handover::toLinked)
        reverseHandover (midSide ? Handover::none : Handover::toUnlinked);
    else if (handover == Handover::fromMidSide)
        reverseHandover (midSide ? Handover::toMidSide : Handover::none);
    if (handover == Handover::none && lastRouting == Routing::linked)
    {
        // Lane 2 may already be playing the right channel (it handed it over only just now); then it
        // needs no filling, only the fade.
        const bool laneBPlaysRight = laneBRanLastBlock && ! midSide;
        laneBRanLastBlock = laneBPlaysRight;
        startHandover (midSide ? Handover::toMidSide : Handover::toUnlinked);
        if (laneBPlaysRight)
            handoverPosition = handoverLength - LaneEngine::crossfadeLength;
    }

    // A lane that sat idle holds stale history; it starts again from silence.
    if (! laneBRanLastBlock)
        laneB->reset();
    laneBRanLastBlock = true;

    if (handover == Handover::toMidSide)
    {
        // Lane 1 goes on playing the pair linked while the spare lane and lane 2 fill on mid and side.
        runLinked (*laneA, left, right, handoverLeft.data(), handoverRight.data(), n, first);
        runDual (*spareLane, left, right, left, right, n, first, cache, true);
        fade (handoverLeft.data(), left, left, n);
        fade (handoverRight.data(), right, right, n);
        if (advanceHandover (n))
        {
            promoteSpareLane();
            laneARanSingleLastBlock = true;
            lastRouting = Routing::midSide;
        }
        return;
    }

    lastRouting = midSide ? Routing::midSide : Routing::unlinked;
    if (handover == Handover::toUnlinked)
    {
        // Lane 1 goes on playing the pair linked while lane 2 fills from the right channel.
        std::copy (right, right + n, laneBInput.begin());
        runLinked (*laneA, left, right, left, right, n, first);
        laneARanSingleLastBlock = false;
        runSingleChannel (*laneB, makeSecondLaneParameters (cache, first), laneBInput.data(), laneBOutput.data(), n);
        fade (right, laneBOutput.data(), right, n);
        advanceHandover (n);
        return;
    }

    runDual (*laneA, left, right, left, right, n, first, cache, midSide);
    laneARanSingleLastBlock = true;
}

void LaneRouter::runDual (LaneEngine& first, const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                          int n, const LaneParameters& firstParameters, const ParameterCache& cache,
                          bool midSide) noexcept
{
    float* a = laneAInput.data();
    float* b = laneBInput.data();
    for (int i = 0; i < n; ++i)
    {
        a[i] = midSide ? (inLeft[i] + inRight[i]) * 0.5f : inLeft[i];
        b[i] = midSide ? (inLeft[i] - inRight[i]) * 0.5f : inRight[i];
    }

    sharedShapers.clear();
    const bool firstShapes = beginSingleChannel (first, firstParameters, a, laneAOutput.data(), n);
    const bool secondShapes =
        beginSingleChannel (*laneB, makeSecondLaneParameters (cache, firstParameters), b, laneBOutput.data(), n);
    sharedShapers.process (n);
    if (firstShapes)
        first.finishBlock();
    if (secondShapes)
        laneB->finishBlock();

    const float* outA = laneAOutput.data();
    const float* outB = laneBOutput.data();
    for (int i = 0; i < n; ++i)
    {
        outLeft[i] = midSide ? outA[i] + outB[i] : outA[i];
        outRight[i] = midSide ? outA[i] - outB[i] : outB[i];
    }
}
} // namespace tamberlune

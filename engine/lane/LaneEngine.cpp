#include "engine/lane/LaneEngine.h"

#include "engine/lane/ShaperAmountRanges.h"

#include "engine/dsp/JilesAthertonShaper.h"
#include "engine/dsp/OutputStage.h"
#include "engine/dsp/Oversampler.h"
#include "engine/dsp/Prefetch.h"
#include "engine/dsp/ShaperBank.h"
#include "engine/parameters/ParameterChoices.h"

#include <algorithm>
#include <utility>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace tamberlune
{
// The shaper numbers the qualities as the parameter's choice does.
static_assert (JilesAthertonShaper::liveQuality == choiceIndex (Quality::live)
               && JilesAthertonShaper::designQuality == choiceIndex (Quality::design)
               && JilesAthertonShaper::mixQuality == choiceIndex (Quality::mix)
               && JilesAthertonShaper::masterQuality == choiceIndex (Quality::master));

namespace
{
// The oversamplers delay by 52.5 base samples at 8x; four more samples at the
// 8x rate make it a whole 53.
constexpr int oversampledAlignSamples = 4;
constexpr float tailSeconds = 0.3f;

float decibelsToGain (float db) noexcept
{
    return std::exp (db / 20.0f * 2.3025851f);
}

void copySamples (const float* in, float* out, int n) noexcept
{
    if (in != out)
        std::memcpy (out, in, sizeof (float) * static_cast<size_t> (n));
}

void clearSamples (float* out, int n) noexcept
{
    std::fill (out, out + n, 0.0f);
}

// Every sample is +0 (bit for bit).
bool allPositiveZero (const float* x, int n) noexcept
{
    std::uint32_t bits = 0;
    for (int i = 0; i < n; ++i)
    {
        std::uint32_t b;
        std::memcpy (&b, x + i, sizeof (b));
        bits |= b;
    }
    return bits == 0;
}

bool sameBits (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

bool sameAmounts (const BandAmounts& a, const BandAmounts& b) noexcept
{
#define TAMBERLUNE_SAME_AMOUNT(amount) &&sameBits (a.amount, b.amount)
    return true TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_SAME_AMOUNT);
#undef TAMBERLUNE_SAME_AMOUNT
}

void setShaperParameters (JilesAthertonShaper& shaper, const LaneParameters& p, const BandAmounts& a) noexcept
{
    shaper.setParameters (p.seed, p.quality, a.drive, a.bias, a.hysteresis, a.saturation, a.memory, a.coupling,
                          a.barkhausen);
}

bool sameParameters (const LaneParameters& a, const LaneParameters& b) noexcept
{
    return a.enabled == b.enabled && a.bypass == b.bypass && a.dcBlock == b.dcBlock && a.quality == b.quality
           && a.seed == b.seed && a.laneBypass == b.laneBypass && sameBits (a.mix, b.mix)
           && sameBits (a.inputGain, b.inputGain) && sameBits (a.outputTrim, b.outputTrim)
           && sameAmounts (a.mid(), b.mid()) && sameBits (a.lowMidHz, b.lowMidHz) && sameBits (a.midHighHz, b.midHighHz)
           && sameBits (a.bandMixLo, b.bandMixLo) && sameBits (a.bandMixMid, b.bandMixMid)
           && sameBits (a.bandMixHi, b.bandMixHi) && sameAmounts (a.low, b.low) && sameAmounts (a.high, b.high);
}
} // namespace

LaneEngine::LaneEngine()
{
    for (int b = 0; b < numBands; ++b)
    {
        shapers[b] = std::make_unique<JilesAthertonShaper>();
        oversamplers[b] = std::make_unique<Oversampler>();
        for (auto& delay : oversampledAlign[b])
            delay.setDelay (oversampledAlignSamples);
    }
    shaperBank = std::make_unique<ShaperBank>();
    outputStage = std::make_unique<OutputStage>();
}

LaneEngine::~LaneEngine() = default;

int LaneEngine::latencyForQuality (int quality) noexcept
{
    switch (qualityAt (quality))
    {
        case Quality::live: return 0;
        case Quality::mix: return 45;
        case Quality::master: return 53;
        case Quality::design: break;
    }
    return 30;
}

int LaneEngine::oversamplingForQuality (int quality) noexcept
{
    return oversamplingFactor (qualityAt (quality));
}

int LaneEngine::getTailSamples() const noexcept
{
    if (sampleRate <= 0.0f)
        return 0;
    return static_cast<int> (std::ceil (sampleRate * tailSeconds));
}

void LaneEngine::prepare (float newSampleRate, int newMaxBlockSize)
{
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0f || newMaxBlockSize < 1
        || newMaxBlockSize > maxSupportedBlockSize)
        return;

    sampleRate = newSampleRate;
    maxBlockSize = newMaxBlockSize;
    fadeLength = std::max (1, static_cast<int> (std::lround (crossfadeSeconds * static_cast<double> (sampleRate))));

    const auto size = static_cast<size_t> (maxBlockSize);
    for (int c = 0; c < 2; ++c)
    {
        for (auto* buffer :
             { &raw[c], &gained[c], &dry[c], &wet[c], &shaped[c], &lightPartner[c], &phaseMatched[c], &tapInput[c] })
            buffer->assign (size, 0.0f);
        for (auto& band : bands)
            band[c].assign (size, 0.0f);
        for (auto& band : up)
            band[c].assign (size * maxOversampling, 0.0f);
    }
    mixCourse.assign (size, 0.0f);

    splitter.prepare (static_cast<double> (sampleRate));
    for (int b = 0; b < numBands; ++b)
    {
        shapers[b]->prepare (sampleRate, maxBlockSize);
        oversamplers[b]->prepare (maxBlockSize);
    }
    appliedFactor = 1;

    dcBlocker.prepare ({ static_cast<double> (sampleRate), 2u, static_cast<std::uint32_t> (maxBlockSize) });
    dcBlocker.setCutoff (10.0f);
    tapDcBlocker.prepare ({ static_cast<double> (sampleRate), 2u, static_cast<std::uint32_t> (maxBlockSize) });
    tapDcBlocker.setCutoff (10.0f);
    outputStage->prepare (sampleRate);
    inputGain.configure (sampleRate, inputGainSeconds);
    for (auto& glide : bandMixes)
        glide.configure (sampleRate, bandMixSeconds);
    dcBlockWeight.configure (sampleRate, dcBlockFadeSeconds);
    taps.prepare (maxBlockSize);

    std::size_t restBytes = 0;
    visitRestState ([&] (const auto& state) { restBytes += sizeof (state); });
    restSnapshot.reserve (restBytes);

    prepared = true;
    reset();
}

void LaneEngine::reset()
{
    if (! prepared)
        return;

    for (int b = 0; b < numBands; ++b)
    {
        shapers[b]->reset();
        oversamplers[b]->reset();
        for (int c = 0; c < 2; ++c)
        {
            bandDelay[b][c].reset();
            oversampledAlign[b][c].reset();
        }
    }
    dcBlocker.reset();
    dcBlockerFresh = true;
    tapDcBlocker.reset();
    outputStage->reset();
    inputGain.reset();
    for (auto& glide : bandMixes)
        glide.reset();
    bandShaped.fill (false);
    dcBlockWeight.reset();
    splitter.reset();
    for (int c = 0; c < 2; ++c)
    {
        rawDelay[c].reset();
        dryDelay[c].reset();
    }

    freshStart = true;
    crossfadeCount = 0;
    crossfadeTowardsLight = false;
    bypassPosition = 0;
    lastPath = Path::none;
    resting = false;
    unheardStart = false;
}

void LaneEngine::resetUnheard()
{
    reset();
    unheardStart = prepared;
}

void LaneEngine::continueSplitFrom (int channel, const LaneEngine& other, int fromChannel) noexcept
{
    if (! prepared || ! other.prepared || other.sampleRate != sampleRate)
        return;
    splitter.continueChannel (channel, other.splitter, fromChannel);
    resting = false;
}

void LaneEngine::continueFrom (const LaneEngine& other, int quality) noexcept
{
    if (! prepared || ! other.prepared || other.maxBlockSize != maxBlockSize || &other == this)
        return;

    const int newQuality = limits::quality.choice (quality);
    const int newFactor = oversamplingForQuality (newQuality);
    for (int b = 0; b < numBands; ++b)
    {
        *shapers[b] = *other.shapers[b];
        shapers[b]->renewCoefficientVersion(); // the coefficient rows a bank holds for it are out of date
        // A new factor starts the stages again from silence: the other lane's are not worth copying.
        auto& oversampler = *oversamplers[b];
        if (other.oversamplers[b]->getFactor() == newFactor)
            oversampler = *other.oversamplers[b];
        else if (oversampler.getFactor() != newFactor)
            oversampler.setFactor (newFactor);
        else
            oversampler.reset();
    }
    *outputStage = *other.outputStage;
    dcBlocker = other.dcBlocker; // same channel count: the states are copied in place
    dcBlockerFresh = other.dcBlockerFresh;
    tapDcBlocker = other.tapDcBlocker;
    splitter = other.splitter;
    rawDelay = other.rawDelay;
    dryDelay = other.dryDelay;
    bandDelay = other.bandDelay;
    oversampledAlign = other.oversampledAlign;
    appliedFactor = other.appliedFactor;
    inputGain = other.inputGain;
    bandMixes = other.bandMixes;
    bandShaped = other.bandShaped;
    dcBlockWeight = other.dcBlockWeight;
    crossfadeCount = other.crossfadeCount;
    crossfadeTowardsLight = other.crossfadeTowardsLight;
    bypassPosition = other.bypassPosition;
    bypassEnd = other.bypassEnd;
    fadeLength = other.fadeLength;
    unheardStart = false;
    lastPath = other.lastPath;
    freshStart = other.freshStart;
    stereoPairMode = other.stereoPairMode;
    singleChannelMode = other.singleChannelMode;
    restWhenSilent = other.restWhenSilent;
    resting = false;
    parameters = other.parameters;
    parameters.quality = newQuality;

    // The new factor clears the oversamplers; their inputs take up the band history so that the
    // shapers go on from where the other lane's stood, without a start from silence.
    setOversampling (oversamplingForQuality (parameters.quality));
    constexpr int length = AlignmentDelay::capacity;
    std::array<std::array<float, length>, 2> history {};
    for (int b = 0; b < numBands; ++b)
    {
        for (int c = 0; c < numActiveChannels(); ++c)
            bandDelay[b][c].copyHistory (history[static_cast<size_t> (c)].data(), length);
        for (int done = 0; done < length;)
        {
            const int chunk = std::min (maxBlockSize, length - done);
            if (numActiveChannels() == 1)
                oversamplers[b]->upsampleMono (history[0].data() + done, chunk, up[b][0].data());
            else
                oversamplers[b]->upsampleStereo (history[0].data() + done, history[1].data() + done, chunk,
                                                 up[b][0].data(), up[b][1].data());
            done += chunk;
        }
    }
}

void LaneEngine::prefetch (int n, int quality, int numChannels, bool ownShaperBank) const noexcept
{
    if (! prepared)
        return;
    n = std::clamp (n, 1, maxBlockSize);
    prefetchObject (*this);
    prefetchObject (*outputStage);
    if (ownShaperBank)
        prefetchObject (*shaperBank);
    const int factor = oversamplingForQuality (quality);
    for (int b = 0; b < numBands; ++b)
    {
        prefetchObject (*shapers[b]);
        oversamplers[b]->prefetch (n, factor);
    }
    const int numUp = n * factor;
    for (int c = 0; c < std::clamp (numChannels, 1, 2); ++c)
    {
        for (const auto* buffer : { &raw[c], &gained[c], &dry[c], &wet[c], &shaped[c], &phaseMatched[c] })
            prefetchValues (buffer->data(), n);
        for (int b = 0; b < numBands; ++b)
        {
            prefetchValues (bands[b][c].data(), n);
            prefetchValues (up[b][c].data(), numUp);
        }
    }
}

void LaneEngine::clampBandGroup (BandAmounts& amounts) noexcept
{
#define TAMBERLUNE_CLAMP_AMOUNT(amount) amounts.amount = limits::amount.clamp (amounts.amount);
    TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_CLAMP_AMOUNT)
#undef TAMBERLUNE_CLAMP_AMOUNT
}

void LaneEngine::setParameters (const LaneParameters& newParameters)
{
    if (! prepared)
        return;

    // Lane 1's IDs name the limits; the parameter table keeps lane 2's and every band's equal.
    auto p = newParameters;
    p.mix = limits::mix.clamp (p.mix);
    p.inputGain = limits::inputGain1.clamp (p.inputGain);
    p.outputTrim = limits::outputTrim.clamp (p.outputTrim);

    auto mid = p.mid();
    clampBandGroup (mid);
    p.setMid (mid);
    clampBandGroup (p.low);
    clampBandGroup (p.high);

    p.lowMidHz = limits::lowMidHz1.clamp (p.lowMidHz);
    p.midHighHz = std::max (limits::midHighHz1.clamp (p.midHighHz), p.lowMidHz);
    p.bandMixLo = limits::bandMixLo1.clamp (p.bandMixLo);
    p.bandMixMid = limits::bandMixMid1.clamp (p.bandMixMid);
    p.bandMixHi = limits::bandMixHi1.clamp (p.bandMixHi);
    p.quality = limits::quality.choice (p.quality);

    parameters = p;
}

void LaneEngine::setAnalysisSinks (SpectrumAnalyser* spectrum, XYLoopCapture* xyLoop, THDAnalyser* thd) noexcept
{
    taps.setSinks (spectrum, xyLoop, thd);
    resting = false; // the analysers' DC blocker only runs with a sink attached
}

BandAmounts LaneEngine::bandAmounts (int band) const noexcept
{
    return band == 0 ? parameters.low : (band == 1 ? parameters.mid() : parameters.high);
}

float LaneEngine::bandMix (int band) const noexcept
{
    return band == 0 ? parameters.bandMixLo : (band == 1 ? parameters.bandMixMid : parameters.bandMixHi);
}

bool LaneEngine::bandShapes (int band) const noexcept
{
    const auto& glide = bandMixes[static_cast<size_t> (band)];
    return glide.getCurrent() > 0.0f || glide.getTarget() > 0.0f;
}

bool LaneEngine::dcBlocks() const noexcept
{
    return dcBlockWeight.getCurrent() > 0.0f || dcBlockWeight.getTarget() > 0.0f;
}

void LaneEngine::process (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    shaperBank->clear();
    if (beginBlock (in1, in2, out1, out2, n, *shaperBank))
    {
        shaperBank->process (n);
        finishBlock();
    }
}

bool LaneEngine::beginBlock (const float* in1, const float* in2, float* out1, float* out2, int n,
                             ShaperBank& bank) noexcept
{
    if (! prepared)
    {
        if (n > 0)
        {
            clearSamples (out1, n);
            clearSamples (out2, n);
        }
        return false;
    }
    if (n <= 0 || n > maxBlockSize)
        return false;

    const bool bypassActive = parameters.bypass || parameters.laneBypass;
    const int direction = bypassDirection (bypassActive);
    const int bypassStart = bypassPosition;
    bypassPosition = std::clamp (bypassStart + direction * n, 0, bypassEnd);
    const bool settled = direction == 0;

    const bool silentInput = inputIsSilent (in1, in2, n);
    if (resting && silentInput && restSettingsUnchanged (n))
    {
        restBlock (out1, out2, n);
        return false;
    }
    resting = false;

    // A silent block that repeats the path of the one before may bring the lane to rest: keep the
    // states to compare. A delay that holds one value puts out the same wherever its ring stands.
    const bool restCandidate = restWhenSilent && silentInput && lastPath != Path::none && crossfadeCount <= 0 && settled
                               && delaysHoldOneValue();
    if (restCandidate)
    {
        restSnapshot.beginCapture();
        visitRestState ([this] (const auto& state) { restSnapshot.capture (state); });
    }

    takeInput (in1, in2, n);

    if (std::min (bypassStart, bypassPosition) >= bypassEnd)
    {
        // Nothing of the processed signal is heard in this block.
        playPhaseMatched (out1, out2, n);
        keepBandHistory (n);
        keepDcBlockerFilled (n);
        endBlock (Path::passThrough, out1, out2, n, restCandidate);
        return false;
    }

    const bool lightWanted = ! parameters.enabled || parameters.laneBypass || parameters.mix == 0.0f;
    if (lastPath == Path::full)
    {
        // The full path keeps playing until a fade out of it has ended, so the wet part never stops at once.
        // While the lane fades into bypass, the full path plays on under that one fade instead: two fades
        // at once would weigh it twice.
        if (lightWanted && direction <= 0 && ! (crossfadeCount > 0 && crossfadeTowardsLight))
            startCrossfade (true);
        else if (! lightWanted && crossfadeCount > 0 && crossfadeTowardsLight)
            startCrossfade (false);
    }
    else if (lightWanted)
    {
        processLightPath (out1, out2, n);
        keepBandHistory (n);
        keepDcBlockerFilled (n);
        guard.process (out1, out2, n, bypassActive);
        applyBypassFade (out1, out2, n, bypassStart, direction);
        endBlock (Path::light, out1, out2, n, restCandidate);
        return false;
    }
    else if (lastPath == Path::light)
    {
        // Leaving the light path fades from what it would have played into the full path.
        startCrossfade (false);
    }
    if (crossfadeCount > 0)
        takeLightPartner (n);

    beginFullPath (n, bank);
    pending = { out1, out2, n, bypassActive, restCandidate, bypassStart, direction };
    return true;
}

void LaneEngine::finishBlock() noexcept
{
    const auto [out1, out2, n, bypassActive, restCandidate, bypassStart, direction] = pending;
    finishFullPath (out1, out2, n);
    guard.process (out1, out2, n, bypassActive);
    applyCrossfade (out1, out2, n);
    applyBypassFade (out1, out2, n, bypassStart, direction);

    if (taps.hasSinks())
        feedTaps (out1, out2, n);
    // Once a fade into the light path has ended, the lane plays the light path.
    const bool handedToLight = crossfadeTowardsLight && crossfadeCount <= 0;
    endBlock (handedToLight ? Path::light : Path::full, out1, out2, n, restCandidate);
}

int LaneEngine::bypassDirection (bool bypassActive) noexcept
{
    // The split takes the block's targets here (it glides towards a moved target); the raw input's
    // all-passes run inside it, so they stand where it stands.
    splitter.setFrequencies (parameters.lowMidHz, parameters.midHighHz);
    bypassEnd = fadeLength;
    if (lastPath == Path::none)
        bypassPosition = bypassActive ? bypassEnd : 0;
    bypassPosition = std::min (bypassPosition, bypassEnd);

    if (bypassActive)
        return bypassPosition < bypassEnd ? 1 : 0;
    return bypassPosition > 0 ? -1 : 0;
}

void LaneEngine::endBlock (Path path, const float* out1, const float* out2, int n, bool restCandidate) noexcept
{
    // Only a block that took the same path as the one before repeats itself exactly.
    resting = restCandidate && path == lastPath && crossfadeCount <= 0 && cameToRest (path, out1, out2, n);
    lastPath = path;
    freshStart = path != Path::full;
}

bool LaneEngine::inputIsSilent (const float* in1, const float* in2, int n) const noexcept
{
    return allPositiveZero (in1, n) && (numActiveChannels() < 2 || allPositiveZero (in2, n));
}

bool LaneEngine::delaysHoldOneValue() const noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        if (! rawDelay[c].holdsOneValue() || ! dryDelay[c].holdsOneValue())
            return false;
        for (int b = 0; b < numBands; ++b)
            if (! bandDelay[b][c].holdsOneValue() || ! oversampledAlign[b][c].holdsOneValue())
                return false;
    }
    return true;
}

template <typename Visitor>
void LaneEngine::visitRestState (Visitor&& visit) const
{
    visit (splitter);
    for (int b = 0; b < numBands; ++b)
    {
        visit (*shapers[b]);
        for (int s = 0; s < Oversampler::numStages; ++s)
            visit (oversamplers[b]->getStage (s));
    }
    visit (*outputStage);
    visit (inputGain);
    visit (bandMixes);
    visit (bandShaped);
    visit (dcBlockWeight);
    for (std::uint32_t c = 0; c < 2; ++c)
    {
        visit (dcBlocker.getLastInput (c));
        visit (dcBlocker.getLastOutput (c));
        visit (tapDcBlocker.getLastInput (c));
        visit (tapDcBlocker.getLastOutput (c));
    }
    visit (appliedFactor);
    for (int c = 0; c < 2; ++c)
    {
        visit (rawDelay[c].getHeldValue());
        visit (dryDelay[c].getHeldValue());
        for (int b = 0; b < numBands; ++b)
        {
            visit (bandDelay[b][c].getHeldValue());
            visit (oversampledAlign[b][c].getHeldValue());
        }
    }
}

bool LaneEngine::cameToRest (Path path, const float* out1, const float* out2, int n) noexcept
{
    if (! allPositiveZero (out1, n) || ! allPositiveZero (out2, n) || ! delaysHoldOneValue())
        return false;

    // What the analysers were given must be zeros too, as a resting block gives them zeros.
    if (path == Path::full)
        for (int c = 0; c < 2; ++c)
            if (! allPositiveZero (wet[c].data(), n) || ! allPositiveZero (dry[c].data(), n)
                || (dcBlocks() && taps.hasSinks() && ! allPositiveZero (tapInput[c].data(), n)))
                return false;

    restSnapshot.beginCompare();
    visitRestState ([this] (const auto& state) { restSnapshot.compare (state); });
    if (! restSnapshot.matches())
        return false;

    restParameters = parameters;
    restPairMode = stereoPairMode;
    restSingleChannel = singleChannelMode;
    restBlockSize = n;
    restPath = path;
    return true;
}

// A resting block repeats the one that found the rest: same size, same settings, same states.
bool LaneEngine::restSettingsUnchanged (int n) const noexcept
{
    return n == restBlockSize && stereoPairMode == restPairMode && singleChannelMode == restSingleChannel
           && sameParameters (parameters, restParameters);
}

void LaneEngine::restBlock (float* out1, float* out2, int n) noexcept
{
    clearSamples (out1, n);
    clearSamples (out2, n);
    if (! taps.hasSinks() || restPath == Path::light)
        return;

    for (int c = 0; c < 2; ++c)
    {
        clearSamples (tapInput[c].data(), n);
        clearSamples (wet[c].data(), n);
    }
    if (restPath == Path::passThrough)
        taps.feedPassThrough (stereoPairMode, tapInput[0].data(), tapInput[1].data(), n);
    else
        taps.feedFullPath (stereoPairMode, tapInput[0].data(), tapInput[1].data(), wet[0].data(), wet[1].data(), out1,
                           out2, n);
}

void LaneEngine::takeInput (const float* in1, const float* in2, int n) noexcept
{
    const int latency = getLatencySamples();
    inputGain.setTarget (decibelsToGain (parameters.inputGain));

    const float* inputs[2] = { in1, in2 };
    const int numChannels = numActiveChannels();
    ThreeBandSplitter::Outputs split;
    for (int c = 0; c < 2; ++c)
    {
        float* r = raw[c].data();
        float* g = gained[c].data();
        if (c >= numChannels)
        {
            clearSamples (r, n);
            clearSamples (g, n);
            clearSamples (dry[c].data(), n);
            clearSamples (phaseMatched[c].data(), n);
            continue;
        }

        const float* x = inputs[c];
        for (int i = 0; i < n; ++i)
            r[i] = std::isfinite (x[i]) ? x[i] : 0.0f;
        if (inputGain.isSettled())
        {
            const float gain = inputGain.getCurrent();
            for (int i = 0; i < n; ++i)
                g[i] = r[i] * gain;
        }
        else
        {
            // Every channel takes the same course of the glide.
            auto glide = inputGain;
            for (int i = 0; i < n; ++i)
                g[i] = r[i] * glide.step();
            if (c == numChannels - 1)
                inputGain = glide;
        }
        const auto ch = static_cast<size_t> (c);
        split.low[ch] = bands[0][c].data();
        split.mid[ch] = bands[1][c].data();
        split.high[ch] = bands[2][c].data();
        split.dry[ch] = dry[c].data();
        split.phase[ch] = phaseMatched[c].data();
    }

    // The split runs on every path, so its sections never hold stale history. The raw input runs
    // through its all-passes beside it, at the tunings of every sample, which gives bypass the
    // phase the processed signal has at every moment, also while the split glides.
    splitter.process (gained[0].data(), numChannels == 2 ? gained[1].data() : nullptr, split, n,
                      { raw[0].data(), raw[1].data() });

    for (int c = 0; c < numChannels; ++c)
    {
        rawDelay[c].setDelay (latency);
        rawDelay[c].process (phaseMatched[c].data(), phaseMatched[c].data(), n);
        dryDelay[c].setDelay (latency);
        dryDelay[c].process (dry[c].data(), dry[c].data(), n);
    }
}

void LaneEngine::feedTaps (const float* out1, const float* out2, int n) noexcept
{
    // The loop pairs the wet signal with the dry one it is blended with (same delay, same
    // all-passes) and, when the wet signal is DC-blocked, with the same blocking, so a
    // linear lane draws a straight line.
    const float* input[2] = { dry[0].data(), dry[1].data() };
    if (dcBlocks())
    {
        float* channels[2] = { tapInput[0].data(), tapInput[1].data() };
        for (int c = 0; c < 2; ++c)
            copySamples (dry[c].data(), channels[c], n);
        tapDcBlocker.process (
            { channels, static_cast<std::uint32_t> (numActiveChannels()), static_cast<std::uint32_t> (n) });
        input[0] = channels[0];
        input[1] = channels[1];
    }
    taps.feedFullPath (stereoPairMode, input[0], input[1], wet[0].data(), wet[1].data(), out1, out2, n);
}

void LaneEngine::keepBandHistory (int n) noexcept
{
    for (int b = 0; b < numBands; ++b)
        for (int c = 0; c < numActiveChannels(); ++c)
            bandDelay[b][c].push (bands[b][c].data(), n);
}

void LaneEngine::takeLightPartner (int n) noexcept
{
    // A copy of the output stage plays the light path's gains without moving the real smoothers.
    OutputStage stage = *outputStage;
    stage.setTargets (parameters.mix, parameters.outputTrim);
    stage.processGainOnly (dry[0].data(), dry[1].data(), n, lightPartner[0].data(), lightPartner[1].data());
}

void LaneEngine::processLightPath (float* out1, float* out2, int n) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        const auto a = bandAmounts (b);
        setShaperParameters (*shapers[b], parameters, a);
        shapers[b]->advanceIdle (n);
    }
    outputStage->setTargets (parameters.mix, parameters.outputTrim);
    outputStage->processGainOnly (dry[0].data(), dry[1].data(), n, out1, out2);
}

void LaneEngine::keepDcBlockerFilled (int n) noexcept
{
    // Off the full path the DC blocker runs on the dry signal (the wet one without shaping), so that
    // the full path resumes with the blocker's slow state filled instead of from zero, which would
    // turn a low tone's phase for tens of milliseconds.
    if (! parameters.dcBlock)
        return;
    dcBlockerFresh = false;
    float* channels[2] = { wet[0].data(), wet[1].data() };
    for (int c = 0; c < 2; ++c)
        copySamples (dry[c].data(), channels[c], n);
    dcBlocker.process ({ channels, static_cast<std::uint32_t> (numActiveChannels()), static_cast<std::uint32_t> (n) });
}

void LaneEngine::primeBandPaths() noexcept
{
    // Just reset: the band paths hold silence already.
    if (std::exchange (unheardStart, false))
        return;
    for (int b = 0; b < numBands; ++b)
    {
        oversamplers[b]->reset();
        for (auto& delay : oversampledAlign[b])
            delay.reset();
    }
    tapDcBlocker.reset();
    for (int b = 0; b < numBands; ++b)
        primeBand (b);
    settleDcBlockerOnSilence();
}

void LaneEngine::settleDcBlockerOnSilence() noexcept
{
    // A lane that starts on silence with a bias puts out the bias's offset from its first sample:
    // the DC blocker starts settled on it, as if the lane had always played, so silence gives
    // silence. The band paths were just primed with the silent history, and the last sample they
    // gave is the offset each band adds to the wet signal.
    if (! dcBlockerFresh)
        return;
    dcBlockerFresh = false;
    for (int c = 0; c < numActiveChannels(); ++c)
        for (int b = 0; b < numBands; ++b)
        {
            const auto& history = bandDelay[b][c];
            if (! history.holdsOneValue() || history.getHeldValue() > 0.0f || history.getHeldValue() < 0.0f)
                return;
        }
    for (int c = 0; c < numActiveChannels(); ++c)
    {
        float offset = 0.0f;
        for (int b = 0; b < numBands; ++b)
            if (bandShapes (b))
                offset += bandMixes[static_cast<size_t> (b)].getCurrent() * primedRest[b][c];
        dcBlocker.settleOn (static_cast<std::uint32_t> (c), offset);
    }
}

void LaneEngine::primeBand (int band) noexcept
{
    if (! bandShapes (band))
        return;

    // The band delay holds the band's latest samples; running them through the
    // oversampler and shaper fills their delay lines with the signal itself.
    constexpr int length = AlignmentDelay::capacity;
    std::array<std::array<float, length>, 2> history {};
    const int numChannels = numActiveChannels();
    for (int c = 0; c < numChannels; ++c)
        bandDelay[band][c].copyHistory (history[static_cast<size_t> (c)].data(), length);

    auto& shaper = *shapers[band];
    const auto a = bandAmounts (band);
    setShaperParameters (shaper, parameters, a);
    auto& oversampler = *oversamplers[band];
    auto& oversampled = up[band];
    for (int done = 0; done < length;)
    {
        const int chunk = std::min (maxBlockSize, length - done);
        if (numChannels == 1)
        {
            oversampler.upsampleMono (history[0].data() + done, chunk, oversampled[0].data());
            shaper.processMono (oversampled[0].data(), chunk, oversampled[0].data());
        }
        else
        {
            oversampler.upsampleStereo (history[0].data() + done, history[1].data() + done, chunk,
                                        oversampled[0].data(), oversampled[1].data());
            shaper.processStereo (oversampled[0].data(), oversampled[1].data(), chunk, oversampled[0].data(),
                                  oversampled[1].data());
        }
        if (appliedFactor == maxOversampling)
            for (int c = 0; c < numChannels; ++c)
                oversampledAlign[band][c].process (oversampled[c].data(), oversampled[c].data(), chunk * appliedFactor);
        if (numChannels == 1)
            oversampler.downsampleMono (oversampled[0].data(), chunk, shaped[0].data());
        else
            oversampler.downsampleStereo (oversampled[0].data(), oversampled[1].data(), chunk, shaped[0].data(),
                                          shaped[1].data());
        done += chunk;
        for (int c = 0; c < numChannels; ++c)
            primedRest[band][c] = shaped[c][static_cast<size_t> (chunk - 1)];
    }
}

void LaneEngine::setOversampling (int factor) noexcept
{
    for (auto& oversampler : oversamplers)
        oversampler->setFactor (factor);

    if (factor != appliedFactor)
    {
        appliedFactor = factor;
        for (auto& band : oversampledAlign)
            for (auto& delay : band)
                delay.reset();
    }
}

void LaneEngine::beginFullPath (int n, ShaperBank& bank) noexcept
{
    setOversampling (oversamplingForQuality (parameters.quality));
    glideBandMixes();
    dcBlockWeight.setTarget (parameters.dcBlock ? 1.0f : 0.0f);
    if (lastPath != Path::full)
        dcBlockWeight.jumpTo (dcBlockWeight.getTarget()); // the full path was not heard: nothing to fade
    if (lastPath != Path::full)
        primeBandPaths();
    else
        for (int b = 0; b < numBands; ++b)
            if (bandShapes (b) && ! bandShaped[static_cast<size_t> (b)])
            {
                // A band that starts to shape again fills its oversampler and shaper from its recent history.
                oversamplers[static_cast<size_t> (b)]->reset();
                for (auto& delay : oversampledAlign[static_cast<size_t> (b)])
                    delay.reset();
                primeBand (b);
            }
    for (int b = 0; b < numBands; ++b)
        bandShaped[static_cast<size_t> (b)] = bandShapes (b);

    for (int b = 0; b < numBands; ++b)
        upsampleBand (b, n);
    for (int b = 0; b < numBands; ++b)
        if (bandShapes (b))
            for (int c = 0; c < numActiveChannels(); ++c)
                bank.addChannel (*shapers[b], c, up[b][c].data(), up[b][c].data());
}

void LaneEngine::finishFullPath (float* out1, float* out2, int n) noexcept
{
    for (int c = 0; c < 2; ++c)
        clearSamples (wet[c].data(), n);

    for (int b = 0; b < numBands; ++b)
        mixBand (b, n);

    blockDc (n);

    outputStage->setTargets (parameters.mix, parameters.outputTrim);
    outputStage->process (dry[0].data(), dry[1].data(), wet[0].data(), wet[1].data(), n, out1, out2);
}

void LaneEngine::glideBandMixes() noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        auto& glide = bandMixes[static_cast<size_t> (b)];
        glide.setTarget (bandMix (b));
        if (lastPath != Path::full)
            glide.jumpTo (bandMix (b)); // the wet path was not heard: it starts where it is asked to
    }
}

void LaneEngine::blockDc (int n) noexcept
{
    const auto numChannels = static_cast<std::uint32_t> (numActiveChannels());
    if (dcBlockWeight.isSettled())
    {
        if (dcBlockWeight.getCurrent() > 0.0f)
        {
            float* channels[2] = { wet[0].data(), wet[1].data() };
            dcBlocker.process ({ channels, numChannels, static_cast<std::uint32_t> (n) });
        }
        return;
    }

    // Fading in or out: the blocked signal runs beside the plain one and the weight glides between them.
    float* blocked[2] = { shaped[0].data(), shaped[1].data() };
    for (std::uint32_t c = 0; c < numChannels; ++c)
        copySamples (wet[c].data(), blocked[c], n);
    dcBlocker.process ({ blocked, numChannels, static_cast<std::uint32_t> (n) });
    ParameterGlide glide = dcBlockWeight;
    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        glide = dcBlockWeight;
        float* w = wet[c].data();
        for (int i = 0; i < n; ++i)
            w[i] += glide.step() * (blocked[c][i] - w[i]);
    }
    dcBlockWeight = glide;
    if (dcBlockWeight.isSettled() && dcBlockWeight.getCurrent() <= 0.0f)
    {
        // Off: the next fade in starts from a clear state, which passes its first sample unchanged.
        dcBlocker.reset();
        tapDcBlocker.reset();
    }
}

void LaneEngine::upsampleBand (int band, int n) noexcept
{
    auto& shaper = *shapers[band];
    const auto a = bandAmounts (band);
    setShaperParameters (shaper, parameters, a);
    if (! bandShapes (band))
    {
        shaper.advanceIdle (n);
        return;
    }

    auto& in = bands[band];
    auto& oversampled = up[band];
    if (numActiveChannels() == 1)
        oversamplers[band]->upsampleMono (in[0].data(), n, oversampled[0].data());
    else
        oversamplers[band]->upsampleStereo (in[0].data(), in[1].data(), n, oversampled[0].data(),
                                            oversampled[1].data());
}

void LaneEngine::mixBand (int band, int n) noexcept
{
    auto& glide = bandMixes[static_cast<size_t> (band)];
    const bool shapes = bandShapes (band);
    const int numChannels = numActiveChannels();
    auto& in = bands[band];

    if (shapes)
    {
        auto& shapedUp = up[band];
        const int numUp = n * appliedFactor;
        if (appliedFactor == maxOversampling)
            for (int c = 0; c < numChannels; ++c)
                oversampledAlign[band][c].process (shapedUp[c].data(), shapedUp[c].data(), numUp);

        if (numChannels == 1)
            oversamplers[band]->downsampleMono (shapedUp[0].data(), n, shaped[0].data());
        else
            oversamplers[band]->downsampleStereo (shapedUp[0].data(), shapedUp[1].data(), n, shaped[0].data(),
                                                  shaped[1].data());
    }

    const int latency = getLatencySamples();
    const ParameterGlide start = glide;
    for (int c = 0; c < numChannels; ++c)
    {
        float* unshaped = in[c].data();
        bandDelay[band][c].setDelay (latency);
        bandDelay[band][c].process (unshaped, unshaped, n);

        float* w = wet[c].data();
        if (! shapes)
        {
            for (int i = 0; i < n; ++i)
                w[i] += unshaped[i];
        }
        else if (start.isSettled())
        {
            const float mixAmount = start.getCurrent();
            const float* s = shaped[c].data();
            const float keep = 1.0f - mixAmount;
            for (int i = 0; i < n; ++i)
                w[i] += mixAmount * s[i] + keep * unshaped[i];
        }
        else
        {
            // Every channel takes the same course of the glide, worked out once.
            float* course = mixCourse.data();
            if (c == 0)
                for (int i = 0; i < n; ++i)
                    course[i] = glide.step();
            const float* s = shaped[c].data();
            for (int i = 0; i < n; ++i)
                w[i] += course[i] * s[i] + (1.0f - course[i]) * unshaped[i];
        }
    }
}

void LaneEngine::startCrossfade (bool towardsLight) noexcept
{
    // Turning back during a fade continues from where it stands rather than from its start.
    const bool turnsBack = crossfadeCount > 0 && crossfadeTowardsLight != towardsLight;
    crossfadeCount = turnsBack ? fadeLength - crossfadeCount : fadeLength;
    crossfadeTowardsLight = towardsLight;
}

void LaneEngine::applyCrossfade (float* out1, float* out2, int n) noexcept
{
    if (crossfadeCount <= 0)
        return;

    float* outputs[2] = { out1, out2 };
    int j = 0;
    for (; j < n && crossfadeCount > 0; ++j, --crossfadeCount)
    {
        const float fraction = static_cast<float> (crossfadeCount) / static_cast<float> (fadeLength);
        const float w = crossfadeTowardsLight ? fraction : 1.0f - fraction;
        for (int c = 0; c < 2; ++c)
        {
            float v = (1.0f - w) * lightPartner[c][static_cast<size_t> (j)] + w * outputs[c][j];
            if (std::abs (v) < FLT_MIN)
                v = 0.0f;
            outputs[c][j] = v;
        }
    }

    // A fade into the light path that ends inside the block hands over right away.
    if (crossfadeTowardsLight && crossfadeCount == 0)
        for (int c = 0; c < 2; ++c)
            std::copy (lightPartner[c].begin() + j, lightPartner[c].begin() + n, outputs[c] + j);
}

void LaneEngine::applyBypassFade (float* out1, float* out2, int n, int start, int direction) noexcept
{
    if (direction == 0 && start == 0)
        return;

    // Positions up to bypassEnd fade from the processed signal to the raw input in the split's
    // phase, which then plays alone.
    float* outputs[2] = { out1, out2 };
    for (int j = 0; j < n; ++j)
    {
        const int position = std::clamp (start + direction * (j + 1), 0, bypassEnd);
        if (position <= 0)
            continue;
        const float w = static_cast<float> (position) / static_cast<float> (bypassEnd);
        for (int c = 0; c < 2; ++c)
        {
            const float partner = phaseMatched[c][static_cast<size_t> (j)];
            float v = position >= bypassEnd ? partner : (1.0f - w) * outputs[c][j] + w * partner;
            if (std::abs (v) < FLT_MIN)
                v = 0.0f;
            outputs[c][j] = v;
        }
    }
}

void LaneEngine::playPhaseMatched (float* out1, float* out2, int n) noexcept
{
    copySamples (phaseMatched[0].data(), out1, n);
    copySamples (phaseMatched[1].data(), out2, n);
    taps.feedPassThrough (stereoPairMode, out1, out2, n);
}
} // namespace tamberlune

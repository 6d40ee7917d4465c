#include "LaneEngine.h"

#include "JilesAthertonShaper.h"
#include "OutputStage.h"
#include "Oversampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace tamberlune
{
namespace
{
// The oversamplers delay by 52.5 base samples at 8x; four more samples at the
// 8x rate make it a whole 53.
constexpr int oversampledAlignSamples = 4;
constexpr float tailSeconds = 0.3f;

float clampedOr (float value, float low, float high, float fallback) noexcept
{
    return std::clamp (std::isfinite (value) ? value : fallback, low, high);
}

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
    outputStage = std::make_unique<OutputStage>();
}

LaneEngine::~LaneEngine() = default;

int LaneEngine::latencyForQuality (int quality) noexcept
{
    switch (quality)
    {
        case 0: return 0;
        case 2: return 45;
        case 3: return 53;
        default: return 30;
    }
}

int LaneEngine::oversamplingForQuality (int quality) noexcept
{
    switch (quality)
    {
        case 0: return 1;
        case 2: return 4;
        case 3: return 8;
        default: return 2;
    }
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

    const auto size = static_cast<size_t> (maxBlockSize);
    for (int c = 0; c < 2; ++c)
    {
        for (auto* buffer : { &raw[c], &gained[c], &dry[c], &wet[c], &shaped[c], &aligned[c] })
            buffer->assign (size, 0.0f);
        up[c].assign (size * maxOversampling, 0.0f);
        shapedUp[c].assign (size * maxOversampling, 0.0f);
        for (auto& band : bands)
            band[c].assign (size, 0.0f);
    }
    rest.assign (size, 0.0f);

    splitter.prepare (static_cast<double> (sampleRate));
    for (int b = 0; b < numBands; ++b)
    {
        shapers[b]->prepare (sampleRate, maxBlockSize);
        oversamplers[b]->prepare (maxBlockSize);
    }
    appliedFactor = 1;

    dcBlocker.prepare ({ static_cast<double> (sampleRate), 2u, static_cast<std::uint32_t> (maxBlockSize) });
    dcBlocker.setCutoff (10.0f);
    outputStage->prepare (sampleRate);
    taps.prepare (maxBlockSize);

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
    outputStage->reset();
    splitter.reset();
    for (int c = 0; c < 2; ++c)
    {
        rawDelay[c].reset();
        dryDelay[c].reset();
    }

    freshStart = true;
    lastBypassActive = true;
    crossfadeCount = 0;
}

void LaneEngine::clampBandGroup (BandAmounts& amounts) noexcept
{
    amounts.drive = clampedOr (amounts.drive, -24.0f, 24.0f, 0.0f);
    amounts.bias = clampedOr (amounts.bias, -1.0f, 1.0f, 0.0f);
    amounts.hysteresis = clampedOr (amounts.hysteresis, 0.0f, 1.0f, 0.5f);
    amounts.saturation = clampedOr (amounts.saturation, 0.0f, 1.0f, 0.5f);
    amounts.memory = clampedOr (amounts.memory, 0.0f, 1.0f, 0.5f);
    amounts.coupling = clampedOr (amounts.coupling, 0.0f, 1.0f, 0.15f);
    amounts.barkhausen = clampedOr (amounts.barkhausen, 0.0f, 1.0f, 0.0f);
}

void LaneEngine::setParameters (const LaneParameters& newParameters)
{
    if (! prepared)
        return;

    auto p = newParameters;
    p.mix = clampedOr (p.mix, 0.0f, 1.0f, 1.0f);
    p.inputGain = clampedOr (p.inputGain, -24.0f, 24.0f, 0.0f);
    p.outputTrim = clampedOr (p.outputTrim, -24.0f, 24.0f, 0.0f);

    auto mid = p.mid();
    clampBandGroup (mid);
    p.drive = mid.drive;
    p.bias = mid.bias;
    p.hysteresis = mid.hysteresis;
    p.saturation = mid.saturation;
    p.memory = mid.memory;
    p.coupling = mid.coupling;
    p.barkhausen = mid.barkhausen;
    clampBandGroup (p.low);
    clampBandGroup (p.high);

    p.lowMidHz = clampedOr (p.lowMidHz, 20.0f, 20000.0f, 20.0f);
    p.midHighHz = std::max (clampedOr (p.midHighHz, 20.0f, 20000.0f, 20000.0f), p.lowMidHz);
    p.bandMixLo = clampedOr (p.bandMixLo, 0.0f, 1.0f, 1.0f);
    p.bandMixMid = clampedOr (p.bandMixMid, 0.0f, 1.0f, 1.0f);
    p.bandMixHi = clampedOr (p.bandMixHi, 0.0f, 1.0f, 1.0f);

    if (p.quality < 0 || p.quality > 3)
        p.quality = 1;

    parameters = p;
}

void LaneEngine::setAnalysisSinks (SpectrumAnalyser* spectrum, XYLoopCapture* xyLoop, THDAnalyser* thd) noexcept
{
    taps.setSinks (spectrum, xyLoop, thd);
}

BandAmounts LaneEngine::bandAmounts (int band) const noexcept
{
    return band == 0 ? parameters.low : (band == 1 ? parameters.mid() : parameters.high);
}

float LaneEngine::bandMix (int band) const noexcept
{
    return band == 0 ? parameters.bandMixLo : (band == 1 ? parameters.bandMixMid : parameters.bandMixHi);
}

void LaneEngine::process (const float* in1, const float* in2, float* out1, float* out2, int n)
{
    if (! prepared)
    {
        if (n > 0)
        {
            clearSamples (out1, n);
            clearSamples (out2, n);
        }
        return;
    }
    if (n <= 0 || n > maxBlockSize)
        return;

    const bool bypassActive = parameters.bypass || parameters.laneBypass;
    if (! freshStart && bypassActive != lastBypassActive)
    {
        crossfadeCount = crossfadeLength;
        crossfadeToBypass = bypassActive;
    }
    lastBypassActive = bypassActive;

    takeInput (in1, in2, n);

    if (bypassActive && crossfadeCount <= 0)
    {
        passThrough (out1, out2, n);
        freshStart = true;
        return;
    }

    if (! parameters.enabled || parameters.laneBypass || parameters.mix == 0.0f)
    {
        processLightPath (out1, out2, n);
        guard.process (out1, out2, n, bypassActive);
        applyCrossfade (out1, out2, n);
        freshStart = true;
        return;
    }

    processFullPath (out1, out2, n);
    guard.process (out1, out2, n, bypassActive);
    applyCrossfade (out1, out2, n);

    if (taps.hasSinks())
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                aligned[c][i] = raw[c][i] * blockInputGain;
        taps.feedFullPath (stereoPairMode, aligned[0].data(), aligned[1].data(), wet[0].data(), wet[1].data(), out1,
                           out2, n);
    }
    freshStart = false;
}

void LaneEngine::takeInput (const float* in1, const float* in2, int n) noexcept
{
    const int latency = getLatencySamples();
    splitter.setFrequencies (parameters.lowMidHz, parameters.midHighHz);
    blockInputGain = decibelsToGain (parameters.inputGain);

    const float* inputs[2] = { in1, in2 };
    for (int c = 0; c < 2; ++c)
    {
        float* r = raw[c].data();
        float* g = gained[c].data();
        float* d = dry[c].data();
        if (c >= numActiveChannels())
        {
            clearSamples (r, n);
            clearSamples (g, n);
            clearSamples (d, n);
            continue;
        }

        const float* x = inputs[c];
        for (int i = 0; i < n; ++i)
        {
            const float v = std::isfinite (x[i]) ? x[i] : 0.0f;
            r[i] = v;
            g[i] = v * blockInputGain;
        }
        rawDelay[c].setDelay (latency);
        rawDelay[c].process (r, r, n);
        splitter.processDry (c, g, d, n);
        dryDelay[c].setDelay (latency);
        dryDelay[c].process (d, d, n);
    }
}

void LaneEngine::passThrough (float* out1, float* out2, int n) noexcept
{
    copySamples (raw[0].data(), out1, n);
    copySamples (raw[1].data(), out2, n);
    taps.feedPassThrough (stereoPairMode, raw[0].data(), raw[1].data(), n);
}

void LaneEngine::processLightPath (float* out1, float* out2, int n) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        const auto a = bandAmounts (b);
        shapers[b]->setParameters (parameters.seed, parameters.quality, a.drive, a.bias, a.hysteresis, a.saturation,
                                   a.memory, a.coupling, a.barkhausen);
        shapers[b]->advanceIdle (n);
    }
    outputStage->setTargets (parameters.mix, parameters.outputTrim);
    outputStage->processGainOnly (dry[0].data(), dry[1].data(), n, out1, out2);
}

void LaneEngine::restartBandPaths() noexcept
{
    splitter.resetBands();
    for (int b = 0; b < numBands; ++b)
    {
        oversamplers[b]->reset();
        for (int c = 0; c < 2; ++c)
        {
            bandDelay[b][c].reset();
            oversampledAlign[b][c].reset();
        }
    }
    dcBlocker.reset();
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

void LaneEngine::processFullPath (float* out1, float* out2, int n) noexcept
{
    if (freshStart)
        restartBandPaths();
    setOversampling (oversamplingForQuality (parameters.quality));

    for (int c = 0; c < 2; ++c)
    {
        clearSamples (wet[c].data(), n);
        if (c < numActiveChannels())
            splitter.split (c, gained[c].data(), bands[0][c].data(), bands[1][c].data(), bands[2][c].data(),
                            rest.data(), n);
    }

    for (int b = 0; b < numBands; ++b)
        shapeBand (b, n);

    if (parameters.dcBlock)
    {
        float* channels[2] = { wet[0].data(), wet[1].data() };
        dcBlocker.process ({ channels, static_cast<std::uint32_t> (numActiveChannels()), static_cast<std::uint32_t> (n) });
    }

    outputStage->setTargets (parameters.mix, parameters.outputTrim);
    outputStage->process (dry[0].data(), dry[1].data(), wet[0].data(), wet[1].data(), n, out1, out2);
}

void LaneEngine::shapeBand (int band, int n) noexcept
{
    auto& shaper = *shapers[band];
    const auto a = bandAmounts (band);
    shaper.setParameters (parameters.seed, parameters.quality, a.drive, a.bias, a.hysteresis, a.saturation, a.memory,
                          a.coupling, a.barkhausen);

    const float mixAmount = bandMix (band);
    const int numChannels = numActiveChannels();
    auto& in = bands[band];

    if (mixAmount > 0.0f)
    {
        auto& oversampler = *oversamplers[band];
        const int numUp = n * appliedFactor;
        if (numChannels == 1)
        {
            oversampler.upsampleMono (in[0].data(), n, up[0].data());
            shaper.processMono (up[0].data(), n, shapedUp[0].data());
        }
        else
        {
            oversampler.upsampleStereo (in[0].data(), in[1].data(), n, up[0].data(), up[1].data());
            shaper.processStereo (up[0].data(), up[1].data(), n, shapedUp[0].data(), shapedUp[1].data());
        }

        if (appliedFactor == maxOversampling)
            for (int c = 0; c < numChannels; ++c)
                oversampledAlign[band][c].process (shapedUp[c].data(), shapedUp[c].data(), numUp);

        if (numChannels == 1)
            oversampler.downsampleMono (shapedUp[0].data(), n, shaped[0].data());
        else
            oversampler.downsampleStereo (shapedUp[0].data(), shapedUp[1].data(), n, shaped[0].data(),
                                          shaped[1].data());
    }
    else
    {
        shaper.advanceIdle (n);
    }

    const int latency = getLatencySamples();
    for (int c = 0; c < numChannels; ++c)
    {
        float* unshaped = in[c].data();
        bandDelay[band][c].setDelay (latency);
        bandDelay[band][c].process (unshaped, unshaped, n);

        float* w = wet[c].data();
        if (mixAmount > 0.0f)
        {
            const float* s = shaped[c].data();
            const float keep = 1.0f - mixAmount;
            for (int i = 0; i < n; ++i)
                w[i] += mixAmount * s[i] + keep * unshaped[i];
        }
        else
        {
            for (int i = 0; i < n; ++i)
                w[i] += unshaped[i];
        }
    }
}

void LaneEngine::applyCrossfade (float* out1, float* out2, int n) noexcept
{
    if (crossfadeCount <= 0)
        return;

    float* outputs[2] = { out1, out2 };
    int j = 0;
    for (; j < n && crossfadeCount > 0; ++j, --crossfadeCount)
    {
        const float fraction = static_cast<float> (crossfadeCount) / static_cast<float> (crossfadeLength);
        const float w = crossfadeToBypass ? fraction : 1.0f - fraction;
        for (int c = 0; c < 2; ++c)
        {
            float v = (1.0f - w) * raw[c][j] + w * outputs[c][j];
            if (std::abs (v) < FLT_MIN)
                v = 0.0f;
            outputs[c][j] = v;
        }
    }

    // A crossfade into bypass that ends inside the block hands over to the raw
    // input right away rather than at the next block.
    if (crossfadeToBypass && crossfadeCount == 0)
        for (int c = 0; c < 2; ++c)
            std::copy (raw[c].begin() + j, raw[c].begin() + n, outputs[c] + j);
}
} // namespace tamberlune

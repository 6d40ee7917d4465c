#include "ThreeBandSplitter.h"

#include <initializer_list>

namespace tamberlune
{
namespace
{
constexpr double butterworthQ = 0.7071067811865476;
}

BiquadDesign ThreeBandSplitter::allPassDesign (double frequencyHz) noexcept
{
    BiquadDesign d;
    d.type = Biquad::Type::AllPass;
    d.frequencyHz = frequencyHz;
    d.q = butterworthQ;
    d.gainDb = 0.0;
    return d;
}

void ThreeBandSplitter::prepare (double rate)
{
    sampleRate = rate;
    appliedLowMidHz = defaultLowMidHz;
    appliedMidHighHz = defaultMidHighHz;

    for (int c = 0; c < maxChannels; ++c)
    {
        lowMid[c].prepare (sampleRate, appliedLowMidHz);
        midHigh[c].prepare (sampleRate, appliedMidHighHz);

        for (auto* section : { &lowBandAllPass[c], &dryMidHighAllPass[c] })
        {
            section->setSampleRate (sampleRate);
            section->setDesign (allPassDesign (appliedMidHighHz));
        }
        dryLowMidAllPass[c].setSampleRate (sampleRate);
        dryLowMidAllPass[c].setDesign (allPassDesign (appliedLowMidHz));
    }
    reset();
}

void ThreeBandSplitter::setFrequencies (float lowMidHz, float midHighHz)
{
    if (lowMidHz != appliedLowMidHz)
    {
        appliedLowMidHz = lowMidHz;
        for (int c = 0; c < maxChannels; ++c)
        {
            lowMid[c].setFrequency (lowMidHz);
            dryLowMidAllPass[c].setDesign (allPassDesign (lowMidHz));
        }
    }

    if (midHighHz != appliedMidHighHz)
    {
        appliedMidHighHz = midHighHz;
        for (int c = 0; c < maxChannels; ++c)
        {
            midHigh[c].setFrequency (midHighHz);
            lowBandAllPass[c].setDesign (allPassDesign (midHighHz));
            dryMidHighAllPass[c].setDesign (allPassDesign (midHighHz));
        }
    }
}

void ThreeBandSplitter::split (int channel, const float* in, float* low, float* mid, float* high, float* rest, int n) noexcept
{
    lowMid[channel].process (in, low, rest, n);
    midHigh[channel].process (rest, mid, high, n);

    auto& allPass = lowBandAllPass[channel];
    for (int i = 0; i < n; ++i)
        low[i] = allPass.processSample (low[i]);
}

void ThreeBandSplitter::processDry (int channel, const float* in, float* out, int n) noexcept
{
    auto& first = dryLowMidAllPass[channel];
    auto& second = dryMidHighAllPass[channel];
    for (int i = 0; i < n; ++i)
        out[i] = second.processSample (first.processSample (in[i]));
}

void ThreeBandSplitter::resetBands() noexcept
{
    for (int c = 0; c < maxChannels; ++c)
    {
        lowMid[c].reset();
        midHigh[c].reset();
        lowBandAllPass[c].reset();
    }
}

void ThreeBandSplitter::reset() noexcept
{
    resetBands();
    for (int c = 0; c < maxChannels; ++c)
    {
        dryLowMidAllPass[c].reset();
        dryMidHighAllPass[c].reset();
    }
}
} // namespace tamberlune

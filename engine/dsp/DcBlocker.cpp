/*
 * Removes DC from each channel in place with a one-zero, one-pole high-pass whose pole R comes
 * from the cutoff. limitCutoff bounds the cutoff, updateCoefficient turns it into R, and prepare
 * sizes one state pair per channel. process does nothing until prepare has run.
 */
#include "engine/dsp/DcBlocker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tamberlune
{
namespace
{
constexpr float defaultCutoffHz = 5.0f;
constexpr double fallbackCoefficient = 0.9993457198143005; // 5 Hz at 48 kHz
constexpr float flushThreshold = 1.0e-20f;
} // namespace

DcBlocker::DcBlocker() noexcept
{
    updateCoefficient();
}

// Bounded to 0.1 … 100 Hz and to 0.225 of the rate: at a 200 Hz rate the ceiling is 45 Hz.
float DcBlocker::limitCutoff (float hz) const noexcept
{
    if (! std::isfinite (hz))
        hz = defaultCutoffHz;
    hz = std::clamp (hz, 0.1f, 100.0f);
    const float upper = static_cast<float> (0.45 * 0.5 * sampleRate);
    return std::min (hz, upper);
}

void DcBlocker::prepare (const Setup& setup)
{
    sampleRate = std::isfinite (setup.sampleRate) ? std::max (1.0, setup.sampleRate) : 48000.0;
    states.assign (setup.numChannels, ChannelState {});
    cutoffHz = limitCutoff (cutoffHz);
    numChannels = setup.numChannels;
    maxBlockSize = setup.maxBlockSize;
    updateCoefficient();
    prepared = true;
}

void DcBlocker::setCutoff (float hz) noexcept
{
    const float limited = limitCutoff (hz);
    if (limited != cutoffHz)
    {
        cutoffHz = limited;
        updateCoefficient();
    }
}

void DcBlocker::updateCoefficient() noexcept
{
    constexpr double twoPi = 6.283185307179586;
    // R = exp(−2π·fc/fs): 5 Hz at 48 kHz gives about 0.99935, the fallback value.
    double r = std::exp (-twoPi * static_cast<double> (cutoffHz) / sampleRate);
    if (! std::isfinite (r))
        r = fallbackCoefficient;
    r = std::clamp (r, 0.0, 1.0);
    const float single = static_cast<float> (r);
    // Keeps R strictly between 0 and 1 in single precision, so the pole never reaches the unit
    // circle.
    coefficient = std::clamp (single, std::numeric_limits<float>::denorm_min(), std::nextafter (1.0f, 0.0f));
}

void DcBlocker::process (const BlockView& block) noexcept
{
    if (! prepared || block.channels == nullptr || block.numChannels == 0 || block.numSamples == 0)
        return;
    // Channels beyond the prepared count are left unchanged.
    const std::uint32_t channelsToProcess = std::min (block.numChannels, numChannels);
    const float r = coefficient;
    for (std::uint32_t ch = 0; ch < channelsToProcess; ++ch)
    {
        float* data = block.channels[ch];
        if (data == nullptr)
            continue;
        float x1 = states[ch].x1;
        float y1 = states[ch].y1;
        for (std::uint32_t i = 0; i < block.numSamples; ++i)
        {
            float x = data[i];
            if (! std::isfinite (x))
                x = 0.0f;
            float y = (x - x1) + r * y1;
            // An overflowing output clears both states for this channel and writes 0.
            if (! std::isfinite (y))
            {
                y = 0.0f;
                x1 = 0.0f;
            }
            else
            {
                // Flushing tiny outputs to 0 keeps the decaying tail out of the subnormal range.
                if (std::fabs (y) < flushThreshold)
                    y = 0.0f;
                x1 = x;
            }
            data[i] = y;
            y1 = y;
        }
        states[ch].x1 = x1;
        states[ch].y1 = y1;
    }
}

void DcBlocker::reset() noexcept
{
    std::fill (states.begin(), states.end(), ChannelState {});
}

void DcBlocker::settleOn (std::uint32_t channel, float value) noexcept
{
    // With x1 = value and y1 = 0, the next input equal to value gives (value − value) + R·0 = 0.
    if (channel < states.size())
        states[channel] = { std::isfinite (value) ? value : 0.0f, 0.0f };
}
} // namespace tamberlune

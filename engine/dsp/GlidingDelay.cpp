/*
 * Delays two channels by a length that glides toward its target by speed per sample. process moves
 * current one step per sample, writes each input into its channel's ring at writeIndex, and reads
 * back through read. While settled at zero it only writes history. Both channels share writeIndex
 * and current.
 */
#include "engine/dsp/GlidingDelay.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
void GlidingDelay::setSpeed (float samplesPerSample) noexcept
{
    speed = std::isfinite (samplesPerSample) ? std::clamp (samplesPerSample, 1.0e-6f, 1.0f) : 0.005f;
}

void GlidingDelay::setTarget (float samples) noexcept
{
    target = std::isfinite (samples) ? std::clamp (samples, 0.0f, maxDelay) : 0.0f;
}

void GlidingDelay::jumpTo (float samples) noexcept
{
    setTarget (samples);
    current = target;
}

void GlidingDelay::reset() noexcept
{
    for (auto& ring : rings)
        ring.fill (0.0f);
    writeIndex = 0;
    current = target = 0.0f;
}

float GlidingDelay::read (const std::array<float, capacity>& ring, int newest, float delay) const noexcept
{
    // Indexes wrap with mask because capacity is a power of two; the furthest reach, maxDelay + 2
    // = 122, stays within 128.
    const auto at = [&] (int samplesBack) { return ring[static_cast<size_t> ((newest - samplesBack) & mask)]; };
    const int whole = static_cast<int> (delay);
    const float f = delay - static_cast<float> (whole);
    if (! (f > 0.0f))
        return at (whole);
    // Below one sample the read is linear, because the four-point form would need a sample newer
    // than the newest.
    if (whole == 0)
        return at (0) + f * (at (1) - at (0));
    // Points one sample newer, at, one and two samples older than the whole part.
    const float ym1 = at (whole - 1), y0 = at (whole), y1 = at (whole + 1), y2 = at (whole + 2);
    // Lagrange weights for the points at whole − 1 … whole + 2; at f = 0.5 they are −1/16, 9/16,
    // 9/16, −1/16.
    const float cm1 = -f * (f - 1.0f) * (f - 2.0f) / 6.0f;
    const float c0 = (f + 1.0f) * (f - 1.0f) * (f - 2.0f) / 2.0f;
    const float c1 = -(f + 1.0f) * f * (f - 2.0f) / 2.0f;
    const float c2 = (f + 1.0f) * f * (f - 1.0f) / 6.0f;
    return cm1 * ym1 + c0 * y0 + c1 * y1 + c2 * y2;
}

void GlidingDelay::process (float* left, float* right, int n) noexcept
{
    float* channels[2] = { left, right };
    if (passesThrough())
    {
        // Only the history moves on, so that a glide can start from it.
        for (int c = 0; c < 2; ++c)
        {
            if (channels[c] == nullptr)
                continue;
            int w = writeIndex;
            for (int i = 0; i < n; ++i)
            {
                rings[static_cast<size_t> (c)][static_cast<size_t> (w)] = channels[c][i];
                w = (w + 1) & mask;
            }
        }
        // std::max keeps a negative n from moving the write position backwards.
        writeIndex = (writeIndex + std::max (n, 0)) & mask;
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        // At speed 0.005, a glide from 0 to 1 sample takes 200 samples.
        if (current < target)
            current = std::min (current + speed, target);
        else if (current > target)
            current = std::max (current - speed, target);
        for (int c = 0; c < 2; ++c)
        {
            if (channels[c] == nullptr)
                continue;
            auto& ring = rings[static_cast<size_t> (c)];
            // Writing before reading lets a delay of 0 return this same sample.
            ring[static_cast<size_t> (writeIndex)] = channels[c][i];
            channels[c][i] = read (ring, writeIndex, current);
        }
        writeIndex = (writeIndex + 1) & mask;
    }
}
} // namespace tamberlune

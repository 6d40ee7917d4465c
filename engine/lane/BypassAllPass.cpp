#include "BypassAllPass.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double butterworthDamping = 1.4142135623730951;
constexpr float restThreshold = 1.0e-15f;

bool isSilent (const float* x, int n) noexcept
{
    return std::all_of (x, x + n, [] (float v) { return v == 0.0f; });
}
} // namespace

void BypassAllPass::prepare (double rate) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
    tunings = { -1.0, -1.0 };
    setSplit (20.0f, 20000.0f);
    reset();
}

void BypassAllPass::reset() noexcept
{
    for (auto& channel : sections)
        channel.fill ({});
}

void BypassAllPass::setSplit (float lowMidHz, float midHighHz) noexcept
{
    const double upper = std::max (1.0, std::min (20000.0, 0.45 * 0.5 * sampleRate));
    const float frequencies[2] = { lowMidHz, midHighHz };
    for (size_t s = 0; s < 2; ++s)
    {
        const double hz =
            std::isfinite (frequencies[s]) ? std::clamp (static_cast<double> (frequencies[s]), 1.0, upper) : upper;
        const double tuning = 1.0 / std::tan (pi * hz / sampleRate);
        if (tuning == tunings[s])
            continue;
        tunings[s] = tuning;
        split[s] = coefficients (tuning);
    }
    length = static_cast<int> (std::ceil (std::max (tunings[0], tunings[1]) / (glidePace / pi)));
}

BypassAllPass::Coefficients BypassAllPass::coefficients (double tuning) noexcept
{
    // With h = 1 / g the section's coefficients stay finite up to the Nyquist frequency, where
    // h = 0 leaves a1 = a2 = 0: the band output is 0 and the all-pass passes its input.
    const double h = std::max (tuning, 0.0);
    const double d = 1.0 / (h * h + 1.0 + butterworthDamping * h);
    return { static_cast<float> (h * h * d), static_cast<float> (h * d), static_cast<float> (d) };
}

float BypassAllPass::step (Section& s, const Coefficients& c, float x) noexcept
{
    const float v3 = x - s.s2;
    const float v1 = c.a1 * s.s1 + c.a2 * v3;
    const float v2 = s.s2 + c.a2 * s.s1 + c.a3 * v3;
    s.s1 = v1 + v1 - s.s1;
    s.s2 = v2 + v2 - s.s2;
    return x - static_cast<float> (2.0 * butterworthDamping) * v1;
}

void BypassAllPass::process (float* ch0, float* ch1, int n, int start, int direction) noexcept
{
    float* channels[2] = { ch0, ch1 };
    const double pace = glidePace / pi;
    for (int j = 0; j < n; ++j)
    {
        const int position = std::clamp (start + direction * (j + 1), 0, length);
        const int previousPosition = std::clamp (start + direction * j, 0, length);
        if (position >= length)
        {
            holdInput (ch0[j], ch1[j]);
            continue;
        }

        std::array<Coefficients, 2> c = split;
        std::array<bool, 2> plain { false, false };
        if (position > 0 || direction != 0)
            for (size_t s = 0; s < 2; ++s)
            {
                const double tuning = std::max (tunings[s] - pace * position, 0.0);
                const double previous = std::max (tunings[s] - pace * previousPosition, 0.0);
                plain[s] = tuning <= 0.0;
                c[s] = position > 0 ? coefficients (tuning) : split[s];
                // Moving down in frequency, the band state shrinks with the tuning's reciprocal:
                // the state stays in proportion to the new resonance and nothing overshoots.
                if (direction < 0 && tuning > 0.0 && previous < tuning)
                    for (auto& channel : sections)
                        channel[s].s1 *= static_cast<float> (previous / tuning);
            }

        for (size_t ch = 0; ch < 2; ++ch)
        {
            float x = channels[ch][j];
            for (size_t s = 0; s < 2; ++s)
            {
                // A section at the Nyquist frequency passes its input and holds the state it has there.
                if (plain[s])
                    sections[ch][s] = { 0.0f, x };
                else
                    x = step (sections[ch][s], c[s], x);
            }
            channels[ch][j] = x;
        }
    }

    for (auto& channel : sections)
        for (auto& section : channel)
            if (! std::isfinite (section.s1) || ! std::isfinite (section.s2))
                section = {};

    if (isSilent (ch0, n) && isSilent (ch1, n))
        for (auto& channel : sections)
            for (auto& section : channel)
                if (std::abs (section.s1) < restThreshold && std::abs (section.s2) < restThreshold)
                    section = {};
}

void BypassAllPass::holdInput (float x0, float x1) noexcept
{
    // At the Nyquist frequency the band state is 0 and the low-pass state follows the input.
    const float inputs[2] = { x0, x1 };
    for (size_t ch = 0; ch < 2; ++ch)
        for (auto& section : sections[ch])
            section = { 0.0f, inputs[ch] };
}

void BypassAllPass::clearChannel (int channel) noexcept
{
    if (channel >= 0 && channel < 2)
        sections[static_cast<size_t> (channel)].fill ({});
}
} // namespace tamberlune

#include "engine/lane/BypassAllPass.h"

#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double butterworthDamping = 1.4142135623730951;
constexpr float restThreshold = 1.0e-15f;

bool isQuiet (float v) noexcept
{
    return std::abs (v) < restThreshold;
}
} // namespace

void BypassAllPass::prepare (double rate) noexcept
{
    sampleRate = std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
    splitHz = { 0.0f, 0.0f };
    reset();
    setSplit (defaults::lowMidHz1, defaults::midHighHz1, false); // where the crossovers start
}

void BypassAllPass::reset() noexcept
{
    for (auto& channel : sections)
        channel.fill ({});
}

void BypassAllPass::setSplit (float lowMidHz, float midHighHz, bool heard) noexcept
{
    const double upper = std::max (1.0, std::min (20000.0, 0.45 * 0.5 * sampleRate));
    const float frequencies[2] = { lowMidHz, midHighHz };
    for (size_t s = 0; s < 2; ++s)
        if (! (frequencies[s] == splitHz[s]))
        {
            splitHz[s] = frequencies[s];
            const double hz =
                std::isfinite (frequencies[s]) ? std::clamp (static_cast<double> (frequencies[s]), 1.0, upper) : upper;
            targets[s] = 1.0 / std::tan (pi * hz / sampleRate);
        }
    if (isFollowingSplit() && (! heard || holdsNothing()))
        for (size_t s = 0; s < 2; ++s)
        {
            tunings[s] = targets[s];
            current[s] = coefficients (targets[s]);
        }
}

bool BypassAllPass::holdsNothing() const noexcept
{
    for (const auto& channel : sections)
        for (const auto& section : channel)
            if (section.s1 != 0.0f || section.s2 != 0.0f)
                return false;
    return true;
}

BypassAllPass::Coefficients BypassAllPass::coefficients (double tuning) noexcept
{
    // With h = 1 / g: a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g^2 a1, without a tangent per step.
    const double h = tuning;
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

float BypassAllPass::run (Channel& channel, const std::array<Coefficients, 2>& c, float x) noexcept
{
    // At rest, a quiet input passes unchanged.
    const auto isClear = [&channel]
    { return channel[0].s1 == 0.0f && channel[0].s2 == 0.0f && channel[1].s1 == 0.0f && channel[1].s2 == 0.0f; };
    if (isQuiet (x) && isClear())
        return x;

    const float y = step (channel[1], c[1], step (channel[0], c[0], x));
    if (isQuiet (x) && isQuiet (channel[0].s1) && isQuiet (channel[0].s2) && isQuiet (channel[1].s1)
        && isQuiet (channel[1].s2))
    {
        channel.fill ({});
        return x;
    }
    return y;
}

void BypassAllPass::moveTowardsSplit() noexcept
{
    for (size_t s = 0; s < 2; ++s)
        if (tunings[s] != targets[s])
        {
            tunings[s] = tunings[s] < targets[s] ? std::min (tunings[s] + tuningPace, targets[s])
                                                 : std::max (tunings[s] - tuningPace, targets[s]);
            current[s] = coefficients (tunings[s]);
        }
}

void BypassAllPass::process (float* ch0, float* ch1, int n) noexcept
{
    if (isFollowingSplit() && holdsNothing())
        setSplit (splitHz[0], splitHz[1], false);

    for (int i = 0; i < n; ++i)
    {
        if (isFollowingSplit())
            moveTowardsSplit();
        ch0[i] = run (sections[0], current, ch0[i]);
        ch1[i] = run (sections[1], current, ch1[i]);
    }

    for (auto& channel : sections)
        for (auto& section : channel)
            if (! std::isfinite (section.s1) || ! std::isfinite (section.s2))
                section = {};
}

} // namespace tamberlune

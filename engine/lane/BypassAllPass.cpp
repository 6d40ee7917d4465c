/*
 * Runs each channel's raw input through two cascaded second-order all-pass sections, using the
 * coefficients the caller hands in per block. process walks the samples and calls run, which
 * chains step over the low/mid and then the mid/high section. Each channel keeps its own two
 * section states. continueChannel lets one instance take over another's channel states.
 */
#include "engine/lane/BypassAllPass.h"

#include <cmath>

namespace tamberlune
{
namespace
{
constexpr double butterworthDamping = 1.4142135623730951;
constexpr float restThreshold = 1.0e-15f;

bool isQuiet (float v) noexcept
{
    return std::abs (v) < restThreshold;
}
} // namespace

void BypassAllPass::reset() noexcept
{
    for (auto& channel : sections)
        channel.fill ({});
}

float BypassAllPass::step (Section& s, const Coefficients& c, float x) noexcept
{
    // v1 is the section's band-pass output. x − 2·√2·v1 keeps the magnitude flat and turns only
    // the phase.
    const float v3 = x - s.s2;
    const float v1 = c.a1 * s.s1 + c.a2 * v3;
    const float v2 = s.s2 + c.a2 * s.s1 + c.a3 * v3;
    // Trapezoidal state update: each state becomes 2v minus its old value.
    s.s1 = v1 + v1 - s.s1;
    s.s2 = v2 + v2 - s.s2;
    return x - static_cast<float> (2.0 * butterworthDamping) * v1;
}

float BypassAllPass::run (Channel& channel, const ChannelTunings& c, float x) noexcept
{
    // At rest, a quiet input passes unchanged.
    const auto isClear = [&channel]
    { return channel[0].s1 == 0.0f && channel[0].s2 == 0.0f && channel[1].s1 == 0.0f && channel[1].s2 == 0.0f; };
    // A quiet input with all four states at zero skips the arithmetic and passes through.
    if (isQuiet (x) && isClear())
        return x;

    const float y = step (channel[1], c[1], step (channel[0], c[0], x));
    // Once the input and every state fall below 1e-15, the states are cleared and x itself is
    // returned, so the output rejoins the input bit for bit.
    if (isQuiet (x) && isQuiet (channel[0].s1) && isQuiet (channel[0].s2) && isQuiet (channel[1].s1)
        && isQuiet (channel[1].s2))
    {
        channel.fill ({});
        return x;
    }
    return y;
}

void BypassAllPass::process (float* ch0, float* ch1, int n, const std::array<ChannelTunings, 2>& tunings) noexcept
{
    float* channels[2] = { ch0, ch1 };
    for (size_t c = 0; c < 2; ++c)
    {
        float* x = channels[c];
        if (x == nullptr)
            continue;
        auto& channel = sections[c];
        for (int i = 0; i < n; ++i)
            x[i] = run (channel, tunings[c], x[i]);
        // A state that went non-finite would keep every later sample non-finite, so it is cleared
        // at block end.
        for (auto& section : channel)
            if (! std::isfinite (section.s1) || ! std::isfinite (section.s2))
                section = {};
    }
}

void BypassAllPass::continueChannel (int channel, const BypassAllPass& other, int fromChannel) noexcept
{
    // Out-of-range channel indices are ignored.
    if (channel >= 0 && channel < 2 && fromChannel >= 0 && fromChannel < 2)
        sections[static_cast<size_t> (channel)] = other.sections[static_cast<size_t> (fromChannel)];
}
} // namespace tamberlune

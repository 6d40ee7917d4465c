// Plain data: one lane's settings for one block, a value copied freely on any thread. The router
// fills one from the parameter cache on the audio thread for every sub-block.
#pragma once

#include "BandAmounts.h"

#include <cstdint>

namespace tamberlune
{
/** One lane's parameters for one block. The seven fields drive … barkhausen are
    the mid band's shaper amounts; low and high hold the other two bands'. The
    lane replaces non-finite values and clamps the rest when it takes a record. */
struct LaneParameters
{
    bool enabled = true;
    bool bypass = false;
    bool dcBlock = true;
    int quality = 1; // 0 Live, 1 Design, 2 Mix, 3 Master
    std::uint32_t seed = 0x10000;
    bool laneBypass = false;
    float mix = 1.0f;
    float inputGain = 0.0f;  // dB
    float outputTrim = 0.0f; // dB
    float drive = 0.0f;      // dB
    float bias = 0.0f;
    float hysteresis = 0.5f;
    float saturation = 0.5f;
    float memory = 0.5f;
    float coupling = 0.15f;
    float barkhausen = 0.0f;
    float lowMidHz = 20.0f;
    float midHighHz = 20000.0f;
    float bandMixLo = 1.0f;
    float bandMixMid = 1.0f;
    float bandMixHi = 1.0f;
    BandAmounts low;
    BandAmounts high;

    BandAmounts mid() const noexcept { return { drive, bias, hysteresis, saturation, memory, coupling, barkhausen }; }
};
} // namespace tamberlune

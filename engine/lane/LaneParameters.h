// Plain data: one lane's settings for one block, a value copied freely on any thread. The router
// fills one from the parameter cache on the audio thread for every sub-block.
#pragma once

#include "engine/lane/BandAmounts.h"

#include <cstdint>

namespace tamberlune
{
/** One lane's parameters for one block. The seven fields drive … barkhausen are
    the mid band's shaper amounts; low and high hold the other two bands'. A record
    starts at the parameter defaults (lane 1's IDs name them; the table keeps lane 2's
    equal). The lane replaces non-finite values and clamps the rest, with the limits of
    the parameter table, when it takes a record. */
struct LaneParameters
{
    bool enabled = defaults::enabled;
    bool bypass = defaults::bypass;
    bool dcBlock = defaults::dcBlock;
    int quality = defaults::quality; // 0 Live, 1 Design, 2 Mix, 3 Master
    std::uint32_t seed = 0x10000;
    bool laneBypass = defaults::laneABypass;
    float mix = defaults::mix;
    float inputGain = defaults::inputGain1;  // dB
    float outputTrim = defaults::outputTrim; // dB
    // The mid band's shaper amounts: drive (dB), bias, hysteresis, saturation, memory, coupling, barkhausen.
#define TAMBERLUNE_MID_AMOUNT(amount) float amount = defaults::amount;
    TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_MID_AMOUNT)
#undef TAMBERLUNE_MID_AMOUNT
    float lowMidHz = defaults::lowMidHz1;
    float midHighHz = defaults::midHighHz1;
    float bandMixLo = defaults::bandMixLo1;
    float bandMixMid = defaults::bandMixMid1;
    float bandMixHi = defaults::bandMixHi1;
    BandAmounts low;
    BandAmounts high;

    BandAmounts mid() const noexcept
    {
        BandAmounts amounts;
#define TAMBERLUNE_GET_MID_AMOUNT(amount) amounts.amount = amount;
        TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_GET_MID_AMOUNT)
#undef TAMBERLUNE_GET_MID_AMOUNT
        return amounts;
    }
    void setMid (const BandAmounts& amounts) noexcept
    {
#define TAMBERLUNE_SET_MID_AMOUNT(amount) amount = amounts.amount;
        TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_SET_MID_AMOUNT)
#undef TAMBERLUNE_SET_MID_AMOUNT
    }

    /** A band's amount (band 0 low, 1 mid, 2 high). */
    float& amount (int band, ShaperAmount which) noexcept
    {
        if (band == 1)
        {
            switch (which)
            {
#define TAMBERLUNE_MID_AMOUNT_CASE(name)                                                                               \
    case ShaperAmount::name: return name;
                TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_MID_AMOUNT_CASE)
#undef TAMBERLUNE_MID_AMOUNT_CASE
            }
        }
        return (band == 0 ? low : high)[which];
    }
};
} // namespace tamberlune

// Plain data: one band's shaper amounts, a value copied freely on any thread.
#pragma once

#include "engine/parameters/ParameterIds.h"

namespace tamberlune
{
/** The seven shaper amounts of one frequency band (drive in dB), in the order of
    TAMBERLUNE_SHAPER_AMOUNTS. Every band starts at the parameter defaults (the table keeps
    the bands' defaults equal; the mid band's are named). */
struct BandAmounts
{
#define TAMBERLUNE_BAND_AMOUNT(amount) float amount = defaults::amount;
    TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_BAND_AMOUNT)
#undef TAMBERLUNE_BAND_AMOUNT

    /** The amount's member. */
    float& operator[] (ShaperAmount amount) noexcept
    {
        switch (amount)
        {
#define TAMBERLUNE_AMOUNT_CASE(name)                                                                                   \
    case ShaperAmount::name: return name;
            TAMBERLUNE_SHAPER_AMOUNTS (TAMBERLUNE_AMOUNT_CASE)
#undef TAMBERLUNE_AMOUNT_CASE
        }
        return drive;
    }
};
} // namespace tamberlune

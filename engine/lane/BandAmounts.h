// Plain data: one band's shaper amounts, a value copied freely on any thread.
#pragma once

#include "engine/parameters/ParameterIds.h"

namespace tamberlune
{
/** The seven shaper amounts of one frequency band. Every band starts at the parameter
    defaults (the table keeps the bands' defaults equal; the mid band's are named). */
struct BandAmounts
{
    float drive = defaults::drive; // dB
    float bias = defaults::bias;
    float hysteresis = defaults::hysteresis;
    float saturation = defaults::saturation;
    float memory = defaults::memory;
    float coupling = defaults::coupling;
    float barkhausen = defaults::barkhausen;
};
} // namespace tamberlune

// Plain data: one band's shaper amounts, a value copied freely on any thread.
#pragma once

namespace tamberlune
{
/** The seven shaper amounts of one frequency band. */
struct BandAmounts
{
    float drive = 0.0f; // dB
    float bias = 0.0f;
    float hysteresis = 0.5f;
    float saturation = 0.5f;
    float memory = 0.5f;
    float coupling = 0.15f;
    float barkhausen = 0.0f;
};
} // namespace tamberlune

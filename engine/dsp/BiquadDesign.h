// Plain data: the type and numbers of a biquad design; a value copied freely on any thread.
#pragma once

#include <cstdint>

namespace tamberlune
{
/** Response types of a biquad section (also reachable as Biquad::Type). */
enum class BiquadType : std::uint8_t
{
    LowPass = 0,
    HighPass = 1,
    BandPass = 2,
    Notch = 3,
    AllPass = 4,
    Peak = 5,
    LowShelf = 6,
    HighShelf = 7
};

/** The requested response of a biquad section. gainDb is used by Peak and the shelves only. */
struct BiquadDesign
{
    BiquadType type = BiquadType::LowPass;
    double frequencyHz = 1000.0;
    double q = 0.7071067811865476;
    double gainDb = 0.0;
};
} // namespace tamberlune

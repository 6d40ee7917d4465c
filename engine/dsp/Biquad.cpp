/*
 * Turns a BiquadDesign into five normalised coefficients for one transposed direct form II
 * section, then runs that section one sample at a time. setSampleRate and setDesign both go
 * through design. design clamps the request, writes the clamped values back into storedDesign, and
 * then either sets the coefficients or falls back to pass-through. processSample reads only the
 * coefficients and the two states s1 and s2. setSampleRate clears the states but setDesign does
 * not, so a redesign while running keeps the filter's memory unless it ends in pass-through.
 */
#include "engine/dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double maxFrequencyHz = 20000.0;
constexpr double minFrequencyHz = 1.0;
// Corners stay below 0.45 of the Nyquist frequency, where the bilinear design stays well behaved.
constexpr double nyquistFraction = 0.45 * 0.5;
// With silence at the input, states below this (-300 dB) are cleared: the section then comes to
// rest at exact zero instead of circling the level the denormal offset holds it at.
constexpr float restThreshold = 1.0e-15f;
} // namespace

void Biquad::setSampleRate (double newSampleRate) noexcept
{
    // A non-finite rate becomes 48 kHz, and the floor of 1 keeps each later division by sampleRate
    // finite.
    if (! std::isfinite (newSampleRate))
        newSampleRate = 48000.0;
    sampleRate = std::max (1.0, newSampleRate);
    s1 = s2 = 0.0f;
    // Redesigns because w0 and the frequency ceiling both depend on the rate.
    design (storedDesign);
    prepared = true;
}

void Biquad::setDesign (const BiquadDesign& newDesign) noexcept
{
    storedDesign = newDesign;
    design (newDesign);
}

void Biquad::design (const BiquadDesign& requested) noexcept
{
    const auto requestedType = static_cast<unsigned> (requested.type);
    // A type value above 7, for example from a cast byte, is stored as LowPass but produces
    // pass-through.
    const bool validType = requestedType <= 7u;
    const Type type = validType ? requested.type : Type::LowPass;
    const double q = std::clamp (requested.q, 0.01, 100.0);
    const double gainDb = std::clamp (requested.gainDb, -60.0, 36.0);
    storedDesign.type = type;
    storedDesign.q = q;
    storedDesign.gainDb = gainDb;

    // At 48 kHz the ceiling is 0.225 × 48000 = 10800 Hz, so a 15 kHz request is stored as 10800.
    // Below about 4.44 Hz of sample rate the ceiling drops under 1 Hz and the section passes
    // through.
    const double upperLimit = nyquistFraction * sampleRate;
    if (! validType || upperLimit < minFrequencyHz)
    {
        storedDesign.frequencyHz = std::clamp (requested.frequencyHz, minFrequencyHz, maxFrequencyHz);
        becomePassThrough();
        return;
    }

    const double f = std::clamp (requested.frequencyHz, minFrequencyHz, std::min (maxFrequencyHz, upperLimit));
    storedDesign.frequencyHz = f;

    const double w0 = 2.0 * pi * f / sampleRate;
    const double c = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * q);
    // A is the square root of the linear gain: +6 dB gives about 1.41.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double twoRootAAlpha = 2.0 * std::sqrt (A) * alpha;

    // This denominator serves LowPass to AllPass; Peak and the shelves replace it.
    double rb0 = 1.0, rb1 = 0.0, rb2 = 0.0, ra0 = 1.0 + alpha, ra1 = -2.0 * c, ra2 = 1.0 - alpha;
    switch (type)
    {
        case Type::LowPass:
            rb0 = (1.0 - c) / 2.0;
            rb1 = 1.0 - c;
            rb2 = (1.0 - c) / 2.0;
            break;
        case Type::HighPass:
            rb0 = (1.0 + c) / 2.0;
            rb1 = -(1.0 + c);
            rb2 = (1.0 + c) / 2.0;
            break;
        case Type::BandPass:
            rb0 = alpha;
            rb1 = 0.0;
            rb2 = -alpha;
            break;
        case Type::Notch:
            rb0 = 1.0;
            rb1 = -2.0 * c;
            rb2 = 1.0;
            break;
        case Type::AllPass:
            rb0 = 1.0 - alpha;
            rb1 = -2.0 * c;
            rb2 = 1.0 + alpha;
            break;
        case Type::Peak:
            rb0 = 1.0 + alpha * A;
            rb1 = -2.0 * c;
            rb2 = 1.0 - alpha * A;
            ra0 = 1.0 + alpha / A;
            ra2 = 1.0 - alpha / A;
            break;
        case Type::LowShelf:
            rb0 = A * ((A + 1.0) - (A - 1.0) * c + twoRootAAlpha);
            rb1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
            rb2 = A * ((A + 1.0) - (A - 1.0) * c - twoRootAAlpha);
            ra0 = (A + 1.0) + (A - 1.0) * c + twoRootAAlpha;
            ra1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
            ra2 = (A + 1.0) + (A - 1.0) * c - twoRootAAlpha;
            break;
        case Type::HighShelf:
            rb0 = A * ((A + 1.0) + (A - 1.0) * c + twoRootAAlpha);
            rb1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
            rb2 = A * ((A + 1.0) + (A - 1.0) * c - twoRootAAlpha);
            ra0 = (A + 1.0) - (A - 1.0) * c + twoRootAAlpha;
            ra1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
            ra2 = (A + 1.0) - (A - 1.0) * c - twoRootAAlpha;
            break;
    }

    // A zero or non-finite a0 cannot be divided out, so the section passes through.
    if (! std::isfinite (ra0) || ra0 == 0.0)
    {
        becomePassThrough();
        return;
    }
    // Dividing by a0 makes a0 one, which processSample leaves out. The narrowing to float can
    // still overflow, which the check below catches.
    const float nb0 = static_cast<float> (rb0 / ra0);
    const float nb1 = static_cast<float> (rb1 / ra0);
    const float nb2 = static_cast<float> (rb2 / ra0);
    const float na1 = static_cast<float> (ra1 / ra0);
    const float na2 = static_cast<float> (ra2 / ra0);
    if (! (std::isfinite (nb0) && std::isfinite (nb1) && std::isfinite (nb2) && std::isfinite (na1)
           && std::isfinite (na2)))
    {
        becomePassThrough();
        return;
    }
    b0 = nb0;
    b1 = nb1;
    b2 = nb2;
    a1 = na1;
    a2 = na2;
    // processSample adds this offset to s2 to keep decaying tails out of the subnormal range;
    // pass-through sets it to 0 instead.
    denormalOffset = 1.0e-25f;
    passThrough = false;
}

void Biquad::becomePassThrough() noexcept
{
    b0 = 1.0f;
    b1 = b2 = a1 = a2 = 0.0f;
    s1 = s2 = 0.0f;
    denormalOffset = 0.0f;
    passThrough = true;
}

float Biquad::processSample (float x) noexcept
{
    // Non-finite input or state silences the section and outputs 0.
    if (! std::isfinite (x) || ! std::isfinite (s1) || ! std::isfinite (s2))
    {
        s1 = s2 = 0.0f;
        return 0.0f;
    }
    const float y = b0 * x + s1;
    float nextS1 = b1 * x - a1 * y + s2;
    float nextS2 = b2 * x - a2 * y;
    // Small states are cleared only when the input is exactly zero. Once both states are zero,
    // later zero inputs keep them zero with no offset added, so the output rests at exact 0.
    if (x == 0.0f && std::fabs (nextS1) < restThreshold && std::fabs (nextS2) < restThreshold)
        nextS1 = nextS2 = 0.0f;
    else
        nextS2 += denormalOffset;
    s1 = nextS1;
    s2 = nextS2;
    // The states are stored first, so an overflow in this step still clears them.
    if (! std::isfinite (y) || ! std::isfinite (nextS1) || ! std::isfinite (nextS2))
    {
        s1 = s2 = 0.0f;
        return 0.0f;
    }
    return y;
}

void Biquad::reset() noexcept
{
    s1 = s2 = 0.0f;
}
} // namespace tamberlune

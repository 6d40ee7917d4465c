// Threads: not shared: one caller at a time. Nothing allocates, locks or fails, so every member
// may run on the audio thread.
#pragma once

#include "engine/dsp/BiquadDesign.h"

namespace tamberlune
{
/** One second-order section (Audio EQ Cookbook responses) in transposed direct form II.
    Designed in double precision, run in single precision. Non-finite input or state resets the
    section to silence; a tiny offset keeps decaying tails out of the subnormal range, and with
    silence at the input, states below -300 dB are cleared, so the section comes to rest at zero. */
class Biquad
{
public:
    using Type = BiquadType;

    /** Clears the state, stores the rate and redesigns with the stored design. */
    void setSampleRate (double newSampleRate) noexcept;
    /** Stores the design and computes the coefficients from it. */
    void setDesign (const BiquadDesign& newDesign) noexcept;
    /** Computes the coefficients; out-of-range values are clamped and stored. */
    void design (const BiquadDesign& requested) noexcept;
    float processSample (float x) noexcept;
    void reset() noexcept;

    float getB0() const noexcept { return b0; }
    float getB1() const noexcept { return b1; }
    float getB2() const noexcept { return b2; }
    float getA1() const noexcept { return a1; }
    float getA2() const noexcept { return a2; }
    float getS1() const noexcept { return s1; }
    float getS2() const noexcept { return s2; }
    double getSampleRate() const noexcept { return sampleRate; }
    const BiquadDesign& getDesign() const noexcept { return storedDesign; }
    bool isPrepared() const noexcept { return prepared; }
    bool isPassThrough() const noexcept { return passThrough; }

private:
    void becomePassThrough() noexcept;

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float denormalOffset = 0.0f;
    double sampleRate = 48000.0;
    BiquadDesign storedDesign;
    bool prepared = false;
    bool passThrough = false;
};
} // namespace tamberlune

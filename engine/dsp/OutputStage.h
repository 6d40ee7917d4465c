// Threads: owned by one lane. prepare runs only while no block is processed; every other member
// may run on the audio thread. Nothing allocates, locks or fails.
#pragma once

#include "engine/dsp/OnePoleSmoother.h"

namespace tamberlune
{
/** Smoothed dry/wet blend and output trim of a lane; the gain-only form serves the light path. */
class OutputStage
{
public:
    /** Mix glides with 15 ms, gain with 30 ms, stepped per base-rate sample. */
    void prepare (float sampleRate) noexcept;
    /** mix is clamped to 0..1, trim to -24..24 dB; the first call after prepare or reset jumps. */
    void setTargets (float mix, float trimDb) noexcept;
    void process (const float* dryL, const float* dryR, const float* wetL, const float* wetR, int n, float* outL,
                  float* outR) noexcept;
    void processGainOnly (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept;
    void reset() noexcept;

    float getMixTarget() const noexcept { return mixTarget; }
    float getGainTarget() const noexcept { return gainTarget; }
    const OnePoleSmoother& getMixSmoother() const noexcept { return mixSmoother; }

private:
    OnePoleSmoother mixSmoother;
    OnePoleSmoother gainSmoother;
    float mixTarget = 1.0f;
    float gainTarget = 1.0f;
};
} // namespace tamberlune

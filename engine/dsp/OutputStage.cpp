/*
 * Blends dry and wet signals and applies the output trim sample by sample, with mix and gain each
 * read from its own one-pole smoother; setTargets feeds both smoothers, and process or
 * processGainOnly steps each of them once per sample.
 */
#include "engine/dsp/OutputStage.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{
void OutputStage::prepare (float sampleRate) noexcept
{
    mixSmoother.configure (sampleRate, 0.015f);
    gainSmoother.configure (sampleRate, 0.03f);
}

void OutputStage::setTargets (float mix, float trimDb) noexcept
{
    mixTarget = std::clamp (mix, 0.0f, 1.0f);
    // dB to linear as exp(dB / 20 * ln 10) = 10^(dB / 20): -6 dB gives about 0.501, and the 24 dB
    // limit gives about 15.85.
    gainTarget = std::exp (std::clamp (trimDb, -24.0f, 24.0f) / 20.0f * 2.3025851f);
    mixSmoother.setTarget (mixTarget);
    gainSmoother.setTarget (gainTarget);
}

void OutputStage::process (const float* dryL, const float* dryR, const float* wetL, const float* wetR, int n,
                           float* outL, float* outR) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float m = mixSmoother.step();
        const float g = gainSmoother.step();
        const float dm = 1.0f - m;
        outL[i] = (dm * dryL[i] + m * wetL[i]) * g;
        outR[i] = (dm * dryR[i] + m * wetR[i]) * g;
    }
}

void OutputStage::processGainOnly (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // The mix smoother steps even though its value goes unused, so it keeps gliding in time
        // and stays in step with the gain when the full path resumes.
        mixSmoother.step();
        const float g = gainSmoother.step();
        outL[i] = g * inL[i];
        outR[i] = g * inR[i];
    }
}

void OutputStage::reset() noexcept
{
    mixSmoother.reset();
    gainSmoother.reset();
}
} // namespace tamberlune

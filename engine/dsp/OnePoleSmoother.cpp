/*
 * Computes the per-sample decay from a time constant and returns the smoother to its uninitialised
 * state.
 */
#include "engine/dsp/OnePoleSmoother.h"

#include <cmath>

namespace tamberlune
{
void OnePoleSmoother::configure (float sampleRate, float seconds) noexcept
{
    a = std::exp (-1.0f / (sampleRate * seconds));
    oneMinusA = 1.0f - a;
    current = 0.0f;
    initialised = false;
}
} // namespace tamberlune

/*
 * Sets the per-sample glide factor from a time constant, then clears the value and target.
 */
#include "engine/dsp/ParameterGlide.h"

#include <cmath>

namespace tamberlune
{
void ParameterGlide::configure (float sampleRate, float seconds) noexcept
{
    a = std::exp (-1.0f / (sampleRate * seconds));
    reset();
}
} // namespace tamberlune

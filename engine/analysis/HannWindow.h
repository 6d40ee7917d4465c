// Pure functions over the caller's buffer: any thread, no allocation.
#pragma once

#include <cstddef>

namespace tamberlune
{

/** The periodic Hann window w[i] = 0.5 − 0.5 cos (2πi / N), in single
    precision: w[0] = 0 and no sample reaches 1 at the end. */
struct HannWindow
{
    static void fill (float* window, std::size_t length) noexcept;

    /** Mean of the window values (0.5 for the lengths used here), never below 0.1. */
    static float gain (const float* window, std::size_t length) noexcept;
};

} // namespace tamberlune

// Pure function: any thread, no allocation.
#pragma once

namespace tamberlune
{
/** Langevin function L(x) = coth(x) - 1/x, odd, |L| < 1, slope 1/3 at 0. Relative error below
    1e-6 over the whole range: a series near 0, one exp further out. NaN gives NaN. */
float langevin (float x) noexcept;
} // namespace tamberlune

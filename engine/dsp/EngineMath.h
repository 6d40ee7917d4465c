// Pure functions of their arguments: any thread, no allocation.
#pragma once

namespace tamberlune
{
/** Non-finite gives 0, otherwise clamped to 0..1. */
float clampUnit (float x) noexcept;

/** Rounds a choice value to an index in 0..n-1; non-finite gives the fallback (when valid). */
int choiceIndexFromValue (float x, int n, int fallback) noexcept;
} // namespace tamberlune

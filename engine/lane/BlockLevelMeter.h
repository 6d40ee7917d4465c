// Threads: stateless; the processor calls it on the audio thread once per block. It only stores
// into MeterLevels' relaxed atomics, so the editor may read them at any time.
#pragma once

#include "engine/lane/MeterLevels.h"

namespace tamberlune
{
/** dB of the RMS of a block from its sum of squares: −120 for no samples or an
    RMS at or below 1e-10. */
float rmsToDecibels (float sumOfSquares, int count) noexcept;

/** Measures a block's input and output levels into MeterLevels. Only channels
    0 and 1 count; right is null for a mono block. The lane levels follow the
    routing: linked, both lanes read the whole signal; unlinked stereo, left and
    right; unlinked mid/side, mid and side. */
class BlockLevelMeter
{
public:
    static void measureInput (MeterLevels& levels, const float* left, const float* right, int n, bool link,
                              bool midSide) noexcept;
    static void measureOutput (MeterLevels& levels, const float* left, const float* right, int n, bool link,
                               bool midSide) noexcept;
};
} // namespace tamberlune

/*
 * Measures one block's RMS levels in dB into MeterLevels, once for the input and once for the
 * output. Both entry points ignore an empty block or a null left channel. A null right channel
 * makes a mono block, whose one level goes to the whole signal and both lanes while the side level
 * reads silence. For stereo, sumBlock gathers every sum of squares in one pass, and setLevels
 * turns them into the whole, side and lane levels, chosen by link and midSide. The output also
 * gets a correlation from the same sums.
 */
#include "engine/lane/BlockLevelMeter.h"

#include <cmath>
#include <initializer_list>

namespace tamberlune
{
namespace
{
float rmsDecibels (float rms) noexcept
{
    // The floor keeps log10 away from zero. Example: an RMS of 0.5 gives 20·log10(0.5) ≈ −6.02 dB.
    return rms > 1e-10f ? 20.0f * std::log10 (rms) : MeterLevels::silenceDb;
}

// n must be above zero; the measure functions reject smaller blocks before any sum reaches here.
float rms (float sumOfSquares, int n) noexcept
{
    return std::sqrt (sumOfSquares / static_cast<float> (n));
}

struct BlockSums
{
    float left = 0.0f, right = 0.0f, product = 0.0f, mid = 0.0f, side = 0.0f;
};

BlockSums sumBlock (const float* left, const float* right, int n) noexcept
{
    BlockSums s;
    for (int i = 0; i < n; ++i)
    {
        const float l = left[i], r = right[i];
        // Halving makes a mono signal (l = r) give mid = l and side = 0. Example: l = 1, r = 0.5
        // gives mid 0.75 and side 0.25.
        const float mid = (l + r) * 0.5f, side = (l - r) * 0.5f;
        s.left += l * l;
        s.right += r * r;
        s.product += l * r;
        s.mid += mid * mid;
        s.side += side * side;
    }
    return s;
}

float monoDecibels (const float* samples, int n) noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        sum += samples[i] * samples[i];
    return rmsToDecibels (sum, n);
}

/** Sets the whole-signal, side and lane levels of one side (input or output). */
void setLevels (const BlockSums& s, int n, bool link, bool midSide, MeterLevels::Level& whole,
                MeterLevels::Level& sideLevel, MeterLevels::Level& lane1, MeterLevels::Level& lane2) noexcept
{
    const float rmsL = rms (s.left, n), rmsR = rms (s.right, n);
    // The whole level is the dB of the mean of the two channel RMS values, not of the summed
    // signal. Example: rmsL 1 and rmsR 0 give 0.5, about −6 dB.
    const float wholeDb = rmsDecibels ((rmsL + rmsR) * 0.5f);
    const float sideDb = rmsToDecibels (s.side, n);
    whole.set (wholeDb);
    sideLevel.set (sideDb);
    if (link)
    {
        lane1.set (wholeDb);
        lane2.set (wholeDb);
    }
    else if (midSide)
    {
        lane1.set (rmsToDecibels (s.mid, n));
        lane2.set (sideDb);
    }
    else
    {
        lane1.set (rmsDecibels (rmsL));
        lane2.set (rmsDecibels (rmsR));
    }
}
} // namespace

float rmsToDecibels (float sumOfSquares, int count) noexcept
{
    // Returning before the division keeps a zero count from producing NaN.
    if (count <= 0)
        return MeterLevels::silenceDb;
    return rmsDecibels (rms (sumOfSquares, count));
}

void BlockLevelMeter::measureInput (MeterLevels& levels, const float* left, const float* right, int n, bool link,
                                    bool midSide) noexcept
{
    if (n <= 0 || left == nullptr)
        return;

    if (right == nullptr)
    {
        const float db = monoDecibels (left, n);
        for (auto* level : { &levels.inputDb, &levels.lane1InputDb, &levels.lane2InputDb })
            level->set (db);
        levels.inputSideDb.set (MeterLevels::silenceDb);
        return;
    }

    setLevels (sumBlock (left, right, n), n, link, midSide, levels.inputDb, levels.inputSideDb, levels.lane1InputDb,
               levels.lane2InputDb);
}

void BlockLevelMeter::measureOutput (MeterLevels& levels, const float* left, const float* right, int n, bool link,
                                     bool midSide) noexcept
{
    if (n <= 0 || left == nullptr)
        return;

    if (right == nullptr)
    {
        const float db = monoDecibels (left, n);
        for (auto* level : { &levels.outputDb, &levels.lane1OutputDb, &levels.lane2OutputDb })
            level->set (db);
        // A mono block compares a channel with itself, so correlation is 1.
        levels.outputCorrelation.set (1.0f);
        levels.outputSideDb.set (MeterLevels::silenceDb);
        return;
    }

    const auto sums = sumBlock (left, right, n);
    setLevels (sums, n, link, midSide, levels.outputDb, levels.outputSideDb, levels.lane1OutputDb,
               levels.lane2OutputDb);
    // Correlation is Σlr / √(Σl²·Σr²) and lies between −1 and 1; r = −l gives −1. When either
    // channel is about silent, it reads 0 rather than dividing by almost nothing.
    const float root = std::sqrt (sums.left * sums.right);
    levels.outputCorrelation.set (root > 1e-20f ? sums.product / root : 0.0f);
}
} // namespace tamberlune

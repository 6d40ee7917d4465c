// The lane's three-band split with its dry path, both channels, per base-rate sample:
// steady, under continuous automation (small moves every block) and under jumps
// (a new target every block, which the split glides towards).
#include "engine/lane/ThreeBandSplitter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

using tamberlune::ThreeBandSplitter;

namespace
{
constexpr int blockSize = 512;

std::vector<float> makeTone (double cyclesPerSample)
{
    std::vector<float> v (blockSize);
    // cyclesPerSample is a fraction of the sample rate: at 48 kHz, 0.01 is 480 Hz and 0.02 is 960
    // Hz, both between the 200 Hz and 2000 Hz split points.
    for (int i = 0; i < blockSize; ++i)
        v[static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (2.0 * M_PI * cyclesPerSample * i));
    return v;
}

enum class Motion
{
    steady,
    automated,
    jumping
};

void runSplit (benchmark::State& state, Motion motion)
{
    const auto inL = makeTone (0.01), inR = makeTone (0.02);
    // Eight buffers: low, mid, high and dry, with left in the even slot and right in the odd slot
    // of each pair.
    std::array<std::vector<float>, 8> out;
    for (auto& buffer : out)
        buffer.assign (blockSize, 0.0f);
    ThreeBandSplitter::Outputs split;
    for (size_t c = 0; c < 2; ++c)
    {
        split.low[c] = out[c].data();
        split.mid[c] = out[2 + c].data();
        split.high[c] = out[4 + c].data();
        split.dry[c] = out[6 + c].data();
    }
    ThreeBandSplitter splitter;
    splitter.prepare (48000.0);
    // Set once before the loop, so the steady case never moves its split points.
    splitter.setFrequencies (200.0f, 2000.0f);

    int blockIndex = 0;
    for (auto _ : state)
    {
        ++blockIndex;
        if (motion == Motion::automated)
        {
            // wobble steps from 1.00 to 1.15 by 0.01 and falls back every 16 blocks; for example,
            // block 5 asks for 210 Hz and 2100 Hz.
            const float wobble = 1.0f + 0.01f * static_cast<float> (blockIndex % 16);
            splitter.setFrequencies (200.0f * wobble, 2000.0f * wobble);
        }
        else if (motion == Motion::jumping)
        {
            // Odd blocks ask for 800 Hz and 8000 Hz, even blocks for 200 Hz and 2000 Hz, so every
            // block sets a target four times away from the last one.
            const bool high = (blockIndex & 1) != 0;
            splitter.setFrequencies (high ? 800.0f : 200.0f, high ? 8000.0f : 2000.0f);
        }
        splitter.process (inL.data(), inR.data(), split, blockSize);
        benchmark::DoNotOptimize (out[0].data());
        benchmark::ClobberMemory();
    }
    // Each iteration counts 512 samples, one per base-rate sample of the channel pair, so both
    // channels share one per_sample figure.
    state.counters["per_sample"] = benchmark::Counter (
        static_cast<double> (blockSize), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ThreeBandSplitStereo (benchmark::State& state)
{
    runSplit (state, Motion::steady);
}

void BM_ThreeBandSplitStereoAutomated (benchmark::State& state)
{
    runSplit (state, Motion::automated);
}

void BM_ThreeBandSplitStereoJumping (benchmark::State& state)
{
    runSplit (state, Motion::jumping);
}
} // namespace

BENCHMARK (BM_ThreeBandSplitStereo);
BENCHMARK (BM_ThreeBandSplitStereoAutomated);
BENCHMARK (BM_ThreeBandSplitStereoJumping);

// The raw input through the split's all-passes, as every lane runs it on every path, both
// channels, per base-rate sample: at rest on the split, and following a moved split.
#include "engine/lane/BypassAllPass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using tamberlune::BypassAllPass;

namespace
{
constexpr int blockSize = 512;

void BM_BypassAllPass (benchmark::State& state)
{
    const bool following = state.range (0) != 0;
    BypassAllPass allPass;
    allPass.prepare (48000.0);
    allPass.setSplit (200.0f, 3000.0f, false);
    std::vector<float> left (blockSize), right (blockSize);
    long block = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const double phase = 2.0 * M_PI * 0.01 * static_cast<double> (block * blockSize + i);
            left[static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (phase));
            right[static_cast<size_t> (i)] = left[static_cast<size_t> (i)];
        }
        // A split that keeps moving between two far points: the sections never arrive.
        if (following)
            allPass.setSplit ((block / 16) % 2 == 0 ? 20.0f : 2000.0f, 3000.0f, true);
        allPass.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        ++block;
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (BM_BypassAllPass)->ArgName ("following")->Arg (0)->Arg (1);

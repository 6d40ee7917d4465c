// The raw input through the split's all-passes, as every lane runs it on every path, both
// channels, per base-rate sample: at rest on the split, and at a tuning that changes every
// 32 samples, as while the split glides.
#include "engine/lane/BypassAllPass.h"
#include "engine/lane/ThreeBandSplitter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

using tamberlune::BypassAllPass;
using tamberlune::ThreeBandSplitter;

namespace
{
constexpr int blockSize = 512;
// The following case walks each block in chunks of this many samples and changes the tuning at
// each chunk, as the split does while it glides.
constexpr int retuneInterval = ThreeBandSplitter::glideInterval;

// Both channels get the same tunings, taken from the splitter's tune at 48 kHz; only its a1, a2
// and a3 are kept for each all-pass.
std::array<BypassAllPass::ChannelTunings, 2> tuningsAt (double lowMidHz, double midHighHz)
{
    const auto coefficients = [] (double hz)
    {
        const auto t = ThreeBandSplitter::tune (hz, 48000.0);
        return BypassAllPass::Coefficients { t.a1, t.a2, t.a3 };
    };
    const BypassAllPass::ChannelTunings channel { coefficients (lowMidHz), coefficients (midHighHz) };
    return { channel, channel };
}

void BM_BypassAllPass (benchmark::State& state)
{
    const bool following = state.range (0) != 0;
    BypassAllPass allPass;
    const auto resting = tuningsAt (200.0, 3000.0);
    // Differs from resting only in the low/mid crossover (210 Hz against 200 Hz), so alternating
    // the two retunes one all-pass and leaves the other unchanged.
    const auto moved = tuningsAt (210.0, 3000.0);
    std::vector<float> left (blockSize), right (blockSize);
    long block = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The phase counts from the absolute sample index, so the sine runs on across blocks;
            // 0.01 cycles per sample is 480 Hz at 48 kHz.
            const double phase = 2.0 * M_PI * 0.01 * static_cast<double> (block * blockSize + i);
            left[static_cast<size_t> (i)] = 0.5f * static_cast<float> (std::sin (phase));
            right[static_cast<size_t> (i)] = left[static_cast<size_t> (i)];
        }
        // Even chunks take resting and odd chunks take moved, so the tuning changes at every chunk
        // boundary; with 32-sample chunks a 512-sample block holds 16 chunks, 8 of each.
        if (following)
            for (int start = 0; start < blockSize; start += retuneInterval)
                allPass.process (left.data() + start, right.data() + start, retuneInterval,
                                 (start / retuneInterval) % 2 == 0 ? resting : moved);
        else
            allPass.process (left.data(), right.data(), blockSize, resting);
        benchmark::DoNotOptimize (left.data());
        ++block;
    }
    // One item is one sample per channel, so the rate reads as base-rate samples per second.
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (BM_BypassAllPass)->ArgName ("following")->Arg (0)->Arg (1);

/*
 * Times the Oversampler's stereo round trip (up, then down) at factors 2, 4 and 8 against the
 * reference oversampler, which runs one channel per call, and times one stereo Linkwitz-Riley
 * split, all on 256-sample blocks of sine input. Each benchmark builds its buffers and processors
 * once, outside the timed loop, and then processes the same block again on every iteration, so
 * filter state carries over from one iteration to the next. After the loop, reportPerSample turns
 * the iteration rate into time per base-rate sample.
 */
#include "engine/dsp/LinkwitzRileyCrossover.h"
#include "engine/dsp/Oversampler.h"
#include "tests/engine/reference/ReferenceOversampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Every benchmark reports "per_sample": seconds per base-rate sample (e.g. 12n = 12 ns).
using namespace tamberlune;

namespace
{
constexpr int blockSize = 256;

// Sample i is 0.8·sin(step·i), so step is the phase advance in radians per sample and the peak
// stays at 0.8.
std::vector<float> makeSine (int length, double step)
{
    std::vector<float> s (static_cast<std::size_t> (length));
    for (int i = 0; i < length; ++i)
        s[static_cast<std::size_t> (i)] = static_cast<float> (0.8 * std::sin (step * i));
    return s;
}

void reportPerSample (benchmark::State& state)
{
    // blockSize times the iteration count, divided by the elapsed time, gives samples per second;
    // kInvert turns that into seconds per sample. For example, 256 samples in 3.072 µs reports 12
    // ns.
    state.counters["per_sample"] = benchmark::Counter (
        static_cast<double> (blockSize), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Stereo up and down, arg: factor
void BM_OversamplerUpDown (benchmark::State& state)
{
    const int factor = static_cast<int> (state.range (0));
    const auto inL = makeSine (blockSize, 0.01), inR = makeSine (blockSize, 0.02);
    // The up buffers hold eight times the block, the largest factor registered below, so every
    // argument fits.
    std::vector<float> upL (blockSize * 8), upR (blockSize * 8), outL (blockSize), outR (blockSize);
    Oversampler oversampler;
    oversampler.prepare (blockSize);
    oversampler.setFactor (factor);
    for (auto _ : state)
    {
        oversampler.upsampleStereo (inL.data(), inR.data(), blockSize, upL.data(), upR.data());
        oversampler.downsampleStereo (upL.data(), upR.data(), blockSize, outL.data(), outR.data());
        // DoNotOptimize together with ClobberMemory keeps the output writes from being dropped as
        // dead stores.
        benchmark::DoNotOptimize (outL.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}

void BM_OversamplerUpDownReference (benchmark::State& state)
{
    const int factor = static_cast<int> (state.range (0));
    const auto inL = makeSine (blockSize, 0.01), inR = makeSine (blockSize, 0.02);
    std::vector<float> upL (blockSize * 8), upR (blockSize * 8), outL (blockSize), outR (blockSize);
    // The reference oversampler takes its factor at construction, and each channel gets its own
    // upsample and downsample call, with a last argument of 0 for left and 1 for right.
    reference::ReferenceOversampler oversampler (factor);
    for (auto _ : state)
    {
        oversampler.upsample (inL.data(), blockSize, upL.data(), 0);
        oversampler.upsample (inR.data(), blockSize, upR.data(), 1);
        oversampler.downsample (upL.data(), blockSize, outL.data(), 0);
        oversampler.downsample (upR.data(), blockSize, outR.data(), 1);
        benchmark::DoNotOptimize (outL.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}

// One Linkwitz-Riley split on a stereo pair (one crossover per channel).
void BM_CrossoverPair (benchmark::State& state)
{
    const auto inL = makeSine (blockSize, 0.01), inR = makeSine (blockSize, 0.02);
    std::vector<float> lowL (blockSize), highL (blockSize), lowR (blockSize), highR (blockSize);
    LinkwitzRileyCrossover left, right;
    // Both crossovers split at 1 kHz at 48 kHz. At that rate the input tones (0.01 and 0.02 rad
    // per sample) are near 76 Hz and 153 Hz, mostly below the split.
    left.prepare (48000.0, 1000.0);
    right.prepare (48000.0, 1000.0);
    for (auto _ : state)
    {
        left.process (inL.data(), lowL.data(), highL.data(), blockSize);
        right.process (inR.data(), lowR.data(), highR.data(), blockSize);
        benchmark::DoNotOptimize (lowL.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}
} // namespace

// Each form runs at factors 2, 4 and 8 under the argument name "factor".
BENCHMARK (BM_OversamplerUpDown)->ArgName ("factor")->Arg (2)->Arg (4)->Arg (8);
BENCHMARK (BM_OversamplerUpDownReference)->ArgName ("factor")->Arg (2)->Arg (4)->Arg (8);
BENCHMARK (BM_CrossoverPair);

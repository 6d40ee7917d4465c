/*
 * Times JilesAthertonShaper alone in mono and stereo, and three shapers gathered in a ShaperBank
 * with a chosen instruction set. It also times that bank while one shaper's amounts change every
 * block, the plain scalar shapers, and a full stereo band (oversample, shape, downsample) against
 * its reference counterpart. Shaper inputs are generated at the oversampled length that
 * factorForQuality gives for each quality, while blockSize counts base-rate samples. Every shaper
 * gets the same busyAmounts before timing. The bank benchmarks clear the bank and add its channels
 * again inside the loop, so that setup is part of the timed cost.
 */
#include "engine/dsp/JilesAthertonShaper.h"
#include "engine/dsp/Langevin.h"
#include "engine/dsp/Oversampler.h"
#include "engine/dsp/ShaperBank.h"
#include "tests/engine/reference/ReferenceOversampler.h"
#include "tests/engine/reference/ReferenceShaper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Every benchmark reports "per_sample": seconds per base-rate sample (e.g. 120n = 120 ns); the
// shaper benchmarks also "per_channel_sample": the same per shaper channel, to compare forms that
// run different numbers of channels at once.
using namespace tamberlune;

namespace
{
constexpr int blockSize = 256;
constexpr float sampleRate = 48000.0f;

struct Signal
{
    // Both channels always have the same length.
    std::vector<float> left, right;
};

// A busy signal at the oversampled rate: two sines and a slow swell, about full scale.
Signal makeSignal (int length)
{
    Signal s { std::vector<float> (static_cast<std::size_t> (length)),
               std::vector<float> (static_cast<std::size_t> (length)) };
    for (int i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i);
        // Each channel is a slow sine plus a faster one. Left peaks can reach 0.9 + 0.3 = 1.2 and
        // right peaks 0.8 + 0.2 = 1.0.
        s.left[static_cast<std::size_t> (i)] =
            static_cast<float> (0.9 * std::sin (0.0021 * t) + 0.3 * std::sin (0.07 * t));
        s.right[static_cast<std::size_t> (i)] =
            static_cast<float> (0.8 * std::sin (0.0017 * t + 1.0) + 0.2 * std::sin (0.11 * t));
    }
    return s;
}

void reportPerSample (benchmark::State& state, int channels = 0)
{
    state.counters["per_sample"] = benchmark::Counter (
        static_cast<double> (blockSize), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The default of 0 leaves out per_channel_sample. With 6 channels, each iteration counts 256·6
    // = 1536 channel samples, so that figure is a sixth of per_sample.
    if (channels > 0)
        state.counters["per_channel_sample"] =
            benchmark::Counter (static_cast<double> (blockSize * channels),
                                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Seven amounts, passed in this order after 7u and the quality. BM_ShaperBankGlide swings index 0
// between -12 and 12 and index 2 between 0.1 and 0.9.
constexpr float busyAmounts[7] = { 6.0f, 0.1f, 0.6f, 0.5f, 0.5f, 0.3f, 0.2f };

void setBusy (JilesAthertonShaper& shaper, int quality)
{
    shaper.setParameters (7u, quality, busyAmounts[0], busyAmounts[1], busyAmounts[2], busyAmounts[3], busyAmounts[4],
                          busyAmounts[5], busyAmounts[6]);
}

// args: quality, channels
void BM_Shaper (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    // Only 2 selects stereo; any other channel argument runs processMono on the left signal.
    const bool stereo = state.range (1) == 2;
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize * factor);
    // out is built from makeSignal only to get the oversampled length.
    Signal out = makeSignal (blockSize * factor);
    JilesAthertonShaper shaper;
    shaper.prepare (sampleRate, blockSize);
    setBusy (shaper, quality);
    for (auto _ : state)
    {
        if (stereo)
            shaper.processStereo (in.left.data(), in.right.data(), blockSize, out.left.data(), out.right.data());
        else
            shaper.processMono (in.left.data(), blockSize, out.left.data());
        benchmark::DoNotOptimize (out.left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state, stereo ? 2 : 1);
}

// A lane's three bands in one bank: 3 channels (mono lane) or 6 (stereo lane).
// args: quality, channels, instruction set (0 SSE2, 1 widest)
void BM_ShaperBank (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    const int channels = static_cast<int> (state.range (1));
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize * factor);
    // Three outputs, one per band, each copied from the same generated signal.
    std::vector<Signal> out (3, makeSignal (blockSize * factor));
    JilesAthertonShaper shapers[3];
    ShaperBank bank;
    // A nonzero third argument picks the widest set the machine offers and zero forces SSE2. On a
    // machine whose widest set is SSE2, both runs measure the same code.
    bank.setInstructionSet (state.range (2) != 0 ? ShaperBank::widestAvailable() : ShaperBank::InstructionSet::sse2);
    for (auto& shaper : shapers)
    {
        shaper.prepare (sampleRate, blockSize);
        setBusy (shaper, quality);
    }
    for (auto _ : state)
    {
        bank.clear();
        for (std::size_t b = 0; b < 3; ++b)
        {
            // All three bands read the same input. Left is channel 0 and right is channel 1, and
            // right is added only for the 6-channel case.
            bank.addChannel (shapers[b], 0, in.left.data(), out[b].left.data());
            if (channels == 6)
                bank.addChannel (shapers[b], 1, in.right.data(), out[b].right.data());
        }
        bank.process (blockSize);
        benchmark::DoNotOptimize (out[0].left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state, channels);
}

// A stereo lane's three bands in one bank at Master while the mid band's amounts glide through the
// whole block, as dense automation keeps them: nothing (0), the drive alone (1, only the drive gain
// is computed again) or the drive with the hysteresis (2, every coefficient is).
void BM_ShaperBankGlide (benchmark::State& state)
{
    const int gliding = static_cast<int> (state.range (0));
    constexpr int quality = JilesAthertonShaper::masterQuality;
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize * factor);
    std::vector<Signal> out (3, makeSignal (blockSize * factor));
    JilesAthertonShaper shapers[3];
    ShaperBank bank;
    for (auto& shaper : shapers)
    {
        shaper.prepare (sampleRate, blockSize);
        setBusy (shaper, quality);
    }
    bool high = false;
    for (auto _ : state)
    {
        // high flips every iteration, so consecutive blocks alternate targets and the mid band
        // never settles.
        high = ! high;
        // gliding 1 moves only index 0 (-12 or 12); gliding 2 also moves index 2 (0.1 or 0.9).
        // gliding 0 never calls setParameters in the loop.
        if (gliding > 0)
            shapers[1].setParameters (7u, quality, high ? 12.0f : -12.0f, busyAmounts[1],
                                      gliding > 1 ? (high ? 0.9f : 0.1f) : busyAmounts[2], busyAmounts[3],
                                      busyAmounts[4], busyAmounts[5], busyAmounts[6]);
        bank.clear();
        for (std::size_t b = 0; b < 3; ++b)
        {
            bank.addChannel (shapers[b], 0, in.left.data(), out[b].left.data());
            bank.addChannel (shapers[b], 1, in.right.data(), out[b].right.data());
        }
        bank.process (blockSize);
        // The mid band's output is the one kept observable, since that band is the one whose
        // amounts change.
        benchmark::DoNotOptimize (out[1].left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state, 6);
}

// The plain scalar form: with the double-precision Langevin function (the tests' yardstick) or
// with the product's single-precision one.
template <typename PlainShaper>
void BM_ShaperPlain (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    const int channels = static_cast<int> (state.range (1));
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize * factor);
    Signal out = makeSignal (blockSize * factor);
    // The plain shapers take the sample rate at construction and the whole amounts array at once.
    PlainShaper shaper (sampleRate);
    shaper.setParameters (7u, quality, busyAmounts);
    // Both channel pointers are always passed; with channels set to 1, the second entry is left
    // unused.
    const float* up[] = { in.left.data(), in.right.data() };
    float* shaped[] = { out.left.data(), out.right.data() };
    for (auto _ : state)
    {
        shaper.process (up, shaped, channels, blockSize);
        benchmark::DoNotOptimize (out.left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state, channels);
}

void shaperArgs (benchmark::internal::Benchmark* b)
{
    // Four qualities × two channel counts give eight runs for each benchmark that applies this.
    b->ArgNames ({ "quality", "channels" });
    for (int quality = 0; quality <= 3; ++quality)
        for (int channels : { 1, 2 })
            b->Args ({ quality, channels });
}

// One stereo band of a lane: up, shape, down. arg: quality
void BM_StereoBand (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize);
    // The oversampled buffers are eight blocks long whatever the quality, so they fit as long as
    // factorForQuality stays at or below 8.
    Signal up = makeSignal (blockSize * 8), shaped = makeSignal (blockSize * 8), out = makeSignal (blockSize);
    Oversampler oversampler;
    oversampler.prepare (blockSize);
    oversampler.setFactor (factor);
    JilesAthertonShaper shaper;
    shaper.prepare (sampleRate, blockSize);
    setBusy (shaper, quality);
    for (auto _ : state)
    {
        // Unlike BM_Shaper, the input here is base-rate length and the oversampler makes the
        // oversampled signal.
        oversampler.upsampleStereo (in.left.data(), in.right.data(), blockSize, up.left.data(), up.right.data());
        shaper.processStereo (up.left.data(), up.right.data(), blockSize, shaped.left.data(), shaped.right.data());
        oversampler.downsampleStereo (shaped.left.data(), shaped.right.data(), blockSize, out.left.data(),
                                      out.right.data());
        benchmark::DoNotOptimize (out.left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}

void BM_StereoBandReference (benchmark::State& state)
{
    const int quality = static_cast<int> (state.range (0));
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    const Signal in = makeSignal (blockSize);
    Signal up = makeSignal (blockSize * 8), shaped = makeSignal (blockSize * 8), out = makeSignal (blockSize);
    reference::ReferenceOversampler oversampler (factor);
    reference::ReferenceShaper shaper (sampleRate);
    shaper.setParameters (7u, quality, busyAmounts);
    // The shaper reads the upsampled buffers and writes the shaped ones through these pointer
    // arrays, which are fixed before the loop.
    const float* upPointers[] = { up.left.data(), up.right.data() };
    float* shapedPointers[] = { shaped.left.data(), shaped.right.data() };
    for (auto _ : state)
    {
        oversampler.upsample (in.left.data(), blockSize, up.left.data(), 0);
        oversampler.upsample (in.right.data(), blockSize, up.right.data(), 1);
        shaper.process (upPointers, shapedPointers, 2, blockSize);
        oversampler.downsample (shaped.left.data(), blockSize, out.left.data(), 0);
        oversampler.downsample (shaped.right.data(), blockSize, out.right.data(), 1);
        benchmark::DoNotOptimize (out.left.data());
        benchmark::ClobberMemory();
    }
    reportPerSample (state);
}
} // namespace

BENCHMARK (BM_Shaper)->Apply (shaperArgs);
// Name replaces the template-style name in reports with BM_ShaperReference and
// BM_ShaperPlainSingle.
BENCHMARK_TEMPLATE (BM_ShaperPlain, reference::ReferenceShaper)->Name ("BM_ShaperReference")->Apply (shaperArgs);
BENCHMARK_TEMPLATE (BM_ShaperPlain, reference::PlainShaper<langevin>)
    ->Name ("BM_ShaperPlainSingle")
    ->Apply (shaperArgs);
// 4 qualities × 2 channel counts × 2 instruction-set choices make 16 runs.
BENCHMARK (BM_ShaperBank)
    ->ArgNames ({ "quality", "channels", "widest" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 3, 6 }, { 0, 1 } });
// DenseRange gives gliding 0, 1 and 2.
BENCHMARK (BM_ShaperBankGlide)->ArgName ("gliding")->DenseRange (0, 2);
BENCHMARK (BM_StereoBand)->ArgName ("quality")->DenseRange (0, 3);
BENCHMARK (BM_StereoBandReference)->ArgName ("quality")->DenseRange (0, 3);

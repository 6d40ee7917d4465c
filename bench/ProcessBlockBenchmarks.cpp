// processBlock as a host drives it: 48 kHz, blocks of 512, -12 dBFS (RMS)
// stereo noise. Reports the real-time factor (audio time / processing time on
// one core), the median and the slowest block. A second benchmark plays a tone,
// lets it decay and then feeds silence, and reports the cost of each phase.
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using test_support::setPlain;

// Parameters are set as plain values and prepareToPlay comes last, so the processor is prepared
// with these settings in place. midSide true sets link 0 and stereoMode 1, false sets link 1 and
// stereoMode 0, and grain goes to all six barkhausen ids.
void configure (TamberluneAudioProcessor& p, int quality, bool midSide, float grain)
{
    setPlain (p, "quality", static_cast<float> (quality));
    setPlain (p, "link", midSide ? 0.0f : 1.0f);
    setPlain (p, "stereoMode", midSide ? 1.0f : 0.0f);
    setPlain (p, "drive", 6.0f);
    setPlain (p, "drive2", 6.0f);
    for (const char* id :
         { "barkhausen", "barkhausen2", "barkhausenLo", "barkhausenLo2", "barkhausenHi", "barkhausenHi2" })
        setPlain (p, id, grain);
    p.prepareToPlay (sampleRate, blockSize);
}

/** One second of uniform noise at -12 dBFS RMS on two channels. */
juce::AudioBuffer<float> noise()
{
    // Uniform noise on [-A, A] has an RMS of A/√3, so A = 10^(-12/20)·√3 ≈ 0.251·1.732 ≈ 0.435
    // gives -12 dBFS RMS. The fixed seed 1234 gives every run the same samples.
    const float amplitude = std::pow (10.0f, -12.0f / 20.0f) * std::sqrt (3.0f);
    juce::AudioBuffer<float> buffer (2, static_cast<int> (sampleRate));
    juce::Random random (1234);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    // nth_element puts the value that belongs at index size/2 in sorted order there. For an even
    // count this is the upper of the two middle values, not their mean. The vector is taken by
    // value, so the caller's order is untouched.
    std::nth_element (values.begin(), values.begin() + static_cast<long> (values.size() / 2), values.end());
    return values[values.size() / 2];
}

/** Times one processBlock call in microseconds. */
double timedBlock (TamberluneAudioProcessor& p, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const auto start = std::chrono::steady_clock::now();
    p.processBlock (block, midi);
    const auto end = std::chrono::steady_clock::now();
    // This runs after the end time is read, so keeping the output observable adds nothing to the
    // measured time.
    benchmark::DoNotOptimize (block.getReadPointer (0));
    return std::chrono::duration<double, std::micro> (end - start).count();
}

void runNoise (benchmark::State& state, int quality, bool midSide, float grain, int numChannels)
{
    TamberluneAudioProcessor processor;
    configure (processor, quality, midSide, grain);
    const auto source = noise();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;
    int offset = 0;
    auto nextInput = [&]
    {
        for (int c = 0; c < numChannels; ++c)
            block.copyFrom (c, 0, source, c, offset, blockSize);
        // The offset wraps modulo 48000 - 512 = 47488, so offset + blockSize never passes the end
        // of the one-second source. The source has two channels, so numChannels can be at most 2.
        offset = (offset + blockSize) % (source.getNumSamples() - blockSize);
    };

    // These 50 blocks (50·512/48000 ≈ 0.53 s of audio) are timed but their times are thrown away.
    for (int i = 0; i < 50; ++i) // let smoothers and tails settle
    {
        nextInput();
        timedBlock (processor, block, midi);
    }

    std::vector<double> times;
    // Reserving up front means runs of up to 100000 blocks never reallocate the vector inside the
    // loop.
    times.reserve (100000);
    for (auto _ : state)
    {
        nextInput();
        const double us = timedBlock (processor, block, midi);
        times.push_back (us);
        // With manual time, the reported time covers only the processBlock call, not the input
        // copy or the push_back.
        state.SetIterationTime (us * 1e-6);
    }

    double total = 0.0;
    for (double t : times)
        total += t;
    // For example, 1000 blocks are 1000·512/48000 ≈ 10.67 s of audio. If they took 0.1 s in total,
    // realtime_x is about 107.
    const double audioSeconds = static_cast<double> (times.size()) * blockSize / sampleRate;
    const double med = median (times);
    const double slowest = times.empty() ? 0.0 : *std::max_element (times.begin(), times.end());
    state.counters["realtime_x"] = total > 0.0 ? audioSeconds / (total * 1e-6) : 0.0;
    state.counters["median_us"] = med;
    state.counters["slowest_us"] = slowest;
    state.counters["slowest_per_median"] = med > 0.0 ? slowest / med : 0.0;
    // Preemption on a busy machine shows up in the slowest block; the 99.9th
    // percentile tells whether the engine itself has slow blocks.
    std::sort (times.begin(), times.end());
    // The sort comes after median, which works on its own copy. The index is size·999/1000,
    // clamped to the last element: 1000 times gives index 999 (the slowest), 10000 gives 9990.
    const double p999 = times.empty() ? 0.0 : times[std::min (times.size() - 1, times.size() * 999 / 1000)];
    state.counters["p999_per_median"] = med > 0.0 ? p999 / med : 0.0;
}

void processBlockNoise (benchmark::State& state)
{
    // Arguments: quality, midSide (nonzero turns it on) and grain (nonzero sets the barkhausen
    // amounts to 0.1, zero sets them to 0). There are always two channels.
    runNoise (state, static_cast<int> (state.range (0)), state.range (1) != 0, state.range (2) != 0 ? 0.1f : 0.0f, 2);
}

// A mono bus: one channel through lane 1.
void processBlockNoiseMono (benchmark::State& state)
{
    runNoise (state, static_cast<int> (state.range (0)), false, 0.0f, 1);
}

void toneDecaySilence (benchmark::State& state)
{
    TamberluneAudioProcessor processor;
    configure (processor, static_cast<int> (state.range (0)), false, 0.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // At 512 samples per block: 94 blocks are 48128 samples ≈ 1.003 s, 29 are ≈ 0.309 s and 188
    // are ≈ 2.005 s.
    const int toneBlocks = 94, decayBlocks = 29, silenceBlocks = 188; // 1 s, 0.3 s (the tail), 2 s
    std::vector<double> tone, decay, silence;
    // phase persists across iterations, so each iteration's tone continues from where the last one
    // stopped. step is 2π·1000/48000 rad per sample, which makes a 1 kHz tone.
    double phase = 0.0;
    const double step = 2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;
    for (auto _ : state)
    {
        for (int b = 0; b < toneBlocks + decayBlocks + silenceBlocks; ++b)
        {
            if (b < toneBlocks)
            {
                for (int i = 0; i < blockSize; ++i, phase += step)
                    block.setSample (0, i, 0.35f * static_cast<float> (std::sin (phase)));
                // Right copies left, so both channels carry the same tone with a 0.35 peak.
                block.copyFrom (1, 0, block, 0, 0, blockSize);
            }
            else
            {
                // Decay and silence blocks get the same zeroed input; the decay blocks differ only
                // in the bucket their time goes to.
                block.clear();
            }
            const double us = timedBlock (processor, block, midi);
            (b < toneBlocks ? tone : (b < toneBlocks + decayBlocks ? decay : silence)).push_back (us);
        }
    }
    // Each median pools that phase's blocks from every iteration; for example, 4 iterations give
    // 376 tone blocks.
    state.counters["tone_median_us"] = median (tone);
    state.counters["decay_median_us"] = median (decay);
    state.counters["silence_median_us"] = median (silence);
    state.counters["silence_per_tone"] = median (tone) > 0.0 ? median (silence) / median (tone) : 0.0;
}
} // namespace

// 4 qualities × 2 stereo modes × 2 grain settings make 16 runs, each continuing until at least one
// second of manually timed processing.
BENCHMARK (processBlockNoise)
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 }, { 0, 1 } })
    ->ArgNames ({ "quality", "midSide", "grain" })
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);

BENCHMARK (processBlockNoiseMono)
    ->ArgName ("quality")
    ->DenseRange (0, 3)
    ->UseManualTime()
    ->Unit (benchmark::kMicrosecond)
    ->MinTime (1.0);

// A fixed 4 iterations of 311 blocks each. Without manual time, the reported time is each whole
// iteration, including the tone generation and bookkeeping.
BENCHMARK (toneDecaySilence)->Arg (1)->Arg (3)->ArgName ("quality")->Iterations (4)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The initialiser lives until main returns, so JUCE is set up before any processor is built
    // and stays set up through every benchmark.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    // Any argument the library does not recognise ends the program with status 1 before anything
    // runs.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

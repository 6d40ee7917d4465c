// The editor's analyser tick (all six update calls) and the audio thread's
// share of the analysis (the pushes of one lane per block).

#include "engine/analysis/Fft.h"
#include "engine/lane/LaneEngine.h"
#include "engine/lane/LaneParameters.h"
#include "engine/analysis/SpectrumAnalyser.h"
#include "engine/analysis/THDAnalyser.h"
#include "engine/analysis/XYLoopCapture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace tamberlune;

// Every push is at most this many samples, because pushSpan and the silence loop cut spans into
// chunks of this size. The analysers are prepared for the same block size.
constexpr int blockSize = 512;

// Bundles the three analysers that one lane feeds. push is the audio thread's share, four feeds
// per block, and update is the editor's share, so two lanes make the six update calls of a tick.
struct LaneAnalysers
{
    explicit LaneAnalysers (double rate)
    {
        spectrum.prepare (rate, 4096, 0, 512);
        xyLoop->prepare (static_cast<float> (rate), blockSize);
        thd->prepare (static_cast<float> (rate), blockSize);
    }

    void push (const float* input, const float* wet, const float* output, int n)
    {
        // The spectrum compares the lane's input (channel 0) with its output (channel 1). The X-Y
        // loop pairs input with the shaped signal, and the THD analyser sees only the shaped
        // signal.
        spectrum.pushSamples (0, input, static_cast<std::size_t> (n));
        spectrum.pushSamples (1, output, static_cast<std::size_t> (n));
        xyLoop->pushPairs (input, wet, n);
        thd->pushSamples (wet, n);
    }

    void update()
    {
        spectrum.update();
        xyLoop->update();
        thd->update();
    }

    // Built with 2; push writes channels 0 and 1.
    SpectrumAnalyser spectrum { 2 };
    std::unique_ptr<XYLoopCapture> xyLoop = std::make_unique<XYLoopCapture>();
    std::unique_ptr<THDAnalyser> thd = std::make_unique<THDAnalyser>();
};

/** A distorted 997 Hz tone: input, shaped signal and output of a lane. */
struct TestSignal
{
    // All three signals have length samples and stay in step, so index i in each belongs to the
    // same instant.
    TestSignal (double rate, std::size_t length) : input (length), wet (length), output (length)
    {
        for (std::size_t i = 0; i < length; ++i)
        {
            // x is a 997 Hz sine of amplitude 0.7. Example at the peak: x = 0.7 gives wet =
            // tanh(1.4) ≈ 0.885 and output ≈ 0.793, so the shaped signal carries harmonics for the
            // THD analyser.
            const double x = 0.7 * std::sin (6.283185307179586 * 997.0 * double (i) / rate);
            input[i] = static_cast<float> (x);
            wet[i] = static_cast<float> (std::tanh (2.0 * x));
            output[i] = 0.5f * (input[i] + wet[i]);
        }
    }

    std::vector<float> input, wet, output;
};

// Feeds the first samples of signal in blockSize chunks, with a shorter last chunk. For example,
// 1600 samples (48 kHz / 30) give three blocks of 512 and one of 64. samples must not exceed the
// signal's length.
void pushSpan (LaneAnalysers& lane, const TestSignal& signal, std::size_t samples)
{
    for (std::size_t start = 0; start < samples; start += blockSize)
    {
        const int n = static_cast<int> (std::min<std::size_t> (blockSize, samples - start));
        lane.push (signal.input.data() + start, signal.wet.data() + start, signal.output.data() + start, n);
    }
}

/** One 30 Hz tick with unlinked stereo: both lanes got 1/30 s of audio. */
void BM_EditorTick (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    // ceil keeps a whole tick at any rate: 1600 samples at 48 kHz, 3200 at 96 kHz and 6400 at 192
    // kHz.
    const auto samplesPerTick = static_cast<std::size_t> (std::ceil (rate / 30.0));
    LaneAnalysers laneA (rate), laneB (rate);
    const TestSignal signal (rate, samplesPerTick);

    // Eight untimed ticks first, so the timed updates start from analysers that have already taken
    // in audio and run update.
    for (int warmUp = 0; warmUp < 8; ++warmUp)
    {
        pushSpan (laneA, signal, samplesPerTick);
        pushSpan (laneB, signal, samplesPerTick);
        laneA.update();
        laneB.update();
    }

    for (auto _ : state)
    {
        // Pushing is the audio thread's work, so it is paused and only the two updates, the
        // editor's tick, are timed.
        state.PauseTiming();
        pushSpan (laneA, signal, samplesPerTick);
        pushSpan (laneB, signal, samplesPerTick);
        state.ResumeTiming();
        laneA.update();
        laneB.update();
    }
}
BENCHMARK (BM_EditorTick)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);

/** One 30 Hz tick while the host streams silence (what resting lanes give the analysers:
    zeros), once the displays have come to rest after a tone. */
void BM_EditorTickOnSilence (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    const auto samplesPerTick = static_cast<std::size_t> (std::ceil (rate / 30.0));
    LaneAnalysers laneA (rate), laneB (rate);
    const TestSignal tone (rate, samplesPerTick);
    const std::vector<float> zeros (samplesPerTick, 0.0f);
    // Same chunking as pushSpan, but all three pointers read the one zero buffer.
    const auto pushSilence = [&] (LaneAnalysers& lane)
    {
        for (std::size_t start = 0; start < samplesPerTick; start += blockSize)
        {
            const int n = static_cast<int> (std::min<std::size_t> (blockSize, samplesPerTick - start));
            lane.push (zeros.data(), zeros.data(), zeros.data(), n);
        }
    };

    for (int tick = 0; tick < 8; ++tick)
    {
        pushSpan (laneA, tone, samplesPerTick);
        pushSpan (laneB, tone, samplesPerTick);
        laneA.update();
        laneB.update();
    }

    // Ten seconds of silence: every display falls back to rest.
    for (int tick = 0; tick < 300; ++tick)
    {
        pushSilence (laneA);
        pushSilence (laneB);
        laneA.update();
        laneB.update();
    }

    // Timed exactly like BM_EditorTick, so the two results compare an update on silence with an
    // update on a tone.
    for (auto _ : state)
    {
        state.PauseTiming();
        pushSilence (laneA);
        pushSilence (laneB);
        state.ResumeTiming();
        laneA.update();
        laneB.update();
    }
}
BENCHMARK (BM_EditorTickOnSilence)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);

/** The worst tick: every ring of both lanes full when the editor looks. */
void BM_WorstEditorTick (benchmark::State& state)
{
    const double rate = static_cast<double> (state.range (0));
    LaneAnalysers laneA (rate), laneB (rate);
    // One block more than THDAnalyser::ringCapacity, all of it pushed before each timed update, so
    // the THD analyser receives more samples than its ring holds.
    const TestSignal signal (rate, THDAnalyser::ringCapacity + blockSize);

    for (auto _ : state)
    {
        state.PauseTiming();
        pushSpan (laneA, signal, signal.input.size());
        pushSpan (laneB, signal, signal.input.size());
        state.ResumeTiming();
        laneA.update();
        laneB.update();
    }
}
BENCHMARK (BM_WorstEditorTick)->Arg (48000)->Arg (192000)->Unit (benchmark::kMicrosecond);

/** Audio-thread cost of one lane's analysis pushes for one 512-sample block. */
void BM_LaneAnalysisPushes (benchmark::State& state)
{
    LaneAnalysers lane (48000.0);
    const TestSignal signal (48000.0, blockSize);
    constexpr int blocksPerDrain = 16; // well inside every ring

    // Only the sixteen pushes are timed. The untimed update after each batch does the editor's
    // side, as between real blocks.
    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerDrain; ++block)
            lane.push (signal.input.data(), signal.wet.data(), signal.output.data(), blockSize);
        state.PauseTiming();
        lane.update();
        state.ResumeTiming();
    }
    // Items are blocks, so the reported item rate is blocks per second.
    state.SetItemsProcessed (state.iterations() * blocksPerDrain);
    // kIsRate divides the block count by elapsed time, and kInvert turns that rate back into
    // seconds per block. time_per_block is therefore the timed cost of one block's pushes.
    state.counters["time_per_block"] = benchmark::Counter (double (state.iterations() * blocksPerDrain),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_LaneAnalysisPushes)->Unit (benchmark::kMicrosecond);

/** One linked stereo lane (default parameters, quality Design) processing
    512-sample blocks, without (0) and with (1) all three analysers attached;
    the difference is the taps' audio-thread cost. */
void BM_LaneWithAndWithoutTaps (benchmark::State& state)
{
    // Argument 0 runs the lane alone; argument 1 runs it with the analysers attached as its sinks.
    const bool withTaps = state.range (0) != 0;
    LaneAnalysers analysers (48000.0);
    LaneEngine lane;
    lane.prepare (48000.0f, blockSize);
    lane.setParameters (LaneParameters {});
    lane.stereoPairMode = true;
    if (withTaps)
        lane.setAnalysisSinks (&analysers.spectrum, analysers.xyLoop.get(), analysers.thd.get());

    const TestSignal signal (48000.0, blockSize);
    std::vector<float> left (blockSize), right (blockSize);
    constexpr int blocksPerDrain = 16;

    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerDrain; ++block)
        {
            // DoNotOptimize marks the left output as used, so the processing of each block cannot
            // be dropped from the timed loop.
            lane.process (signal.input.data(), signal.wet.data(), left.data(), right.data(), blockSize);
            benchmark::DoNotOptimize (left.data());
        }
        state.PauseTiming();
        // Without taps, these pushes give the analysers the same kind of input that the attached
        // lane would, so update does comparable work in both runs.
        if (! withTaps) // the same editor work in both runs, so both see the same caches
            for (int block = 0; block < blocksPerDrain; ++block)
                analysers.push (signal.input.data(), signal.wet.data(), left.data(), blockSize);
        analysers.update();
        state.ResumeTiming();
    }
    // Same per-block time as in BM_LaneAnalysisPushes, here covering process plus whatever the
    // attached taps add.
    state.counters["time_per_block"] = benchmark::Counter (double (state.iterations() * blocksPerDrain),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_LaneWithAndWithoutTaps)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

void BM_Fft (benchmark::State& state)
{
    Fft fft;
    // Transform size from the benchmark argument. The frame is a fixed sine of that length.
    fft.prepare (static_cast<std::size_t> (state.range (0)));
    std::vector<float> frame (fft.getSize());
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<float> (std::sin (0.01 * double (i)));
    for (auto _ : state)
    {
        fft.performForward (frame.data());
        // Marks the magnitudes as used, so each forward transform counts as needed.
        benchmark::DoNotOptimize (fft.getMagnitudes());
    }
}
BENCHMARK (BM_Fft)->Arg (4096)->Arg (65536)->Unit (benchmark::kMicrosecond);

} // namespace

// Expands to a main function that runs every benchmark registered above.
BENCHMARK_MAIN();

/*
 * Tests the multichannel spectrum analyser. Samples pushed per channel collect until a first full
 * FFT frame, and after that every hop completes another frame. update turns completed frames into
 * log-spaced display traces smoothed with attack and release coefficients. Traces are read through
 * getSnapshotView, which also reports the frame count. The tests cover size clamping, frame
 * timing, smoothing, a full ring, disabling, non-finite samples, reset, clear and failed prepare,
 * and also check that pushing, updating and re-preparing do not allocate.
 */
#include "tests/engine/audio/AllocationCounter.h"
#include "tests/engine/analysis/Signals.h"
#include "engine/analysis/SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tamberlune
{
namespace
{

constexpr double rate = 48000.0;
constexpr std::size_t fftSize = 4096;
// 1024 × 48000 / 4096 = 12000 Hz exactly.
constexpr std::size_t toneBin = 1024; // 12 kHz, centred on an FFT bin

class SpectrumAnalyserTest : public ::testing::Test
{
protected:
    // A hop of 0 takes the default of a quarter frame, 1024, as the clamping table below shows.
    void SetUp() override { ASSERT_TRUE (analyser.prepare (rate, fftSize, 0, 512)); }

    void pushTone (std::size_t n, std::size_t channel = 0)
    {
        // Passing the running sample count as the offset keeps the tone's phase continuous across
        // separate pushTone calls.
        const auto tone = testing::makeTone (n, fftSize, { { 1.0, double (toneBin) } }, pushed);
        pushed += n;
        analyser.pushSamples (channel, tone.data(), n);
    }

    void pushSilence (std::size_t n)
    {
        const std::vector<float> zeros (n, 0.0f);
        analyser.pushSamples (0, zeros.data(), n);
    }

    std::size_t toneDisplayBin() const
    {
        std::size_t best = 0;
        for (std::size_t b = 0; b < analyser.getNumDisplayBins(); ++b)
            if (std::abs (analyser.getBinFrequency (b) - 12000.0f)
                < std::abs (analyser.getBinFrequency (best) - 12000.0f))
                best = b;
        return best;
    }

    float trace (std::size_t channel, std::size_t bin) const
    {
        return analyser.getSnapshotView().traces[channel].magnitudesDb[bin];
    }

    // Exact equality, so even a trace decaying just above the floor fails.
    bool traceIsFloor (std::size_t channel) const
    {
        const auto view = analyser.getSnapshotView();
        for (std::size_t b = 0; b < view.numBins; ++b)
            if (view.traces[channel].magnitudesDb[b] != SpectrumAnalyser::floorDb)
                return false;
        return true;
    }

    SpectrumAnalyser analyser { 2 };
    std::size_t pushed = 0;
};

TEST (SpectrumAnalyser, PrepareClampsItsSizes)
{
    struct Case
    {
        double rate;
        std::size_t fft, hop, bins;
        bool ok;
        std::size_t expectedFft, expectedHop, expectedBins;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rates of 40 Hz and NaN fail and leave every size at zero. An FFT size of 0 falls back to
    // 4096, and other sizes round up within 256 to 65536. The hop defaults to fft / 4 and is
    // capped at the FFT size. Display bins are kept between 64 and 2048.
    for (const Case c :
         { Case { 40.0, 4096, 0, 512, false, 0, 0, 0 }, Case { nan, 4096, 0, 512, false, 0, 0, 0 },
           Case { 44100.0, 4096, 0, 512, true, 4096, 1024, 512 }, Case { 44100.0, 0, 0, 512, true, 4096, 1024, 512 },
           Case { 48000.0, 1000, 0, 512, true, 1024, 256, 512 }, Case { 48000.0, 100, 0, 10, true, 256, 64, 64 },
           Case { 48000.0, 100000, 0, 5000, true, 65536, 16384, 2048 },
           Case { 48000.0, 4096, 5000, 512, true, 4096, 4096, 512 } })
    {
        SpectrumAnalyser analyser (2);
        EXPECT_EQ (analyser.prepare (c.rate, c.fft, c.hop, c.bins), c.ok) << c.rate << " " << c.fft;
        EXPECT_EQ (analyser.isPrepared(), c.ok);
        EXPECT_EQ (analyser.getFftSize(), c.expectedFft);
        EXPECT_EQ (analyser.getHopSize(), c.expectedHop);
        EXPECT_EQ (analyser.getNumDisplayBins(), c.expectedBins);
        EXPECT_EQ (analyser.getNumFftBins(), c.ok ? c.expectedFft / 2 + 1 : 0);
        EXPECT_EQ (analyser.getSnapshotView().numBins, c.expectedBins);
    }

    // The channel count is clamped to between 1 and 8.
    EXPECT_EQ (SpectrumAnalyser (0).getNumChannels(), 1u);
    EXPECT_EQ (SpectrumAnalyser (20).getNumChannels(), 8u);
}

TEST_F (SpectrumAnalyserTest, DisplayBinsAreLogarithmicFromTwentyHertzToNyquist)
{
    EXPECT_NEAR (analyser.getBinFrequency (0), 20.139, 0.001);
    EXPECT_NEAR (analyser.getBinFrequency (255), 688.04, 0.01);
    EXPECT_NEAR (analyser.getBinFrequency (511), 23834.4, 0.1);
    // An out-of-range display bin reports 0 Hz.
    EXPECT_EQ (analyser.getBinFrequency (512), 0.0f);

    // Before any update the traces already exist, are valid and sit on the floor.
    const auto view = analyser.getSnapshotView();
    EXPECT_EQ (view.frameCount, 0u);
    EXPECT_EQ (view.numChannels, 2u);
    ASSERT_NE (view.traces, nullptr);
    EXPECT_TRUE (view.traces[0].valid && view.traces[1].valid);
    EXPECT_TRUE (traceIsFloor (0) && traceIsFloor (1));
}

TEST_F (SpectrumAnalyserTest, FirstFrameNeedsAFullFrameAndLaterFramesAHop)
{
    const std::size_t bin = toneDisplayBin();

    // A silent full frame leaves the frame count at zero.
    pushSilence (fftSize); // the first frame: silence, so nothing changes
    analyser.update();
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 0u);

    pushTone (1023); // one short of the next hop
    analyser.update();
    EXPECT_EQ (trace (0, bin), SpectrumAnalyser::floorDb);

    // The second frame is the last 4096 samples, and its newest 1024 are tone.
    pushTone (1); // the hop completes: the frame holds 1024 tone samples
    analyser.update();
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 1u);
    EXPECT_GT (trace (0, bin), -100.0f);
    EXPECT_TRUE (traceIsFloor (1));
}

// With the pushes below, each update sees a full frame of tone, which reads 0 dB. Attack closes 35
// % of the gap per update: −120, then −78, then −50.7, and so on.
TEST_F (SpectrumAnalyserTest, AttackAndReleaseFollowTheirCoefficients)
{
    const std::size_t bin = toneDisplayBin();
    pushTone (fftSize - 1024);

    float expected = SpectrumAnalyser::floorDb;
    for (int update = 1; update <= 6; ++update)
    {
        pushTone (1024);
        analyser.update();
        expected += (0.0f - expected) * 0.35f;
        EXPECT_NEAR (trace (0, bin), expected, 0.05f) << update;
        EXPECT_EQ (analyser.getSnapshotView().frameCount, std::uint32_t (update));
    }

    // The signal stops: each update closes 8 % of the distance to the floor
    // and the trace snaps to it within 0.01 dB.
    const float start = trace (0, bin);
    int updates = 0;
    float previous = start;
    while (trace (0, bin) != SpectrumAnalyser::floorDb && updates < 1000)
    {
        analyser.update();
        ++updates;
        const float current = trace (0, bin);
        if (current != SpectrumAnalyser::floorDb)
        {
            ASSERT_NEAR (current + 120.0f, (previous + 120.0f) * 0.92f, 0.01f);
        }
        previous = current;
    }
    const double expectedUpdates = std::ceil (std::log (0.01 / (start + 120.0)) / std::log (0.92));
    EXPECT_NEAR (updates, expectedUpdates, 1.0);

    // Updates without new audio keep smoothing but complete no frames.
    const auto frames = analyser.getSnapshotView().frameCount;
    analyser.update();
    analyser.update();
    EXPECT_EQ (analyser.getSnapshotView().frameCount, frames);
}

TEST_F (SpectrumAnalyserTest, AFullRingDropsTheRestOfTheBlock)
{
    const std::size_t bin = toneDisplayBin();
    // 16383 samples fit; the tone after them is dropped.
    std::vector<float> block (20000, 0.0f);
    const auto tone = testing::makeTone (block.size(), fftSize, { { 1.0, double (toneBin) } });
    std::copy (tone.begin() + 16383, tone.end(), block.begin() + 16383);
    analyser.pushSamples (0, block.data(), block.size());
    analyser.update();
    EXPECT_EQ (trace (0, bin), SpectrumAnalyser::floorDb);
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 0u);

    // Once update has drained the ring, it takes samples again.
    pushTone (fftSize);
    analyser.update();
    EXPECT_GT (trace (0, bin), -100.0f);
}

TEST_F (SpectrumAnalyserTest, DisabledAnalyserIgnoresPushesAndShowsSilenceAtOnce)
{
    const std::size_t bin = toneDisplayBin();
    pushTone (fftSize);
    analyser.update();
    ASSERT_GT (trace (0, bin), -100.0f);

    // While disabled, the trace drops to the floor at once, although the frame count still reaches
    // 2.
    analyser.setEnabled (false);
    pushTone (fftSize);
    analyser.update();
    EXPECT_TRUE (traceIsFloor (0));
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 2u);

    analyser.setEnabled (true);
    analyser.update(); // nothing arrived while disabled
    EXPECT_TRUE (traceIsFloor (0));
}

TEST_F (SpectrumAnalyserTest, NonFiniteSamplesCountAsSilence)
{
    const std::size_t bin = toneDisplayBin();
    auto tone = testing::makeTone (fftSize, fftSize, { { 1.0, double (toneBin) } });
    tone[10] = std::numeric_limits<float>::quiet_NaN();
    tone[20] = std::numeric_limits<float>::infinity();
    // The NaN and the infinity pushed into channel 1 are taken as zeros: every bin stays finite
    // and the tone still reads above −100 dB.
    analyser.pushSamples (1, tone.data(), tone.size());
    analyser.update();

    const auto view = analyser.getSnapshotView();
    for (std::size_t b = 0; b < view.numBins; ++b)
        ASSERT_TRUE (std::isfinite (view.traces[1].magnitudesDb[b])) << b;
    EXPECT_GT (trace (1, bin), -100.0f);
}

TEST_F (SpectrumAnalyserTest, ResetAndClearReturnToTheirInitialStates)
{
    pushTone (fftSize);
    analyser.update();
    // reset empties the sample ring as well as the traces, so 4095 more samples are one short of a
    // first frame.
    analyser.reset();
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 0u);
    EXPECT_TRUE (traceIsFloor (0));
    pushTone (fftSize - 1); // a fresh frame has to fill again
    analyser.update();
    EXPECT_EQ (analyser.getSnapshotView().frameCount, 0u);

    // Once cleared, the analyser is unprepared and has no traces or bins. Pushing, updating and
    // resetting it still works and never creates traces again.
    analyser.clear();
    EXPECT_FALSE (analyser.isPrepared());
    const auto view = analyser.getSnapshotView();
    EXPECT_EQ (view.traces, nullptr);
    EXPECT_EQ (view.numBins, 0u);
    EXPECT_EQ (analyser.getBinFrequency (0), 0.0f);
    pushTone (fftSize);
    analyser.update();
    analyser.reset();
    EXPECT_EQ (analyser.getSnapshotView().traces, nullptr);
}

TEST_F (SpectrumAnalyserTest, AFailedPrepareLeavesTheAnalyserCleared)
{
    pushTone (fftSize);
    analyser.update();
    // A 10 Hz rate fails and clears the analyser, dropping its earlier traces and its rate.
    EXPECT_FALSE (analyser.prepare (10.0, fftSize, 0, 512));
    EXPECT_FALSE (analyser.isPrepared());
    EXPECT_EQ (analyser.getSnapshotView().traces, nullptr);
    EXPECT_EQ (analyser.getSampleRate(), 0.0);
}

TEST_F (SpectrumAnalyserTest, NeitherTheAudioPathNorARepeatedPrepareAllocates)
{
    // The tone is built before the counter starts, so only the analyser's own work is counted. The
    // push to channel 7, outside this two-channel analyser, and a prepare repeated with the same
    // settings must not allocate either.
    const auto tone = testing::makeTone (fftSize, fftSize, { { 1.0, double (toneBin) } });
    testing::AllocationCounter allocations;
    analyser.pushSamples (0, tone.data(), tone.size());
    analyser.pushSamples (1, tone.data(), tone.size());
    analyser.pushSamples (7, tone.data(), tone.size());
    analyser.update();
    (void) analyser.getSnapshotView();
    EXPECT_TRUE (analyser.prepare (rate, fftSize, 0, 512));
    analyser.reset();
    EXPECT_EQ (allocations.count(), 0);
}

} // namespace
} // namespace tamberlune

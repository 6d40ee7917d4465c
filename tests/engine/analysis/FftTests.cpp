/*
 * Tests the real-input FFT wrapper, the periodic Hann window and the frame analyser built on them.
 * Fft rounds its size to a power of two, yields unscaled magnitudes for bins 0 to n/2 and gives
 * null output until it is prepared. The Hann window has a mean gain of 0.5, and FftFrameAnalyser
 * scales by it so that a full-scale bin-centred sine reads 0 dB.
 */
#include "engine/analysis/Fft.h"
#include "engine/analysis/FftFrameAnalyser.h"
#include "engine/analysis/HannWindow.h"
#include "tests/engine/analysis/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace tamberlune
{
namespace
{

TEST (Fft, RoundsRequestedSizesUpToAPowerOfTwoWithinLimits)
{
    struct Case
    {
        std::size_t request, size;
    };
    // Sizes round up to a power of two with 4 as the smallest and 131072 as the largest. A request
    // of 0 still prepares successfully, and there are always size / 2 + 1 bins.
    for (const Case c : { Case { 3000, 4096 }, { 0, 4 }, { 3, 4 }, { 200000, 131072 }, { 4096, 4096 }, { 5, 8 } })
    {
        Fft fft;
        ASSERT_TRUE (fft.prepare (c.request));
        EXPECT_EQ (fft.getSize(), c.size) << c.request;
        EXPECT_EQ (fft.getNumBins(), c.size / 2 + 1) << c.request;
    }
}

// The seeded generator gives the same frame on every run. Each bin is checked against an O(n²) DFT
// computed in double.
TEST (Fft, MatchesTheDirectTransformOfARandomFrame)
{
    constexpr std::size_t n = 64;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::vector<float> input (n);
    for (auto& x : input)
        x = sample (random);

    Fft fft;
    ASSERT_TRUE (fft.prepare (n));
    fft.performForward (input.data());

    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        std::complex<double> sum;
        for (std::size_t i = 0; i < n; ++i)
            sum += static_cast<double> (input[i]) * std::polar (1.0, -6.283185307179586 * double (k * i) / double (n));
        EXPECT_NEAR (fft.getMagnitudes()[k], std::abs (sum), 1.0e-4) << k;
    }
}

// Magnitudes are unscaled: a constant of 1 gives n at DC, and a unit sine on bin 37 gives n / 2.
// After a Hann window it gives n / 4, because the window's mean is 0.5.
TEST (Fft, UnscaledLevelsOfConstantAndBinCentredSines)
{
    constexpr std::size_t n = 1024;
    Fft fft;
    ASSERT_TRUE (fft.prepare (n));

    const std::vector<float> ones (n, 1.0f);
    fft.performForward (ones.data());
    EXPECT_NEAR (fft.getMagnitudes()[0], float (n), 1.0e-3);
    for (std::size_t k = 1; k <= n / 2; ++k)
        ASSERT_NEAR (fft.getMagnitudes()[k], 0.0f, 1.0e-3) << k;

    auto sine = testing::makeTone (n, n, { { 1.0, 37.0 } });
    fft.performForward (sine.data());
    EXPECT_NEAR (fft.getMagnitudes()[37], n / 2.0, 0.01);

    std::vector<float> window (n);
    HannWindow::fill (window.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        sine[i] *= window[i];
    fft.performForward (sine.data());
    EXPECT_NEAR (fft.getMagnitudes()[37], n / 4.0, 0.01);
}

TEST (Fft, UnpreparedOrClearedTransformGivesNothing)
{
    Fft fft;
    const float frame[4] = { 1, 2, 3, 4 };
    // Before prepare, a transform has no output buffer and reports size 0.
    fft.performForward (frame);
    EXPECT_EQ (fft.getMagnitudes(), nullptr);
    EXPECT_EQ (fft.getSize(), 0u);

    ASSERT_TRUE (fft.prepare (4));
    fft.performForward (nullptr);
    fft.performForward (frame);
    // The DC bin of {1, 2, 3, 4} is their sum, 10. This also shows that the earlier call with
    // nullptr left nothing in the way.
    EXPECT_NEAR (fft.getMagnitudes()[0], 10.0f, 1.0e-5);
    fft.resetOutput();
    EXPECT_EQ (fft.getMagnitudes()[0], 0.0f);

    // resetOutput zeroes the magnitudes but keeps the buffer, while clear drops both the buffer
    // and the bin count.
    fft.clear();
    EXPECT_EQ (fft.getMagnitudes(), nullptr);
    EXPECT_EQ (fft.getNumBins(), 0u);
}

// The window is periodic, 0.5 (1 − cos 2πi/N), which gives 0, 0.5, 1, 0.5 for N = 4. Its gain is
// the mean, 2 / 4 = 0.5.
TEST (HannWindow, IsPeriodicWithGainOneHalf)
{
    float window[4];
    HannWindow::fill (window, 4);
    EXPECT_FLOAT_EQ (window[0], 0.0f);
    EXPECT_FLOAT_EQ (window[1], 0.5f);
    EXPECT_FLOAT_EQ (window[2], 1.0f);
    EXPECT_FLOAT_EQ (window[3], 0.5f);
    EXPECT_FLOAT_EQ (HannWindow::gain (window, 4), 0.5f);

    std::vector<float> longer (4096);
    HannWindow::fill (longer.data(), longer.size());
    EXPECT_NEAR (HannWindow::gain (longer.data(), longer.size()), 0.5f, 1.0e-6);
}

// A rate of zero or NaN fails to prepare. The NaN placed at sample 5 must not spread: bin 100
// still reads about 0 dB and bin 1000 stays at the floor.
TEST (FftFrameAnalyser, FullScaleBinCentredSineReadsZeroDecibels)
{
    FftFrameAnalyser analyser;
    ASSERT_FALSE (analyser.prepare (0.0, 4096));
    ASSERT_FALSE (analyser.prepare (std::nan (""), 4096));
    ASSERT_TRUE (analyser.prepare (48000.0, 4096));
    EXPECT_EQ (analyser.getNumFftBins(), 2049u);

    auto frame = testing::makeTone (4096, 4096, { { 1.0, 100.0 } });
    frame[5] = std::nanf ("");
    analyser.analyseFrame (frame.data());
    EXPECT_NEAR (analyser.getMagnitudesDb()[100], 0.0f, 0.01f);
    EXPECT_EQ (analyser.getMagnitudesDb()[1000], FftFrameAnalyser::floorDb);

    const std::vector<float> half (4096, 0.5f);
    analyser.analyseFrame (half.data());
    // A constant of 0.5 reads 20·log10(0.5) ≈ −6.02 dB at DC.
    EXPECT_NEAR (analyser.getMagnitudesDb()[0], 20.0f * std::log10 (0.5f), 0.01f);

    analyser.reset();
    EXPECT_EQ (analyser.getMagnitudesDb()[0], FftFrameAnalyser::floorDb);
}

} // namespace
} // namespace tamberlune

/*
 * Tests the polyphase oversampler in four ways: against a plain reference, for a flat passband
 * with images and aliases rejected, for unity DC gain with a fixed symmetric delay per factor, and
 * for its factor and block-size rules. An Oversampler is prepared for a maximum block and given a
 * factor. It then upsamples base-rate blocks into factor times as many samples and downsamples
 * high-rate blocks back. The helpers split whole signals into blocks of at most maxBlock, and the
 * delay lines carry state from call to call until reset. Levels are measured by fitting a single
 * sine on an exact frequency bin.
 */
#include "engine/dsp/Oversampler.h"
#include "tests/engine/reference/ReferenceOversampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace tamberlune;

namespace
{
constexpr double twoPi = 6.283185307179586;
// Largest base-rate block, matching the size passed to prepare.
constexpr int maxBlock = 256;

// Runs a whole signal through up and down (nothing in between), in blocks of maxBlock.
std::vector<float> upAndDown (Oversampler& os, const std::vector<float>& in)
{
    const int factor = os.getFactor();
    // up holds one block at the highest factor, 8 * 256 samples, and is reused for every block.
    std::vector<float> up (static_cast<std::size_t> (maxBlock * 8)), out (in.size());
    for (std::size_t start = 0; start < in.size(); start += maxBlock)
    {
        // The last block may be shorter; for example 5000 samples end with a block of 5000 - 19 *
        // 256 = 136.
        const int n = static_cast<int> (std::min<std::size_t> (maxBlock, in.size() - start));
        os.upsampleMono (in.data() + start, n, up.data());
        os.downsampleMono (up.data(), n, out.data() + start);
        (void) factor;
    }
    return out;
}

std::vector<float> upOnly (Oversampler& os, const std::vector<float>& in)
{
    const int factor = os.getFactor();
    // out is factor times the input length, and each block writes at start * factor, so blocks
    // land back to back.
    std::vector<float> out (in.size() * static_cast<std::size_t> (factor));
    for (std::size_t start = 0; start < in.size(); start += maxBlock)
    {
        const int n = static_cast<int> (std::min<std::size_t> (maxBlock, in.size() - start));
        os.upsampleMono (in.data() + start, n, out.data() + start * static_cast<std::size_t> (factor));
    }
    return out;
}

std::vector<float> downOnly (Oversampler& os, const std::vector<float>& in)
{
    const auto factor = static_cast<std::size_t> (os.getFactor());
    // Integer division drops any trailing high-rate samples that do not make up a whole base-rate
    // sample.
    std::vector<float> out (in.size() / factor);
    // Blocks are counted in output samples, and each block reads n * factor inputs starting at
    // start * factor.
    for (std::size_t start = 0; start < out.size(); start += maxBlock)
    {
        const int n = static_cast<int> (std::min<std::size_t> (maxBlock, out.size() - start));
        os.downsampleMono (in.data() + start * factor, n, out.data() + start);
    }
    return out;
}

Oversampler makeOversampler (int factor)
{
    Oversampler os;
    os.prepare (maxBlock);
    os.setFactor (factor);
    return os;
}

std::vector<float> sine (double cyclesPerSample, std::size_t length)
{
    std::vector<float> s (length);
    for (std::size_t i = 0; i < length; ++i)
        s[i] = static_cast<float> (std::sin (twoPi * cyclesPerSample * static_cast<double> (i)));
    return s;
}

// Level (dB re amplitude 1) of the component at `cyclesPerSample` over the last `window` samples.
double levelDb (const std::vector<float>& signal, double cyclesPerSample, std::size_t window)
{
    // This is a single-bin DFT: correlating with sine and cosine, 2 * hypot(s, c) / window gives
    // the amplitude of a sine that sits exactly on the bin.
    double s = 0.0, c = 0.0;
    for (std::size_t i = signal.size() - window; i < signal.size(); ++i)
    {
        const double phase = twoPi * cyclesPerSample * static_cast<double> (i);
        s += signal[i] * std::sin (phase);
        c += signal[i] * std::cos (phase);
    }
    // The floor of 1e-15 keeps log10 away from zero, so the lowest level reported is -300 dB.
    return 20.0 * std::log10 (std::max (2.0 * std::hypot (s, c) / static_cast<double> (window), 1.0e-15));
}

// settle lets the filters' start-up transient pass before measuring. A 4000-sample window spans
// whole cycles of every bin / 4000 frequency, so other bins do not leak into the fit.
constexpr std::size_t settle = 1000, window = 4000; // base-rate samples; frequencies are multiples of 1/4000
} // namespace

TEST (OversamplerTest, MatchesThePlainPolyphaseReference)
{
    // A fixed seed makes failures reproduce.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    const auto noise = [&] (std::size_t length)
    {
        std::vector<float> v (length);
        std::generate (v.begin(), v.end(), [&] { return dist (rng); });
        return v;
    };
    const auto largestDifference = [] (const std::vector<float>& fast, const std::vector<float>& plain)
    {
        float worst = 0.0f;
        // Only the reference's length is compared, so the unused tail of the larger fast buffers
        // is ignored.
        for (std::size_t i = 0; i < plain.size(); ++i)
            worst = std::max (worst, std::fabs (fast[i] - plain[i]));
        return worst;
    };
    for (int factor : { 2, 4, 8 })
    {
        for (bool stereo : { false, true })
        {
            // The trace tag packs factor and mode together: for example, 40 means factor 4 in
            // stereo.
            SCOPED_TRACE (factor * (stereo ? 10 : 1));
            Oversampler os = makeOversampler (factor);
            reference::ReferenceOversampler ref (factor);
            std::vector<float> upL (maxBlock * 8), upR (maxBlock * 8), downL (maxBlock), downR (maxBlock);
            // os and ref run through all these sizes without a reset, so state must carry
            // correctly across blocks of any length, down to a single sample.
            for (int n : { maxBlock, 37, 1, 64, 5, 200 })
            {
                const auto inL = noise (static_cast<std::size_t> (n)), inR = noise (static_cast<std::size_t> (n));
                // The decimator gets something other than what the interpolator made.
                const auto highL = noise (inL.size() * factor), highR = noise (inR.size() * factor);
                if (stereo)
                {
                    os.upsampleStereo (inL.data(), inR.data(), n, upL.data(), upR.data());
                    os.downsampleStereo (highL.data(), highR.data(), n, downL.data(), downR.data());
                    EXPECT_LT (largestDifference (upR, ref.upsample (inR, 1)), 2.0e-6f);
                    EXPECT_LT (largestDifference (downR, ref.downsample (highR, 1)), 2.0e-6f);
                }
                else
                {
                    os.upsampleMono (inL.data(), n, upL.data());
                    os.downsampleMono (highL.data(), n, downL.data());
                }
                // The 2e-6 tolerance leaves room for float rounding differences between the fast
                // filters and the plain ones.
                EXPECT_LT (largestDifference (upL, ref.upsample (inL, 0)), 2.0e-6f);
                EXPECT_LT (largestDifference (downL, ref.downsample (highL, 0)), 2.0e-6f);
            }
        }
    }
}

TEST (OversamplerTest, PassbandIsFlatAndImagesAndAliasesAreRejected)
{
    for (int factor : { 2, 4, 8 })
    {
        SCOPED_TRACE (factor);
        double worstPassDb = 0.0, worstImageDb = -300.0, worstAliasDb = -300.0;
        // Bins 20, 65, … 1595 give 0.005 to 0.39875 of the base rate.
        for (int bin = 20; bin <= 1600; bin += 45) // 0.005 ... 0.4 of the base rate
        {
            const double f = bin / 4000.0;
            Oversampler os = makeOversampler (factor);
            const auto in = sine (f, settle + window);
            // Passband error is how far the fitted level lies from 0 dB after one trip up and
            // down.
            worstPassDb = std::max (worstPassDb, std::fabs (levelDb (upAndDown (os, in), f, window)));

            // Images of the upsampled sine at k * base rate +- f, up to the oversampled Nyquist.
            os.reset();
            const auto up = upOnly (os, in);
            // With f in base-rate cycles per sample, images sit at k ± f, and dividing by factor
            // gives high-rate cycles per sample. For example, with factor 2 and f 0.1, only k = 1
            // applies: the image at 0.9 is measured at 0.45, and 1.1 is skipped as it is not below
            // 1.
            for (int k = 1; k <= factor / 2; ++k)
                for (double image : { k - f, k + f })
                    if (image < factor / 2.0)
                        worstImageDb = std::max (worstImageDb, levelDb (up, image / factor, window * factor));
        }
        // High-rate sines from 0.6 of the base rate up to the oversampled Nyquist fold into the base band.
        for (int bin = 2400; bin < 2000 * factor; bin += 2400 / factor + 37)
        {
            const double f = bin / 4000.0;
            Oversampler os = makeOversampler (factor);
            // f / factor is the sine's frequency in high-rate cycles per sample. The signal is
            // factor times longer so that the decimated output is settle + window long.
            const auto high = sine (f / factor, (settle + window) * static_cast<std::size_t> (factor));
            // Decimation folds f onto its distance from the nearest integer: for example, 1.3 and
            // 0.7 both alias to 0.3.
            const double alias = std::fabs (f - std::round (f));
            worstAliasDb = std::max (worstAliasDb, levelDb (downOnly (os, high), alias, window));
        }
        std::printf (
            "oversampler %dx: passband within %.5f dB up to 0.4; images <= %.1f dB, aliases <= %.1f dB from 0.6\n",
            factor, worstPassDb, worstImageDb, worstAliasDb);
        EXPECT_LT (worstPassDb, 0.001);
        EXPECT_LT (worstImageDb, -80.0);
        EXPECT_LT (worstAliasDb, -80.0);
    }
}

TEST (OversamplerTest, UnityDcGainAndDelayPerFactor)
{
    struct Case
    {
        int factor;
        double delay; // base-rate samples
    };
    // Each delay is the round trip's expected delay in base-rate samples; for factor 8 it falls
    // halfway between samples.
    for (const Case c : { Case { 2, 30.0 }, Case { 4, 45.0 }, Case { 8, 52.5 } })
    {
        SCOPED_TRACE (c.factor);
        Oversampler os = makeOversampler (c.factor);
        // 512 samples of 1 give the response time to settle, so the last sample shows the DC gain.
        const auto dc = upAndDown (os, std::vector<float> (512, 1.0f));
        EXPECT_NEAR (dc.back(), 1.0f, 1.0e-5f);

        os.reset();
        std::vector<float> impulse (256, 0.0f);
        impulse[0] = 1.0f;
        const auto response = upAndDown (os, impulse);
        const auto peak = std::max_element (response.begin(), response.end()) - response.begin();
        // A whole-number delay puts the peak on that sample. At 52.5 the samples 52 and 53 are
        // equal, and max_element picks the first of them, which is floor(52.5).
        EXPECT_EQ (static_cast<double> (peak), std::floor (c.delay));
        // Linear phase: the response is symmetric about the delay.
        for (int j = 1; j < 20; ++j)
        {
            // For a delay of 30 the pairs are 30 ± j. For 52.5 they are 53 - j and 52 + j, which
            // lie equally far from 52.5.
            const auto before = static_cast<std::size_t> (std::ceil (c.delay) - j);
            const auto after = static_cast<std::size_t> (std::floor (c.delay) + j);
            EXPECT_NEAR (response[before], response[after], 1.0e-6f);
        }
    }
}

TEST (OversamplerTest, FactorRulesAndBlockLimits)
{
    // 3 is not accepted and the factor reads 1; at factor 1, upsampling copies the input
    // unchanged.
    Oversampler os = makeOversampler (3);
    EXPECT_EQ (os.getFactor(), 1);
    std::vector<float> in (8, 0.5f), out (8, 0.0f);
    os.upsampleMono (in.data(), 8, out.data());
    EXPECT_EQ (out, in);

    // Setting the same factor again keeps the delay lines: the output continues unbroken.
    Oversampler a = makeOversampler (2), b = makeOversampler (2);
    const auto signal = sine (0.01, 2 * maxBlock);
    std::vector<float> upA (4 * maxBlock), upB (4 * maxBlock);
    a.upsampleMono (signal.data(), maxBlock, upA.data());
    b.upsampleMono (signal.data(), maxBlock, upB.data());
    // Only b has its current factor set again between the two blocks; a is left alone.
    b.setFactor (2);
    a.upsampleMono (signal.data() + maxBlock, maxBlock, upA.data() + 2 * maxBlock);
    b.upsampleMono (signal.data() + maxBlock, maxBlock, upB.data() + 2 * maxBlock);
    EXPECT_EQ (upA, upB);

    // maxBlock + 1 is larger than the prepared block size. After the call the first output sample
    // still reads its fill value of 3.
    std::vector<float> untouched (8 * (maxBlock + 1), 3.0f), big (maxBlock + 1, 1.0f);
    Oversampler eight = makeOversampler (8);
    eight.upsampleMono (big.data(), maxBlock + 1, untouched.data());
    EXPECT_EQ (untouched.front(), 3.0f);
}

/*
 * Tests the Jiles-Atherton shaper and its parts. The scalar and SSE Langevin functions are checked
 * against the reference over twelve decades. The shaper's coefficients, block output and final
 * magnetisation are checked against the plain reference shaper under automation at every quality.
 * Coefficients reached by gliding amounts must equal a full update from the same smoothed amounts.
 * Other tests cover the physical behaviour (loop area, even harmonics from bias), seeded grain,
 * bounded output on extreme input, and ShaperBank. A bank that runs many shapers' channels in one
 * chain must give bit for bit what each shaper gives alone, and a bank kept from block to block
 * must give what a fresh one gives.
 */
#include "engine/dsp/JilesAthertonShaper.h"
#include "engine/dsp/Langevin.h"
#include "engine/dsp/LangevinSse.h"
#include "engine/dsp/ShaperBank.h"
#include "tests/engine/reference/ReferenceShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

using namespace tamberlune;

namespace
{
// Every shaper and reference in this file is prepared at this rate.
constexpr float sampleRate = 48000.0f;
constexpr double twoPi = 6.283185307179586;

// The seven amounts in the order setParameters and the reference's value arrays take them. Drive
// is in decibels; the defaults are what the coefficient test checks.
struct Amounts
{
    float drive = 0.0f, bias = 0.0f, hysteresis = 0.5f, saturation = 0.5f, memory = 0.5f, coupling = 0.15f,
          grain = 0.0f;
};

void apply (JilesAthertonShaper& shaper, std::uint32_t seed, int quality, const Amounts& x)
{
    shaper.setParameters (seed, quality, x.drive, x.bias, x.hysteresis, x.saturation, x.memory, x.coupling, x.grain);
}

// Prepared for blocks of up to 512 and returned by value; the tests below also copy and assign
// shapers.
JilesAthertonShaper makeShaper (std::uint32_t seed, int quality, const Amounts& amounts)
{
    JilesAthertonShaper shaper;
    shaper.prepare (sampleRate, 512);
    apply (shaper, seed, quality, amounts);
    return shaper;
}

// The sine is computed in double and narrowed per sample. For example, 0.01 cycles per sample
// gives a 100-sample period.
std::vector<float> sine (double cyclesPerSample, std::size_t n, float amplitude)
{
    std::vector<float> s (n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = amplitude * static_cast<float> (std::sin (twoPi * cyclesPerSample * static_cast<double> (i)));
    return s;
}

// Runs mono input through the shaper at its quality (input given at the oversampled rate).
std::vector<float> runMono (JilesAthertonShaper& shaper, const std::vector<float>& up, int factor)
{
    std::vector<float> out (up.size());
    // n counts base-rate samples and each covers factor input samples. Chunks of up to 64 base
    // samples are offset by start * factor. For example, 4000 input samples at factor 2 give n =
    // 2000, so 32 chunks with a last one of 16.
    const int n = static_cast<int> (up.size()) / factor;
    for (int start = 0; start < n; start += 64)
    {
        const int count = std::min (64, n - start);
        shaper.processMono (up.data() + start * factor, count, out.data() + start * factor);
    }
    return out;
}

// Correlates the last window samples with a sine and a cosine at the frequency. 2 * hypot / window
// is then that component's amplitude, so a sine of amplitude A over whole cycles gives A. x must
// hold at least window samples.
double harmonicLevel (const std::vector<float>& x, double cyclesPerSample, std::size_t window)
{
    double s = 0.0, c = 0.0;
    for (std::size_t i = x.size() - window; i < x.size(); ++i)
    {
        s += x[i] * std::sin (twoPi * cyclesPerSample * static_cast<double> (i));
        c += x[i] * std::cos (twoPi * cyclesPerSample * static_cast<double> (i));
    }
    return 2.0 * std::hypot (s, c) / static_cast<double> (window);
}
} // namespace

TEST (LangevinTest, AccurateOverTheWholeRange)
{
    double worstScalar = 0.0, worstSse = 0.0;
    // The magnitude grows by 1.37% per step from 1e-8 to 1e4, in both signs. Relative error is
    // used so that tiny outputs near zero are held to the same accuracy as outputs near ±1.
    for (double magnitude = 1.0e-8; magnitude < 1.0e4; magnitude *= 1.0137)
    {
        for (float x : { static_cast<float> (magnitude), static_cast<float> (-magnitude) })
        {
            const double expected = reference::referenceLangevin (x);
            worstScalar = std::max (worstScalar, std::fabs (langevin (x) - expected) / std::fabs (expected));
#if defined(__SSE2__)
            alignas (16) float lanes[4];
            // x is broadcast to all four lanes and lane 0 is read.
            _mm_store_ps (lanes, langevinSse (_mm_set1_ps (x)));
            worstSse = std::max (worstSse, std::fabs (lanes[0] - expected) / std::fabs (expected));
#endif
        }
    }
    std::printf ("langevin: worst relative error %.2e (scalar), %.2e (sse)\n", worstScalar, worstSse);
    EXPECT_LT (worstScalar, 1.0e-5);
    EXPECT_LT (worstSse, 1.0e-5);

    // Edge inputs: 0 maps to 0, ±infinity to ±1, and NaN stays NaN.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (langevin (0.0f), 0.0f);
    EXPECT_EQ (langevin (inf), 1.0f);
    EXPECT_EQ (langevin (-inf), -1.0f);
    EXPECT_TRUE (std::isnan (langevin (std::numeric_limits<float>::quiet_NaN())));
#if defined(__SSE2__)
    alignas (16) float lanes[4];
    // _mm_setr_ps puts the arguments in lanes 0 to 3, so each edge case is read from its own lane.
    _mm_store_ps (lanes, langevinSse (_mm_setr_ps (0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (lanes[0], 0.0f);
    EXPECT_EQ (lanes[1], 1.0f);
    EXPECT_EQ (lanes[2], -1.0f);
    EXPECT_TRUE (std::isnan (lanes[3]));
#endif
}

TEST (ShaperTest, CoefficientsAtDefaultsAndTheDriveCurve)
{
    JilesAthertonShaper shaper = makeShaper (1, 1, {});
    // One idle step before the getters are read.
    shaper.advanceIdle (1);
    EXPECT_FLOAT_EQ (shaper.getA(), 0.9f);
    EXPECT_FLOAT_EQ (shaper.getK(), 0.45f);
    EXPECT_NEAR (shaper.getC(), 0.3505f, 1.0e-4f);
    EXPECT_FLOAT_EQ (shaper.getAlpha(), 0.02025f);
    EXPECT_NEAR (shaper.getOutputGain(), 0.72824f, 1.0e-5f);
    EXPECT_EQ (shaper.getBiasOffset(), 0.0f);

    struct Case
    {
        float driveDb, fieldGainDb;
    };
    // Drive in decibels against the field gain the shaper derives: 6 gives 3, 0 gives 0, -12 gives
    // -12, 24 gives 24, and 30 is held at 24.
    for (const Case c : { Case { 6.0f, 3.0f }, Case { 24.0f, 24.0f }, Case { 30.0f, 24.0f }, Case { -12.0f, -12.0f },
                          Case { 0.0f, 0.0f } })
    {
        Amounts amounts;
        amounts.drive = c.driveDb;
        JilesAthertonShaper driven = makeShaper (1, 1, amounts);
        driven.advanceIdle (1);
        // The linear gain is compared in decibels, 20 log10.
        EXPECT_NEAR (20.0f * std::log10 (driven.getDriveGain()), c.fieldGainDb, 1.0e-4f) << c.driveDb;
    }
}

TEST (ShaperTest, FastBlocksMatchThePlainReference)
{
    Amounts first;
    first.drive = 12.0f;
    first.bias = 0.3f;
    first.hysteresis = 0.8f;
    first.memory = 0.7f;
    first.coupling = 0.6f;
    first.grain = 0.5f;
    Amounts second = first;
    second.drive = -6.0f;
    second.hysteresis = 0.1f;
    second.saturation = 0.2f;
    second.grain = 0.0f;
    Amounts saturating; // hard saturation: trial magnetisations leave -1 ... 1
    saturating.drive = 24.0f;
    saturating.hysteresis = 0.0f;
    saturating.saturation = 0.0f;
    saturating.coupling = 1.0f;
    saturating.memory = 0.0f;
    float worstOverall = 0.0f;

    for (int quality : { 0, 1, 2, 3 })
    {
        for (int channels : { 1, 2 })
        {
            // The trace reads as quality then channels, so 21 means quality 2 stereo.
            SCOPED_TRACE (quality * 10 + channels);
            // Input is given at the oversampled rate, so t = i / factor keeps every tone at the
            // same base-rate frequency whatever the quality.
            const int factor = JilesAthertonShaper::factorForQuality (quality);
            const int blocks = 60, n = 48;
            const std::size_t length = static_cast<std::size_t> (blocks * n * factor);
            std::vector<float> inL (length), inR (length);
            for (std::size_t i = 0; i < length; ++i)
            {
                const double t = static_cast<double> (i) / factor;
                // a slow swell, a fast tone and steps (square wave) that throw the magnetisation around
                const double square = std::sin (twoPi * 0.007 * t) >= 0.0 ? 0.5 : -0.5;
                // The left input peaks near 2.4 (1.5 + 0.4 + 0.5), enough to drive the model into
                // saturation; the right input is a plain sine.
                inL[i] = static_cast<float> (1.5 * std::sin (twoPi * 0.003 * t) + 0.4 * std::sin (twoPi * 0.05 * t)
                                             + square);
                inR[i] = static_cast<float> (0.8 * std::sin (twoPi * 0.011 * t + 1.0));
            }
            std::vector<float> outL (length), outR (length), refL (length), refR (length);

            JilesAthertonShaper shaper;
            shaper.prepare (sampleRate, n);
            reference::ReferenceShaper ref (sampleRate);
            for (int b = 0; b < blocks; ++b)
            {
                // The amounts switch at blocks 20 and 40, and the seed changes at block 45, so
                // both changes happen mid-run.
                const Amounts& amounts = b < blocks / 3 ? first : (b < 2 * blocks / 3 ? second : saturating);
                const std::uint32_t seed = b < 3 * blocks / 4 ? 1234u : 99u;
                apply (shaper, seed, quality, amounts);
                const float values[7] = { amounts.drive,  amounts.bias,     amounts.hysteresis, amounts.saturation,
                                          amounts.memory, amounts.coupling, amounts.grain };
                // The reference gets the same amounts as an array, in apply's order.
                ref.setParameters (seed, quality, values);
                const std::size_t at = static_cast<std::size_t> (b * n * factor);
                if (channels == 2)
                    shaper.processStereo (&inL[at], &inR[at], n, &outL[at], &outR[at]);
                else
                    shaper.processMono (&inL[at], n, &outL[at]);
                const float* up[] = { &inL[at], &inR[at] };
                float* out[] = { &refL[at], &refR[at] };
                // In mono the reference gets a channel count of 1, so only the left pointers
                // matter.
                ref.process (up, out, channels, n);
            }
            float worst = 0.0f;
            for (std::size_t i = 0; i < length; ++i)
            {
                worst = std::max (worst, std::fabs (outL[i] - refL[i]));
                if (channels == 2)
                    worst = std::max (worst, std::fabs (outR[i] - refR[i]));
            }
            EXPECT_LT (worst, 1.0e-4f);
            worstOverall = std::max (worstOverall, worst);
            // Beyond the samples, the left channel's final magnetisation, m and mIrr, must agree
            // too.
            EXPECT_NEAR (shaper.getLeftState().m, ref.state[0].m, 1.0e-4f);
            EXPECT_NEAR (shaper.getLeftState().mIrr, ref.state[0].mIrr, 1.0e-4f);
            if (channels == 1)
            {
                // A mono run must leave the right channel's state untouched at exactly zero.
                EXPECT_EQ (shaper.getRightState().m, 0.0f);
            }
        }
    }
    std::printf ("shaper: largest difference from the plain reference %.2e\n", worstOverall);
}

// A glide of the drive alone keeps every other coefficient as a full update from the same amounts
// gives it, bit for bit, at every step, and the output follows the plain reference; a drive that
// glides while another amount does too takes the full update.
TEST (ShaperTest, ADriveGlideAloneKeepsTheOtherCoefficientsOfAFullUpdate)
{
    Amounts start;
    start.bias = 0.2f;
    start.hysteresis = 0.7f;
    start.grain = 0.3f;
    struct Move
    {
        const char* what;
        float drive, hysteresis;
    };
    // The first two moves change only the drive (hysteresis stays 0.7); the third changes the
    // hysteresis too, so it must take the full update.
    const Move moves[] = { { "drive up", 18.0f, 0.7f },
                           { "drive down", -9.0f, 0.7f },
                           { "with hysteresis", 6.0f, 0.2f } };

    for (int quality : { 1, 3 })
    {
        SCOPED_TRACE (quality);
        const int factor = JilesAthertonShaper::factorForQuality (quality);
        JilesAthertonShaper shaper;
        shaper.prepare (sampleRate, 64);
        reference::ReferenceShaper ref (sampleRate);
        Amounts amounts = start;
        // 0.01 / factor cycles per oversampled sample is 0.01 per base sample; 64 * factor samples
        // is one 64-sample block, replayed each block.
        const auto input = sine (0.01 / factor, static_cast<std::size_t> (64 * factor), 0.8f);
        std::vector<float> out (input.size()), refOut (input.size());
        float worst = 0.0f;
        for (const auto& move : moves)
        {
            SCOPED_TRACE (move.what);
            amounts.drive = move.drive;
            amounts.hysteresis = move.hysteresis;
            // Each block applies the same target again while the smoothers glide toward it over
            // the 40 blocks.
            for (int block = 0; block < 40; ++block)
            {
                apply (shaper, 7u, quality, amounts);
                const float values[7] = { amounts.drive,  amounts.bias,     amounts.hysteresis, amounts.saturation,
                                          amounts.memory, amounts.coupling, amounts.grain };
                ref.setParameters (7u, quality, values);
                shaper.processMono (input.data(), 64, out.data());
                const float* up[] = { input.data(), input.data() };
                float* refOuts[] = { refOut.data(), refOut.data() };
                // Mono uses only the first slot, so the same buffers fill both.
                ref.process (up, refOuts, 1, 64);
                for (std::size_t i = 0; i < out.size(); ++i)
                    worst = std::max (worst, std::fabs (out[i] - refOut[i]));

                // A shaper set straight to the smoothed amounts computes everything in full.
                JilesAthertonShaper full;
                full.prepare (sampleRate, 64);
                full.setParameters (7u, quality, shaper.getSmoother (0).getCurrent(),
                                    shaper.getSmoother (1).getCurrent(), shaper.getSmoother (2).getCurrent(),
                                    shaper.getSmoother (3).getCurrent(), shaper.getSmoother (4).getCurrent(),
                                    shaper.getSmoother (5).getCurrent(), shaper.getSmoother (6).getCurrent());
                // One step brings the fresh shaper to coefficients computed in full from those
                // amounts.
                full.stepAmounts();
                const auto& mine = shaper.getLaneCoefficients();
                const auto& theirs = full.getLaneCoefficients();
                for (int c = 0; c < ShaperKernelJob::numCoefficients; ++c)
                {
                    // The drive gain is checked relative to its size, e.g. a gain of 4 may differ
                    // by 4e-6. Every other coefficient must match exactly.
                    if (c == ShaperKernelJob::driveGain)
                        EXPECT_NEAR (mine[(size_t) c], theirs[(size_t) c], 1.0e-6f * theirs[(size_t) c]);
                    else
                        EXPECT_EQ (mine[(size_t) c], theirs[(size_t) c]) << "coefficient " << c;
                }
            }
        }
        // The output must stay within 1e-4 of the reference over all three moves together.
        EXPECT_LT (worst, 1.0e-4f);
    }
}

// Any set of gliding amounts recomputes only what depends on them: at every step each coefficient
// is what a full computation from the same smoothed amounts gives, bit for bit (the drive gain
// within its cubic's reach of exp).
TEST (ShaperTest, AGlideOfAnyAmountsKeepsEveryCoefficientOfAFullUpdate)
{
    Amounts start;
    start.bias = 0.2f;
    start.grain = 0.3f;
    struct Move
    {
        const char* what;
        Amounts to;
    };
    // Each move copies the start and changes only the named fields.
    const auto moved = [&start] (auto change)
    {
        Amounts a = start;
        change (a);
        return a;
    };
    const Move moves[] = {
        { "bias", moved ([] (Amounts& a) { a.bias = -0.6f; }) },
        { "hysteresis", moved ([] (Amounts& a) { a.hysteresis = 0.05f; }) },
        { "saturation", moved ([] (Amounts& a) { a.saturation = 0.9f; }) },
        { "memory", moved ([] (Amounts& a) { a.memory = 0.1f; }) },
        { "coupling", moved ([] (Amounts& a) { a.coupling = 0.8f; }) },
        { "grain off", moved ([] (Amounts& a) { a.grain = 0.0f; }) },
        { "saturation and memory", moved ([] (Amounts& a) { a.saturation = 0.1f, a.memory = 0.9f; }) },
        { "coupling and drive", moved ([] (Amounts& a) { a.coupling = 0.3f, a.drive = 15.0f; }) },
        { "every amount", Amounts { -12.0f, 0.7f, 0.9f, 0.3f, 0.6f, 0.5f, 0.8f } },
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.what);
        // Each move starts from a new shaper, so the moves do not affect one another.
        JilesAthertonShaper shaper = makeShaper (3u, 1, start);
        for (int i = 0; i < 4000; ++i) // the start's glide from the defaults ends
            shaper.stepAmounts();
        apply (shaper, 3u, 1, move.to);
        // The stride is 1 + step / 40, and the inner loop advances the shaper by the same stride.
        // Checks thin out from every step to every 2nd, 3rd and so on as the glide slows, up to
        // step 599.
        for (int step = 0; step < 600; step += 1 + step / 40)
        {
            for (int i = 0; i <= step / 40; ++i)
                shaper.stepAmounts();
            JilesAthertonShaper full;
            full.prepare (sampleRate, 64);
            full.setParameters (3u, 1, shaper.getSmoother (0).getCurrent(), shaper.getSmoother (1).getCurrent(),
                                shaper.getSmoother (2).getCurrent(), shaper.getSmoother (3).getCurrent(),
                                shaper.getSmoother (4).getCurrent(), shaper.getSmoother (5).getCurrent(),
                                shaper.getSmoother (6).getCurrent());
            full.stepAmounts();
            const auto& mine = shaper.getLaneCoefficients();
            const auto& theirs = full.getLaneCoefficients();
            for (int c = 0; c < ShaperKernelJob::numCoefficients; ++c)
            {
                if (c == ShaperKernelJob::driveGain)
                    ASSERT_NEAR (mine[(size_t) c], theirs[(size_t) c], 1.0e-6f * theirs[(size_t) c]) << step;
                else
                    ASSERT_EQ (mine[(size_t) c], theirs[(size_t) c]) << "coefficient " << c << " step " << step;
            }
        }
    }
}

TEST (ShaperTest, HysteresisWidensTheLoopAndBiasAddsEvenHarmonics)
{
    // Loop area of m against H over one period of a slow sine, after one period of settling.
    const auto loopArea = [] (float hysteresis)
    {
        Amounts amounts;
        amounts.hysteresis = hysteresis;
        JilesAthertonShaper shaper = makeShaper (1, 1, amounts);
        // A 960-sample period (50 Hz at 48 kHz) with an amplitude of 2 sweeps the field through
        // saturation both ways.
        const std::size_t period = 960;
        const auto up = sine (1.0 / period, 2 * period, 2.0f);
        // processSample updates mIrr, m and hPrev in place. h0 keeps the previous field, so hPrev
        // - h0 is this sample's dH, and the sum is the loop integral of m dH.
        float mIrr = 0.0f, m = 0.0f, hPrev = 0.0f;
        shaper.advanceIdle (1);
        double area = 0.0;
        for (std::size_t i = 0; i < up.size(); ++i)
        {
            const float h0 = hPrev;
            shaper.processSample (up[i], mIrr, m, hPrev);
            if (i >= period)
                area += static_cast<double> (m) * (hPrev - h0);
        }
        return std::fabs (area);
    };
    // The loop must widen as hysteresis rises, and from 0.5 to 0.9 by more than 20%.
    const double narrow = loopArea (0.1f), middle = loopArea (0.5f), wide = loopArea (0.9f);
    EXPECT_LT (narrow, middle);
    EXPECT_LT (middle * 1.2, wide);

    const auto secondHarmonicRatio = [] (float bias)
    {
        Amounts amounts;
        amounts.bias = bias;
        amounts.drive = 6.0f;
        // Quality 0 runs at factor 1. The last 4000 of 8000 samples hold exactly 20 periods of 200
        // samples, so the correlation is exact at f and 2f.
        JilesAthertonShaper shaper = makeShaper (1, 0, amounts);
        const double f = 1.0 / 200.0;
        const auto out = runMono (shaper, sine (f, 8000, 1.0f), 1);
        return harmonicLevel (out, 2.0 * f, 4000) / harmonicLevel (out, f, 4000);
    };
    const double symmetric = secondHarmonicRatio (0.0f), biased = secondHarmonicRatio (0.5f);
    // Without bias the second harmonic must be below 1e-4 of the fundamental; with bias 0.5 it
    // must exceed 1e-3 and be 30 times the unbiased level.
    EXPECT_LT (symmetric, 1.0e-4);
    EXPECT_GT (biased, 1.0e-3);
    EXPECT_GT (biased, 30.0 * symmetric);
}

TEST (ShaperTest, GrainIsSeededAndDeterministic)
{
    const auto run = [] (std::uint32_t seed, float grain)
    {
        Amounts amounts;
        amounts.grain = grain;
        JilesAthertonShaper shaper = makeShaper (seed, 1, amounts);
        // At quality 1 (factor 2), 4000 input samples cover 2000 base samples.
        return runMono (shaper, sine (0.002, 4000, 1.0f), 2);
    };
    // Without grain the seed has no effect; with grain, the same seed must repeat exactly, while
    // another seed or no grain must differ.
    EXPECT_EQ (run (1, 0.0f), run (2, 0.0f));
    EXPECT_EQ (run (5, 0.7f), run (5, 0.7f));
    EXPECT_NE (run (5, 0.7f), run (6, 0.7f));
    EXPECT_NE (run (5, 0.7f), run (5, 0.0f));
    // The test expects seed 0 and this seed to give identical output.
    EXPECT_EQ (run (0, 0.7f), run (0x6D2B79F5u, 0.7f));

    // A seed that would zero a generator still gives varying grain.
    const auto clean = run (1, 0.0f), zeroSeeded = run (0xA341316Cu, 1.0f);
    // The grainless run does not depend on the seed, so the difference leaves only the grain's
    // effect.
    std::vector<float> grain (clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i)
        grain[i] = zeroSeeded[i] - clean[i];
    float lowest = 1.0f, highest = -1.0f;
    for (float g : grain)
    {
        lowest = std::min (lowest, g);
        highest = std::max (highest, g);
    }
    // The grain must swing both ways, not sit at a constant offset.
    EXPECT_LT (lowest, 0.0f);
    EXPECT_GT (highest, 0.0f);
}

TEST (ShaperTest, ExtremeInputStaysFiniteAndBounded)
{
    Amounts amounts;
    amounts.drive = 24.0f;
    amounts.coupling = 1.0f;
    amounts.saturation = 0.0f;
    amounts.grain = 1.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int quality : { 0, 3 })
    {
        JilesAthertonShaper shaper = makeShaper (3, quality, amounts);
        const int factor = JilesAthertonShaper::factorForQuality (quality);
        std::vector<float> up;
        // Each value is held for four base samples. The set runs from huge to tiny magnitudes,
        // then NaN, then ordinary levels to check recovery.
        for (float v : { 1.0e6f, -1.0e6f, 1.0e30f, -1.0e30f, 1.0e4f, -1.0e4f, 0.0f, 1.0e-30f, nan, 0.5f, -0.5f, 0.0f })
            up.insert (up.end(), static_cast<std::size_t> (factor * 4), v);
        const auto out = runMono (shaper, up, factor);
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            // A NaN input spoils its own output and the next step's field difference only.
            if (std::isnan (up[i]) || (i > 0 && std::isnan (up[i - 1])))
                continue;
            // Every other sample must be finite and within ±8.
            EXPECT_TRUE (std::isfinite (out[i]) && std::fabs (out[i]) <= 8.0f) << i << " " << out[i];
        }
        EXPECT_TRUE (std::isfinite (shaper.getLeftState().m));
        // After the run, m must be finite and mIrr within ±1.
        EXPECT_LE (std::fabs (shaper.getLeftState().mIrr), 1.0f);
    }
}

TEST (ShaperTest, ConstantInputStopsIrreversibleMotionAndIdleKeepsTheModel)
{
    Amounts amounts;
    amounts.drive = 6.0f;
    JilesAthertonShaper shaper = makeShaper (1, 3, amounts);
    // Sized for 16 base samples at factor 8.
    const std::vector<float> constant (8 * 16, 0.7f);
    std::vector<float> out (constant.size());
    // The first sample at the new level moves mIrr; the 15 constant samples after it must leave it
    // bit for bit unchanged.
    shaper.processMono (constant.data(), 1, out.data());
    const float mIrrAfterStep = shaper.getLeftState().mIrr;
    shaper.processMono (constant.data(), 15, out.data());
    EXPECT_EQ (shaper.getLeftState().mIrr, mIrrAfterStep);

    const auto before = shaper.getLeftState();
    // Default amounts (drive 0 dB) and one second of idle steps: the magnetisation must not move,
    // while the drive smoother must reach about 0.
    apply (shaper, 1, 3, Amounts {});
    shaper.advanceIdle (48000);
    EXPECT_EQ (shaper.getLeftState().m, before.m);
    EXPECT_NEAR (shaper.getSmoother (JilesAthertonShaper::driveSmoother).getCurrent(), 0.0f, 0.01f);
}

namespace
{
// Three bands with their own amounts, moved every block (automation), at every quality: the bank
// runs all their channels in one chain.
struct BankRun
{
    // Lane s * channels + c holds shaper s's channel c.
    std::vector<std::vector<float>> out; // per shaper channel
};

BankRun runBank (int quality, int channels, bool withBank, ShaperBank::InstructionSet set)
{
    const int factor = JilesAthertonShaper::factorForQuality (quality);
    // 37 base samples per block, an odd length that fills no vector width.
    const int blocks = 40, n = 37;
    const std::size_t length = static_cast<std::size_t> (blocks * n * factor);
    std::vector<std::vector<float>> in (6, std::vector<float> (length));
    for (std::size_t lane = 0; lane < in.size(); ++lane)
        for (std::size_t i = 0; i < length; ++i)
        {
            const double t = static_cast<double> (i) / factor;
            // Lane k has amplitude 0.6 + 0.2k and frequency 0.002 + 0.001k, plus a fast tone
            // shifted in phase by k, so no two lanes carry the same signal.
            in[lane][i] = static_cast<float> ((0.6 + 0.2 * static_cast<double> (lane))
                                                  * std::sin (twoPi * (0.002 + 0.001 * static_cast<double> (lane)) * t)
                                              + 0.3 * std::sin (twoPi * 0.04 * t + static_cast<double> (lane)));
        }

    BankRun result { std::vector<std::vector<float>> (static_cast<std::size_t> (3 * channels),
                                                      std::vector<float> (length)) };
    JilesAthertonShaper shapers[3];
    for (auto& s : shapers)
        s.prepare (sampleRate, n);
    for (int b = 0; b < blocks; ++b)
    {
        // The ramp runs from 0 to 0.975, so the first two shapers' amounts move every block.
        const float ramp = static_cast<float> (b) / blocks;
        const Amounts amounts[3] = {
            { 18.0f * ramp, 0.2f, 0.3f + 0.5f * ramp, 0.5f, 0.7f * ramp, 0.4f, 0.0f },
            { 6.0f - 12.0f * ramp, -0.3f * ramp, 0.9f, 0.2f, 0.5f, 0.6f, 0.6f * ramp },
            { 18.0f, 0.0f, 0.2f, 0.1f, 0.1f, 0.9f, 0.3f }, // deep in saturation
        };
        // A new bank each block: channels are registered with their buffers, then one process call
        // runs them all.
        ShaperBank bank;
        bank.setInstructionSet (set);
        const std::size_t at = static_cast<std::size_t> (b * n * factor);
        for (int s = 0; s < 3; ++s)
        {
            apply (shapers[s], 11u + static_cast<std::uint32_t> (s), quality, amounts[s]);
            for (int c = 0; c < channels; ++c)
            {
                const auto lane = static_cast<std::size_t> (s * channels + c);
                if (withBank)
                    bank.addChannel (shapers[s], c, &in[lane][at], &result.out[lane][at]);
            }
            if (! withBank)
            {
                // Without a bank, each shaper runs its own lanes through processStereo or
                // processMono.
                const auto lane = static_cast<std::size_t> (s * channels);
                if (channels == 2)
                    shapers[s].processStereo (&in[lane][at], &in[lane + 1][at], n, &result.out[lane][at],
                                              &result.out[lane + 1][at]);
                else
                    shapers[s].processMono (&in[lane][at], n, &result.out[lane][at]);
            }
        }
        if (withBank)
            bank.process (n);
    }

    // Each shaper's own run through the plain reference must agree.
    for (int s = 0; s < 3; ++s)
    {
        reference::ReferenceShaper ref (sampleRate);
        std::vector<float> refL (length), refR (length);
        for (int b = 0; b < blocks; ++b)
        {
            const float ramp = static_cast<float> (b) / blocks;
            // This table must stay equal to the one used for the run above.
            const float values[3][7] = {
                { 18.0f * ramp, 0.2f, 0.3f + 0.5f * ramp, 0.5f, 0.7f * ramp, 0.4f, 0.0f },
                { 6.0f - 12.0f * ramp, -0.3f * ramp, 0.9f, 0.2f, 0.5f, 0.6f, 0.6f * ramp },
                { 18.0f, 0.0f, 0.2f, 0.1f, 0.1f, 0.9f, 0.3f },
            };
            ref.setParameters (11u + static_cast<std::uint32_t> (s), quality, values[s]);
            const std::size_t at = static_cast<std::size_t> (b * n * factor);
            const auto lane = static_cast<std::size_t> (s * channels);
            // In mono the same lane fills both slots.
            const float* up[] = { &in[lane][at], &in[channels == 2 ? lane + 1 : lane][at] };
            float* out[] = { &refL[at], &refR[at] };
            ref.process (up, out, channels, n);
        }
        float worst = 0.0f;
        for (std::size_t i = 0; i < length; ++i)
        {
            worst = std::max (worst, std::fabs (result.out[static_cast<std::size_t> (s * channels)][i] - refL[i]));
            if (channels == 2)
                worst =
                    std::max (worst, std::fabs (result.out[static_cast<std::size_t> (s * channels + 1)][i] - refR[i]));
        }
        EXPECT_LT (worst, 1.0e-4f) << "shaper " << s;
    }
    return result;
}
} // namespace

// Several shapers' channels in one chain, on SSE2 and (where the processor has it) AVX2: every
// channel agrees with the plain reference under automation, and with the same shaper run on its
// own, bit for bit, whichever instruction set runs.
TEST (ShaperBankTest, ChannelsSharingAChainMatchTheReferenceAndRunningAlone)
{
    using Set = ShaperBank::InstructionSet;
    std::printf ("shaper bank: widest instruction set %s\n",
                 ShaperBank::widestAvailable() == Set::avx2 ? "AVX2" : "SSE2");
    for (int quality : { 0, 1, 2, 3 })
    {
        for (int channels : { 1, 2 })
        {
            SCOPED_TRACE (quality * 10 + channels);
            const auto sse = runBank (quality, channels, true, Set::sse2);
            const auto widest = runBank (quality, channels, true, Set::avx2);
            const auto alone = runBank (quality, channels, false, Set::avx2);
            // The SSE2 bank, the AVX2 bank and each shaper run alone must agree exactly.
            EXPECT_EQ (sse.out, widest.out);
            EXPECT_EQ (sse.out, alone.out);
        }
    }
}

// A bank that lives on from block to block (as a lane's does) keeps the coefficient rows of shapers
// whose coefficients did not change and fills only the others: whatever glides, rests, leaves the
// bank, returns, is reset or takes another shaper's state, every channel comes out bit for bit as
// through a bank made afresh for each block, on blocks of any length.
TEST (ShaperBankTest, AKeptBankGivesWhatAFreshBankGives)
{
    constexpr int quality = 1, factor = 2;
    // Eight lengths in rotation, from 1 to 100, all within the prepared 128.
    const int lengths[] = { 16, 5, 37, 64, 1, 16, 100, 16 };
    JilesAthertonShaper kept[3], fresh[3];
    for (int s = 0; s < 3; ++s)
    {
        kept[s].prepare (sampleRate, 128);
        fresh[s].prepare (sampleRate, 128);
    }
    ShaperBank bank;
    std::vector<float> in (static_cast<std::size_t> (128 * factor));
    // Lane 2s + c holds shaper s's channel c, for both banks.
    std::vector<std::vector<float>> outKept (6, std::vector<float> (in.size())), outFresh = outKept;
    double t = 0.0;
    for (int block = 0; block < 96; ++block)
    {
        SCOPED_TRACE (block);
        const int n = lengths[block % 8];
        // t carries on across blocks, so the input is continuous whatever the block lengths.
        for (std::size_t i = 0; i < static_cast<std::size_t> (n * factor); ++i, t += 1.0)
            in[i] = static_cast<float> (0.9 * std::sin (twoPi * 0.003 * t) + 0.2 * std::sin (twoPi * 0.05 * t));
        // Shaper 0 glides its drive now and then, shaper 1 other amounts, shaper 2 mostly rests.
        Amounts a[3];
        // The drive flips every 12 blocks, memory every 16, grain every 20, and coupling once at
        // block 48.
        a[0].drive = block % 24 < 12 ? 12.0f : -3.0f;
        a[1].memory = block % 32 < 16 ? 0.2f : 0.8f;
        a[1].grain = block % 40 < 20 ? 0.0f : 0.4f;
        a[2].coupling = block < 48 ? 0.3f : 0.6f;
        // While out of the bank, both copies of shaper 1 advance idle, so their smoothers stay in
        // step.
        const bool secondJoins = block % 20 < 14; // shaper 1 leaves the bank for a while
        for (int s = 0; s < 3; ++s)
        {
            apply (kept[s], 5u + (std::uint32_t) s, quality, a[s]);
            apply (fresh[s], 5u + (std::uint32_t) s, quality, a[s]);
        }
        if (block == 60)
        {
            kept[2].reset();
            fresh[2].reset();
        }
        if (block == 70) // a lane that takes over another's running state
        {
            // Only the kept copy renews its version, since the fresh bank has no rows from earlier
            // blocks to mistake.
            kept[2] = kept[0];
            kept[2].renewCoefficientVersion();
            fresh[2] = fresh[0];
        }
        // The kept bank is cleared of channels but kept as an object across blocks; the fresh bank
        // is new each block.
        bank.clear();
        ShaperBank once;
        for (int s = 0; s < 3; ++s)
        {
            if (s == 1 && ! secondJoins)
            {
                kept[s].advanceIdle (n);
                fresh[s].advanceIdle (n);
                continue;
            }
            for (int c = 0; c < 2; ++c)
            {
                const auto lane = static_cast<std::size_t> (2 * s + c);
                bank.addChannel (kept[s], c, in.data(), outKept[lane].data());
                once.addChannel (fresh[s], c, in.data(), outFresh[lane].data());
            }
        }
        bank.process (n);
        once.process (n);
        // Every lane must match exactly on every block.
        ASSERT_EQ (outKept, outFresh);
    }
}

// A shaper that takes another's state by assignment takes its coefficient versions too: renewed, a
// version the kept bank saw for it with other coefficients cannot come back and pass for them.
TEST (ShaperBankTest, AShaperThatTakesAnothersStateIsFilledAgain)
{
    const auto settleAt = [] (JilesAthertonShaper& shaper, float drive)
    {
        // Reset, set the drive, then two idle steps leave the shaper settled at that drive.
        shaper.reset();
        Amounts a;
        a.drive = drive;
        apply (shaper, 1u, 1, a);
        shaper.advanceIdle (2); // a reset shaper takes its amounts at once
    };
    JilesAthertonShaper a, b, reference;
    for (auto* s : { &a, &b, &reference })
        s->prepare (sampleRate, 64);
    const auto in = sine (0.01, 32, 0.8f);
    std::vector<float> out (in.size()), expected (in.size());
    ShaperBank bank;
    const auto run = [&] (JilesAthertonShaper& shaper)
    {
        bank.clear();
        bank.addChannel (shaper, 0, in.data(), out.data());
        bank.process (16);
    };

    // b copies a's 6 dB state with a renewed version, and the bank fills a row for it. Then b and
    // a settle at different drives.
    settleAt (a, 6.0f);
    b = a;
    b.renewCoefficientVersion();
    run (b);
    settleAt (b, -12.0f); // b's and a's versions move alike
    settleAt (a, 18.0f);
    run (b);
    // b takes a's 18 dB state. Renewed, its version cannot equal one the bank filled for b at -12
    // dB, so the bank must fill again and match reference run alone.
    b = a;
    b.renewCoefficientVersion();
    reference = b;
    run (b);
    reference.processMono (in.data(), 16, expected.data());
    EXPECT_EQ (out, expected);
}

TEST (ShaperBankTest, AFullBankRefusesMoreChannels)
{
    JilesAthertonShaper shapers[5];
    std::vector<float> buffer (16);
    ShaperBank bank;
    int added = 0;
    // Five shapers with two channels each make ten attempts; once the bank is full, further
    // additions return false.
    for (auto& s : shapers)
        for (int c = 0; c < 2; ++c)
            added += bank.addChannel (s, c, buffer.data(), buffer.data()) ? 1 : 0;
    // The number accepted and the count the bank reports must both equal its capacity.
    EXPECT_EQ (added, ShaperBank::maxChannels);
    EXPECT_EQ (bank.getNumChannels(), ShaperBank::maxChannels);
}

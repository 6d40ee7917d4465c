/*
 * Tests the filter building blocks by measuring them: biquad sections against their standard
 * responses and clamps, the Linkwitz-Riley crossover, the three-band splitter against that
 * crossover, and the DC blocker. measureGainDb feeds a sine through any per-sample callable and
 * correlates the settled output with a sine and a cosine to get its gain. dcGain and nyquistGain
 * read a section's gain at z = 1 and z = -1 straight from its coefficients. Each test builds fresh
 * objects, so the only shared setting is the 48 kHz rate.
 */
#include "engine/dsp/Biquad.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/LinkwitzRileyCrossover.h"
#include "engine/lane/ThreeBandSplitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace tamberlune;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double twoPi = 6.283185307179586;

// Steady-state gain (dB) of a sine run through `process`; the window holds whole periods.
template <typename Process>
double measureGainDb (Process&& process, double frequencyHz)
{
    // 9600 samples (0.2 s) let the filter settle before the 4800-sample (0.1 s) window. Any
    // frequency on the 10 Hz grid fills that window with whole periods, so the correlation has no
    // leakage.
    constexpr int settle = 9600, window = 4800; // 10 Hz resolution at 48 kHz
    double sinSum = 0.0, cosSum = 0.0;
    for (int i = 0; i < settle + window; ++i)
    {
        const double phase = twoPi * frequencyHz * i / sampleRate;
        const double y = process (static_cast<float> (std::sin (phase)));
        if (i >= settle)
        {
            sinSum += y * std::sin (phase);
            cosSum += y * std::cos (phase);
        }
    }
    // Over whole periods, each sum holds half the amplitude times the window length, so 2 · hypot
    // / window recovers the amplitude. For example, a unit sine passed unchanged gives 1, or 0 dB.
    const double amplitude = 2.0 * std::hypot (sinSum, cosSum) / window;
    // The amplitude is floored at 1e-12, so a perfect null reads -240 dB instead of minus
    // infinity.
    return 20.0 * std::log10 (std::max (amplitude, 1.0e-12));
}

Biquad makeSection (BiquadType type, double frequencyHz, double q, double gainDb, double rate = sampleRate)
{
    Biquad section;
    section.setSampleRate (rate);
    section.setDesign ({ type, frequencyHz, q, gainDb });
    return section;
}

double dcGain (const Biquad& s)
{
    // H(z) at z = 1 with a0 normalised to 1: the numerator coefficients' sum over 1 + a1 + a2.
    return (s.getB0() + s.getB1() + s.getB2()) / (1.0 + s.getA1() + s.getA2());
}
double nyquistGain (const Biquad& s)
{
    // At z = -1 the odd-power coefficients change sign.
    return (s.getB0() - s.getB1() + s.getB2()) / (1.0 - s.getA1() + s.getA2());
}
double dbToGain (double db)
{
    return std::pow (10.0, db / 20.0);
}
} // namespace

TEST (BiquadTest, ResponsesMatchTheCookbookAtDcCentreAndNyquist)
{
    struct Case
    {
        BiquadType type;
        double q, gainDb;
        double expectedDc, expectedNyquist, expectedAtCentreDb;
    };
    // The linear gain of 12 dB: the low shelf's DC gain, and the reciprocal of the -12 dB high
    // shelf's Nyquist gain.
    const double g12 = dbToGain (12.0);
    // At 1 kHz, the Q 2 low-pass peaks at Q, 20·log10(2) ≈ 6.02 dB, and the Q 0.707 high-pass sits
    // at -3.01 dB. The band-pass peaks at 0 dB, and the shelves sit at half their gain in dB. -240
    // marks the notch's null.
    const Case cases[] = {
        { BiquadType::LowPass, 2.0, 0.0, 1.0, 0.0, 20.0 * std::log10 (2.0) },
        { BiquadType::HighPass, 0.7071067811865476, 0.0, 0.0, 1.0, -3.0103 },
        { BiquadType::BandPass, 3.0, 0.0, 0.0, 0.0, 0.0 },
        { BiquadType::Notch, 1.0, 0.0, 1.0, 1.0, -240.0 },
        { BiquadType::AllPass, 0.5, 0.0, 1.0, 1.0, 0.0 },
        { BiquadType::Peak, 1.0, 12.0, 1.0, 1.0, 12.0 },
        { BiquadType::LowShelf, 0.7071067811865476, 12.0, g12, 1.0, 6.0 },
        { BiquadType::HighShelf, 0.7071067811865476, -12.0, 1.0, 1.0 / g12, -6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.type));
        Biquad section = makeSection (c.type, 1000.0, c.q, c.gainDb);
        EXPECT_FALSE (section.isPassThrough());
        EXPECT_NEAR (dcGain (section), c.expectedDc, 1.0e-4);
        EXPECT_NEAR (nyquistGain (section), c.expectedNyquist, 1.0e-4);
        const double atCentre = measureGainDb ([&] (float x) { return section.processSample (x); }, 1000.0);
        // The notch's expectation is below -100 dB, so only a cut deeper than 60 dB is required
        // rather than the floor value.
        if (c.expectedAtCentreDb < -100.0)
            EXPECT_LT (atCentre, -60.0);
        else
            EXPECT_NEAR (atCentre, c.expectedAtCentreDb, 0.01);
    }
}

TEST (BiquadTest, DesignClampsOutOfRangeValues)
{
    // Type 8 lies beyond the defined types. The design falls back to a low-pass marked as
    // pass-through, which returns its input unchanged.
    Biquad invalidType = makeSection (static_cast<BiquadType> (8), 500.0, 1.0, 0.0);
    EXPECT_TRUE (invalidType.isPassThrough());
    EXPECT_EQ (invalidType.getDesign().type, BiquadType::LowPass);
    EXPECT_EQ (invalidType.processSample (0.25f), 0.25f);

    // 50 dB of gain is clamped to 36 dB, and Q 0 to 0.01.
    const Biquad loud = makeSection (BiquadType::Peak, 1000.0, 0.0, 50.0);
    EXPECT_DOUBLE_EQ (loud.getDesign().gainDb, 36.0);
    EXPECT_DOUBLE_EQ (loud.getDesign().q, 0.01);

    // Frequency tops out at 0.225 of the sample rate: 10800 Hz at 48 kHz and 9922.5 Hz at 44.1
    // kHz. A frequency of 0.1 Hz rises to the 1 Hz floor.
    EXPECT_DOUBLE_EQ (makeSection (BiquadType::LowPass, 20000.0, 1.0, 0.0).getDesign().frequencyHz, 10800.0);
    EXPECT_DOUBLE_EQ (makeSection (BiquadType::LowPass, 20000.0, 1.0, 0.0, 44100.0).getDesign().frequencyHz, 9922.5);
    EXPECT_DOUBLE_EQ (makeSection (BiquadType::LowPass, 0.1, 1.0, 0.0).getDesign().frequencyHz, 1.0);

    Biquad unrated;
    // A NaN rate is refused, leaving the section's rate at 48 kHz.
    unrated.setSampleRate (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (unrated.getSampleRate(), 48000.0);
}

TEST (BiquadTest, NonFiniteInputRestartsFromSilenceAndZeroStaysZero)
{
    Biquad section = makeSection (BiquadType::LowPass, 1000.0, 0.7071067811865476, 0.0);
    // Zero input from rest stays exactly zero and leaves the state at zero.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (section.processSample (0.0f), 0.0f);
    EXPECT_EQ (section.getS2(), 0.0f);

    section.processSample (1.0f);
    EXPECT_NE (section.getS2(), 0.0f);
    // A NaN sample outputs 0 and clears both states, so the section then matches a freshly
    // designed one. An infinite sample also outputs 0.
    EXPECT_EQ (section.processSample (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (section.getS1(), 0.0f);
    EXPECT_EQ (section.getS2(), 0.0f);

    Biquad fresh = makeSection (BiquadType::LowPass, 1000.0, 0.7071067811865476, 0.0);
    EXPECT_EQ (section.processSample (0.5f), fresh.processSample (0.5f));
    EXPECT_EQ (section.processSample (std::numeric_limits<float>::infinity()), 0.0f);
}

TEST (LinkwitzRileyCrossoverTest, BandsSumToAnAllPass)
{
    for (double split : { 200.0, 1000.0, 5000.0 })
    {
        LinkwitzRileyCrossover crossover;
        // Three probes per split frequency, each started from reset states.
        crossover.prepare (sampleRate, split);
        const auto sumGainDb = [&] (double probeHz)
        {
            return measureGainDb (
                [&] (float x)
                {
                    float low = 0.0f, high = 0.0f;
                    crossover.process (&x, &low, &high, 1);
                    // Linkwitz-Riley bands sum to an all-pass, so the summed magnitude must stay
                    // within 0.01 dB of 0 at every probe.
                    return static_cast<double> (low) + high;
                },
                probeHz);
        };
        for (double probe : { 20.0, 100.0, 500.0, 1000.0, 3000.0, 8000.0, 15000.0 })
        {
            SCOPED_TRACE (split);
            crossover.reset();
            EXPECT_NEAR (sumGainDb (probe), 0.0, 0.01) << probe;
        }
        crossover.reset();
        const double lowAtSplit = measureGainDb (
            [&] (float x)
            {
                float low = 0.0f, high = 0.0f;
                crossover.process (&x, &low, &high, 1);
                return static_cast<double> (low);
            },
            split);
        // At the split, the low band sits at -6.02 dB, half amplitude.
        EXPECT_NEAR (lowAtSplit, -6.02, 0.02);
    }
}

TEST (LinkwitzRileyCrossoverTest, SplitIsBoundByTheNyquistLimit)
{
    LinkwitzRileyCrossover crossover;
    // A 20 kHz split at 48 kHz is clamped to the same 0.225 · rate limit as a single section, on
    // both low and high sections.
    crossover.prepare (48000.0, 20000.0);
    EXPECT_DOUBLE_EQ (crossover.getLowSection (0).getDesign().frequencyHz, 10800.0);
    EXPECT_DOUBLE_EQ (crossover.getHighSection (1).getDesign().frequencyHz, 10800.0);
    crossover.prepare (44100.0, 20000.0);
    EXPECT_DOUBLE_EQ (crossover.getHighSection (0).getDesign().frequencyHz, 9922.5);
}

TEST (ThreeBandSplitterTest, BandsHaveTheBiquadLinkwitzRileyResponses)
{
    // The state-variable split against the cookbook sections it replaces, band by band:
    // low is the low/mid crossover's low output, mid + high its high output (the
    // mid/high all-pass leaves magnitudes alone), and both channels agree.
    for (auto [lowMid, midHigh] : { std::pair { 200.0f, 20000.0f }, std::pair { 1000.0f, 20000.0f },
                                    std::pair { 20.0f, 5000.0f }, std::pair { 300.0f, 3000.0f } })
    {
        SCOPED_TRACE (testing::Message() << lowMid << " / " << midHigh);
        for (double probe : { 30.0, 100.0, 500.0, 1000.0, 3000.0, 8000.0, 15000.0 })
        {
            SCOPED_TRACE (probe);
            struct Band
            {
                int index; // 0 low, 1 mid + high
                int channel;
            };
            for (const auto band : { Band { 0, 0 }, Band { 1, 0 }, Band { 0, 1 }, Band { 1, 1 } })
            {
                // A fresh splitter for each band and channel, so each measurement starts from
                // rest.
                ThreeBandSplitter splitter;
                splitter.prepare (sampleRate);
                splitter.setFrequencies (lowMid, midHigh);
                const double gain = measureGainDb (
                    [&] (float x)
                    {
                        float low[2] {}, mid[2] {}, high[2] {}, dry[2] {};
                        ThreeBandSplitter::Outputs out;
                        for (size_t c = 0; c < 2; ++c)
                        {
                            out.low[c] = &low[c];
                            out.mid[c] = &mid[c];
                            out.high[c] = &high[c];
                            out.dry[c] = &dry[c];
                        }
                        const float zero = 0.0f;
                        // The sine goes into the channel under test and zero into the other. The
                        // upper result is taken as mid + high.
                        splitter.process (band.channel == 0 ? &x : &zero, band.channel == 0 ? &zero : &x, out, 1);
                        const auto c = static_cast<size_t> (band.channel);
                        return band.index == 0 ? static_cast<double> (low[c]) : static_cast<double> (mid[c]) + high[c];
                    },
                    probe);

                LinkwitzRileyCrossover reference;
                // The reference is a crossover at the low/mid frequency alone, and its high output
                // stands for mid + high.
                reference.prepare (sampleRate, lowMid);
                const double expected = measureGainDb (
                    [&] (float x)
                    {
                        float low = 0.0f, high = 0.0f;
                        reference.process (&x, &low, &high, 1);
                        return static_cast<double> (band.index == 0 ? low : high);
                    },
                    probe);
                // Deep in the stop band both are only rounding; there they need only stay deep.
                if (expected > -80.0)
                {
                    EXPECT_NEAR (gain, expected, 0.01) << "band " << band.index << " channel " << band.channel;
                }
                else
                {
                    EXPECT_LT (gain, -80.0) << "band " << band.index << " channel " << band.channel;
                }
            }
        }
    }
}

// After sound, silence must reach exact +0 in every band and stay there, or a lane fed silence
// never finds its states unchanged and never rests.
TEST (ThreeBandSplitterTest, SilenceAfterSoundSettlesAtExactZero)
{
    constexpr int blockSize = 256;
    for (auto [lowMid, midHigh] : { std::pair { 20.0f, 20000.0f }, std::pair { 20.0f, 80.0f },
                                    std::pair { 300.0f, 3000.0f }, std::pair { 5000.0f, 19000.0f } })
    {
        for (bool stereo : { false, true })
        {
            SCOPED_TRACE (testing::Message() << lowMid << " / " << midHigh << (stereo ? " stereo" : " mono"));
            ThreeBandSplitter splitter;
            splitter.prepare (sampleRate);
            splitter.setFrequencies (lowMid, midHigh);

            std::vector<float> in0 (blockSize), in1 (blockSize);
            std::vector<std::vector<float>> outputs (8, std::vector<float> (blockSize));
            ThreeBandSplitter::Outputs out;
            for (size_t c = 0; c < 2; ++c)
            {
                out.low[c] = outputs[c].data();
                out.mid[c] = outputs[2 + c].data();
                out.high[c] = outputs[4 + c].data();
                out.dry[c] = outputs[6 + c].data();
            }

            std::uint32_t noise = 12345u;
            // 40 blocks of noise, then 562 silent blocks: 3 s at 48 kHz in blocks of 256, rounded
            // down.
            const int soundBlocks = 40, silentBlocks = 3 * static_cast<int> (sampleRate) / blockSize;
            int zeroRun = 0;
            for (int block = 0; block < soundBlocks + silentBlocks; ++block)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    // A linear congruential generator. Its top 24 bits, scaled by 2^-24 and
                    // shifted, give values in [-0.5, 0.5). Channel 1 gets -0.5 times channel 0.
                    noise = noise * 1664525u + 1013904223u;
                    const float v = static_cast<float> (noise >> 8) / 16777216.0f - 0.5f;
                    in0[static_cast<size_t> (i)] = block < soundBlocks ? v : 0.0f;
                    in1[static_cast<size_t> (i)] = block < soundBlocks ? -0.5f * v : 0.0f;
                }
                // Mono passes no second input.
                splitter.process (in0.data(), stereo ? in1.data() : nullptr, out, blockSize);

                bool allZero = true;
                // Buffers are indexed band · 2 + channel, and in mono only the even, channel-0
                // buffers are checked. signbit rejects -0, so only exact +0 counts.
                for (size_t k = 0; k < outputs.size(); ++k)
                    if (stereo || k % 2 == 0)
                        for (float v : outputs[k])
                            allZero = allZero && ! std::signbit (v) && v == 0.0f;
                // Counts consecutive all-zero blocks after the sound, and any non-zero block
                // resets the count. Passing requires the final run to exceed 281 blocks.
                zeroRun = allZero && block >= soundBlocks ? zeroRun + 1 : 0;
            }
            // Well under the three seconds of silence, and for good.
            EXPECT_GT (zeroRun, silentBlocks / 2);
        }
    }
}

TEST (DcBlockerTest, CoefficientAndCutoffClamps)
{
    DcBlocker blocker;
    // An unprepared blocker already holds a coefficient.
    EXPECT_NEAR (blocker.getCoefficient(), 0.9993457f, 1.0e-7f);
    blocker.prepare ({ 48000.0, 2, 64 });
    // At 48 kHz the cutoff is clamped to 0.1-100 Hz, and a NaN cutoff falls back to 5 Hz.
    blocker.setCutoff (1000.0f);
    EXPECT_EQ (blocker.getCutoffHz(), 100.0f);
    blocker.setCutoff (0.01f);
    EXPECT_EQ (blocker.getCutoffHz(), 0.1f);
    blocker.setCutoff (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (blocker.getCutoffHz(), 5.0f);

    // Preparing at 100 Hz keeps the 5 Hz cutoff, and the ceiling becomes 0.225 of the rate, so 50
    // Hz is cut to 22.5 Hz.
    blocker.prepare ({ 100.0, 1, 64 });
    EXPECT_FLOAT_EQ (blocker.getCutoffHz(), 5.0f);
    blocker.setCutoff (50.0f);
    EXPECT_FLOAT_EQ (blocker.getCutoffHz(), 22.5f);
}

TEST (DcBlockerTest, RemovesDcOnPreparedChannelsOnly)
{
    DcBlocker blocker;
    blocker.prepare ({ 48000.0, 2, 48000 });
    blocker.setCutoff (10.0f);
    std::vector<float> a (48000, 1.0f), b (48000, 1.0f), c (48000, 1.0f);
    float* channels[] = { a.data(), b.data(), c.data() };
    // Three channels go to a blocker prepared for two. The first sample passes unchanged, and DC
    // is gone by the end of one second. Channel 1 matches channel 0, and channel 2 is left
    // untouched.
    blocker.process ({ channels, 3, 48000 });
    EXPECT_EQ (a.front(), 1.0f);
    EXPECT_LT (std::fabs (a.back()), 1.0e-6f);
    EXPECT_EQ (b.back(), a.back());
    EXPECT_EQ (c.back(), 1.0f);

    float nanBlock[] = { std::numeric_limits<float>::quiet_NaN(), 0.0f };
    float* one[] = { nanBlock };
    blocker.reset();
    // After reset, a NaN sample comes out as 0 and the next zero input stays 0.
    blocker.process ({ one, 1, 2 });
    EXPECT_EQ (nanBlock[0], 0.0f);
    EXPECT_EQ (nanBlock[1], 0.0f);
}

#include "engine/analysis/HarmonicAnalyser.h"
#include "tests/engine/analysis/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tamberlune
{
namespace
{

constexpr std::size_t frameSize = 4096;
using Partials = std::initializer_list<testing::Partial>;

class HarmonicAnalyserTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (analyser.prepare (48000.0, frameSize)); }

    HarmonicAnalyser::Outcome analyse (Partials partials)
    {
        const auto frame = testing::makeTone (frameSize, frameSize, partials);
        return analyser.analyse (frame.data(), frame.size());
    }

    HarmonicAnalyser analyser;
};

TEST_F (HarmonicAnalyserTest, MeasuresTheDistortionOfSyntheticTones)
{
    struct Case
    {
        Partials partials;
        double thdPercent;
        std::uint64_t found;
    };
    // Fundamental on bin 64 (750 Hz at 48 kHz), harmonics on its multiples.
    const Case cases[] = { { { { 1.0, 64 }, { 0.1, 192 } }, 10.000, 1 },
                           { { { 1.0, 64 }, { 0.1, 128 }, { 0.05, 192 } }, 11.180, 2 },
                           { { { 1.0, 64 }, { 0.02, 128 }, { 0.01, 192 }, { 0.01, 256 } }, 2.449, 3 },
                           { { { 0.5, 64 } }, 0.0, 0 } };
    for (const Case& c : cases)
    {
        const auto outcome = analyse (c.partials);
        ASSERT_TRUE (outcome.ok);
        EXPECT_NEAR (outcome.result.thdPercent, c.thdPercent, 0.0005) << c.thdPercent;
        EXPECT_EQ (outcome.result.harmonicsFound, c.found);
        EXPECT_DOUBLE_EQ (outcome.result.fundamentalHz, 750.0);
    }

    const auto outcome = analyse ({ { 1.0, 64 }, { 0.1, 192 } });
    EXPECT_NEAR (outcome.result.fundamentalDb, 6.0206, 0.001); // 4/N scaling: full scale reads +6.02 dB
    EXPECT_NEAR (outcome.result.harmonicsDb[1], 20.0 * std::log10 (0.2), 0.001);
    EXPECT_NEAR (outcome.result.thdDb, -20.0, 0.001);
    EXPECT_EQ (outcome.result.harmonicsDb[11], HarmonicAnalyser::noLevelDb); // beyond harmonic 12
    EXPECT_DOUBLE_EQ (analyser.getLastResult().thdPercent, outcome.result.thdPercent);
}

TEST_F (HarmonicAnalyserTest, ReportsTheFundamentalAtItsBinFrequency)
{
    const auto outcome = analyse ({ { 1.0, 1000.0 * frameSize / 48000.0 } }); // 1 kHz: between bins
    ASSERT_TRUE (outcome.ok);
    EXPECT_DOUBLE_EQ (outcome.result.fundamentalHz, 996.09375); // bin 85
}

TEST_F (HarmonicAnalyserTest, StopsMeasuringAtTheNyquistFrequency)
{
    // 3 kHz: harmonics up to the 7th lie below 24 kHz.
    const auto outcome = analyse ({ { 1.0, 256 }, { 0.001, 7 * 256 } });
    ASSERT_TRUE (outcome.ok);
    EXPECT_NEAR (outcome.result.harmonicsDb[5], 20.0 * std::log10 (0.002), 0.01);
    for (std::size_t h = 8; h <= 12; ++h)
        EXPECT_EQ (outcome.result.harmonicsDb[h - 2], HarmonicAnalyser::noLevelDb) << h;
}

TEST_F (HarmonicAnalyserTest, FindsTheFundamentalOnlyInsideItsBand)
{
    const double tenKilohertz = 10000.0 * frameSize / 48000.0;
    // A lone tone above 8 kHz leaves no peak in the band, however loud.
    EXPECT_EQ (analyse ({ { 1.0, tenKilohertz } }).error, HarmonicAnalyser::Error::noPeak);

    // Beside a quieter tone inside the band, that tone is the fundamental.
    const auto outcome = analyse ({ { 1.0, tenKilohertz }, { 0.01, 85 } });
    ASSERT_TRUE (outcome.ok);
    EXPECT_DOUBLE_EQ (outcome.result.fundamentalHz, 85 * 48000.0 / frameSize);

    // Below 20 Hz (bin 1 is 11.7 Hz) there is no fundamental either.
    EXPECT_EQ (analyse ({ { 1.0, 1 } }).error, HarmonicAnalyser::Error::noPeak);
}

TEST (HarmonicAnalyser, ReportsWhyThereIsNoResult)
{
    using Error = HarmonicAnalyser::Error;
    HarmonicAnalyser analyser;
    std::vector<float> frame (frameSize, 0.0f);
    EXPECT_EQ (analyser.analyse (frame.data(), frame.size()).error, Error::notPrepared);

    EXPECT_FALSE (analyser.prepare (48000.0, 32));
    EXPECT_FALSE (analyser.prepare (48000.0, 1000));
    EXPECT_FALSE (analyser.prepare (0.0, 4096));
    EXPECT_FALSE (analyser.isPrepared());

    ASSERT_TRUE (analyser.prepare (48000.0, frameSize));
    EXPECT_EQ (analyser.analyse (frame.data(), 1024).error, Error::wrongFrameLength);
    EXPECT_EQ (analyser.analyse (frame.data(), frame.size()).error, Error::noPeak);
    frame[3] = std::numeric_limits<float>::infinity();
    EXPECT_EQ (analyser.analyse (frame.data(), frame.size()).error, Error::nonFiniteInput);

    // A rate so low that the search band ends below 20 Hz.
    ASSERT_TRUE (analyser.prepare (30.0, 64));
    const auto low = testing::makeTone (64, 64, { { 1.0, 20 } });
    EXPECT_EQ (analyser.analyse (low.data(), low.size()).error, Error::noFundamentalRange);

    // A peak above a quarter of the rate.
    ASSERT_TRUE (analyser.prepare (100.0, 64));
    const auto high = testing::makeTone (64, 64, { { 1.0, 26 } });
    EXPECT_EQ (analyser.analyse (high.data(), high.size()).error, Error::noFundamentalRange);
}

TEST (HarmonicAnalyser, FindPeakBinSearchesAroundTheCentre)
{
    HarmonicAnalyser analyser;
    ASSERT_TRUE (analyser.prepare (48000.0, 64)); // bins 0 … 32
    std::vector<float> magnitudes (33, 0.0f);
    magnitudes[10] = 1.0f;
    magnitudes[12] = 3.0f;
    magnitudes[14] = 3.0f;
    magnitudes[31] = 5.0f;

    struct Case
    {
        std::size_t centre, radius, minIndex, expected;
    };
    for (const Case c : { Case { 11, 2, 1, 12 }, // strictly larger wins, the earlier of equals
                          Case { 13, 1, 1, 12 }, Case { 10, 0, 1, 10 }, Case { 9, 2, 1, 10 },
                          Case { 1, 5, 3, 3 },   // centre clamped into the window
                          Case { 32, 2, 1, 31 }, // window ends at the last bin
                          Case { 40, 2, 1, 32 } })
        EXPECT_EQ (analyser.findPeakBin (magnitudes.data(), c.centre, c.radius, c.minIndex), c.expected)
            << c.centre << " ± " << c.radius;
}

} // namespace
} // namespace tamberlune

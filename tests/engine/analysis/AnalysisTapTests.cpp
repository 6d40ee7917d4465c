// The analysers as the processor owns and feeds them: preparation, the lanes'
// taps (full path, bypassed lane, linked mono sums) and detaching on release.
#include "tests/engine/audio/AudioPathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace tamberlune::testing;

namespace
{
// Shared by prepareToPlay and the tone generator, so each bin of a 4096-point frame is 48000 /
// 4096 = 11.71875 Hz wide.
constexpr double rate = 48000.0;
constexpr int hostBlock = 512;
// It also splits evenly into sixteen 512-sample host blocks, so processInBlocks never ends on a
// short block.
constexpr int length = 8192;       // two spectrum frames and two THD frames
constexpr float toneHz = 1500.0f;  // centred on bin 128 of a 4096-point frame at 48 kHz
// Tests only check that a level rises above this threshold, so a trace resting on the -120 dB
// floor fails and any trace that one update has moved toward the tone passes.
constexpr float heardDb = -100.0f; // one update lifts a trace a third of the way up from -120 dB

// Sets how the right channel relates to the left, so a test can tell a lane tap from a linked mono
// sum: a copy, an exact negation or zero.
enum class Right
{
    same,
    inverted,
    silent
};

// Builds a full-length stereo buffer with a 0.5-amplitude sine at toneHz on the left. The inverted
// right channel is the exact float negation, so L + R cancels to zero sample by sample.
juce::AudioBuffer<float> toneBuffer (Right right)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int i = 0; i < length; ++i)
    {
        const float x = 0.5f * std::sin (6.2831853f * toneHz * float (i) / float (rate));
        buffer.setSample (0, i, x);
        buffer.setSample (1, i, right == Right::same ? x : right == Right::inverted ? -x : 0.0f);
    }
    return buffer;
}

// Owns one processor and sets link and stereoMode before prepareToPlay. maxBlock only changes the
// size passed to prepareToPlay, because run always feeds 512-sample blocks.
struct Fixture
{
    explicit Fixture (bool link, int maxBlock = hostBlock)
    {
        setPlain (*processor, "link", link ? 1.0f : 0.0f);
        setPlain (*processor, "stereoMode", 0.0f);
        processor->prepareToPlay (rate, maxBlock);
    }

    // Processes the whole 8192-sample tone and then calls update on all six analysers. Snapshots
    // change only on update, so every check in this file reads them after run.
    void run (Right right)
    {
        auto buffer = toneBuffer (right);
        processInBlocks (*processor, buffer, hostBlock);
        for (auto* spectrum : { &processor->spectrumA, &processor->spectrumB })
            spectrum->update();
        for (auto* xy : { &processor->xyLoopA, &processor->xyLoopB })
            xy->update();
        for (auto* thd : { &processor->thdA, &processor->thdB })
            thd->update();
    }

    // Linear search for the display bin nearest toneHz. The strict less-than keeps the earlier bin
    // when two are equally close.
    static std::size_t toneBin (const tamberlune::SpectrumAnalyser& spectrum)
    {
        std::size_t best = 0;
        for (std::size_t b = 0; b < spectrum.getNumDisplayBins(); ++b)
            if (std::abs (spectrum.getBinFrequency (b) - toneHz) < std::abs (spectrum.getBinFrequency (best) - toneHz))
                best = b;
        return best;
    }

    static float level (const tamberlune::SpectrumAnalyser& spectrum, std::size_t channel)
    {
        return spectrum.getSnapshotView().traces[channel].magnitudesDb[toneBin (spectrum)];
    }

    // True only when every display bin sits at or below floorDb.
    static bool silent (const tamberlune::SpectrumAnalyser& spectrum, std::size_t channel)
    {
        const auto view = spectrum.getSnapshotView();
        for (std::size_t b = 0; b < view.numBins; ++b)
            if (view.traces[channel].magnitudesDb[b] > tamberlune::SpectrumAnalyser::floorDb)
                return false;
        return true;
    }

    static tamberlune::XYLoopCapture::Snapshot points (const tamberlune::XYLoopCapture& xy)
    {
        tamberlune::XYLoopCapture::Snapshot out;
        return xy.copySnapshot (out);
    }

    static tamberlune::THDAnalyser::Snapshot harmonics (const tamberlune::THDAnalyser& thd)
    {
        tamberlune::THDAnalyser::Snapshot out;
        return thd.copySnapshot (out);
    }

    std::unique_ptr<TamberluneAudioProcessor> processor = std::make_unique<TamberluneAudioProcessor>();
};

// Returns 0 for an empty snapshot as well as for points that all lie on x = 0, so tests check
// numPoints separately when the difference matters.
float largestAbsX (const tamberlune::XYLoopCapture::Snapshot& s)
{
    float largest = 0.0f;
    for (int j = 0; j < s.numPoints; ++j)
        largest = std::max (largest, std::abs (s.points[std::size_t (j)].x));
    return largest;
}
} // namespace

TEST (AnalysisTaps, ThePreparedProcessorSetsUpAllSixAnalysers)
{
    // Host blocks above 2048 reach the lanes as sub-blocks of 2048, which
    // the X-Y capture still takes.
    Fixture f (false, 4096);
    auto& p = *f.processor;
    for (auto* spectrum : { &p.spectrumA, &p.spectrumB })
    {
        EXPECT_TRUE (spectrum->isPrepared() && spectrum->isEnabled());
        EXPECT_EQ (spectrum->getNumChannels(), 2u);
        // The hop is a quarter of the 4096-point frame, and 512 log-spaced display bins are kept.
        EXPECT_EQ (spectrum->getFftSize(), 4096u);
        EXPECT_EQ (spectrum->getHopSize(), 1024u);
        EXPECT_EQ (spectrum->getNumDisplayBins(), 512u);
    }
    for (auto* xy : { &p.xyLoopA, &p.xyLoopB })
    {
        EXPECT_TRUE (xy->isPrepared() && xy->isEnabled());
        // At 48 kHz this keeps one point in 24, which is 2000 points a second.
        EXPECT_EQ (xy->getDecimation(), 24);
    }
    for (auto* thd : { &p.thdA, &p.thdB })
        EXPECT_TRUE (thd->isPrepared() && thd->isEnabled());
}

// The right input is silent, yet spectrum A shows the tone on both of its channels. Everything on
// lane B stays silent: spectrum B's first channel sits at the floor, THD B finds no fundamental
// and X-Y B holds points that all lie on x = 0.
TEST (AnalysisTaps, UnlinkedLanesFeedTheirOwnAnalysers)
{
    Fixture f (false);
    f.run (Right::silent);
    auto& p = *f.processor;

    EXPECT_GT (Fixture::level (p.spectrumA, 0), heardDb);
    EXPECT_GT (Fixture::level (p.spectrumA, 1), heardDb);
    EXPECT_TRUE (Fixture::silent (p.spectrumB, 0));

    const auto harmonicsA = Fixture::harmonics (p.thdA);
    EXPECT_TRUE (harmonicsA.valid);
    // The 12 Hz tolerance is about one bin width. 1500 Hz lies exactly on bin 128, so the reported
    // fundamental should match it.
    EXPECT_NEAR (harmonicsA.fundamentalHz, toneHz, 12.0f);
    EXPECT_FALSE (Fixture::harmonics (p.thdB).valid);

    EXPECT_GT (largestAbsX (Fixture::points (p.xyLoopA)), 0.3f); // 0.5 / 1.5 at the peaks
    const auto pointsB = Fixture::points (p.xyLoopB);
    EXPECT_GT (pointsB.numPoints, 0);
    EXPECT_EQ (largestAbsX (pointsB), 0.0f);
}

// While linked, lane A's analysers see the mono sum and lane B's see nothing. 8192 samples
// decimated by 24 give about 341 points, which clears the threshold of 300.
TEST (AnalysisTaps, ALinkedPairFeedsMonoSums)
{
    Fixture inverted (true);
    inverted.run (Right::inverted); // (L + R) / 2 is silence
    auto& p = *inverted.processor;
    EXPECT_TRUE (Fixture::silent (p.spectrumA, 0));
    const auto points = Fixture::points (p.xyLoopA);
    EXPECT_GT (points.numPoints, 300);
    EXPECT_EQ (largestAbsX (points), 0.0f);
    EXPECT_EQ (p.spectrumB.getSnapshotView().frameCount, 0u); // lane 2 is idle while linked
    EXPECT_EQ (Fixture::points (p.xyLoopB).sequence, 0);

    // With a copied right channel the mono sum equals the left signal, so all three of lane A's
    // analysers see the tone.
    Fixture same (true);
    same.run (Right::same);
    EXPECT_GT (Fixture::level (same.processor->spectrumA, 0), heardDb);
    EXPECT_GT (largestAbsX (Fixture::points (same.processor->xyLoopA)), 0.3f);
    EXPECT_TRUE (Fixture::harmonics (same.processor->thdA).valid);
}

// A bypassed lane sends its input to both spectrum channels, which must match bin for bin. The X-Y
// and THD analysers are never fed, so their sequence numbers stay at zero.
TEST (AnalysisTaps, ABypassedLaneFeedsItsInputToBothSpectrumChannelsOnly)
{
    Fixture f (false);
    setPlain (*f.processor, "bypass", 1.0f);
    f.run (Right::same);
    auto& p = *f.processor;

    EXPECT_GT (Fixture::level (p.spectrumA, 0), heardDb);
    const auto view = p.spectrumA.getSnapshotView();
    for (std::size_t b = 0; b < view.numBins; ++b)
        ASSERT_EQ (view.traces[0].magnitudesDb[b], view.traces[1].magnitudesDb[b]) << b;
    EXPECT_EQ (Fixture::points (p.xyLoopA).sequence, 0);
    EXPECT_EQ (Fixture::harmonics (p.thdA).sequence, 0);
}

TEST (AnalysisTaps, ReleaseDetachesAndResetsTheAnalysers)
{
    Fixture f (false);
    f.run (Right::same);
    auto& p = *f.processor;
    // Makes sure frames were counted first, so the zero counts after release show a reset rather
    // than a lane that was never fed.
    ASSERT_GT (p.spectrumA.getSnapshotView().frameCount, 0u);

    p.releaseResources();
    EXPECT_EQ (p.spectrumA.getSnapshotView().frameCount, 0u);
    EXPECT_EQ (Fixture::points (p.xyLoopA).sequence, 0);
    EXPECT_EQ (Fixture::harmonics (p.thdB).sequence, 0);

    f.run (Right::same); // nothing reaches the analysers while released
    EXPECT_EQ (p.spectrumA.getSnapshotView().frameCount, 0u);
    EXPECT_EQ (Fixture::points (p.xyLoopA).sequence, 0);

    // A second prepareToPlay reattaches the taps, and the tone shows up again after one run.
    p.prepareToPlay (rate, hostBlock);
    f.run (Right::same);
    EXPECT_GT (Fixture::level (p.spectrumA, 0), heardDb);
}

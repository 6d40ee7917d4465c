/*
 * Tests that THDAnalyser publishes a distortion reading only after a full analysis frame, rejects
 * weak or out-of-band fundamentals, keeps a bounded history with NaN gaps, and allocates nothing
 * on its working path. They also check that reset, disable or a failed prepare leave no stale
 * state. Each test feeds sine partials through pushSamples, calls update to run the analysis, and
 * reads the result back with copySnapshot. The fixture keeps a running sample count so that
 * successive pushes continue one tone without a phase jump.
 */
#include "tests/engine/audio/AllocationCounter.h"
#include "tests/engine/analysis/Signals.h"
#include "engine/analysis/THDAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tamberlune
{
namespace
{

// Partials are given in cycles per frame, so at 48 kHz a partial at 64 lands on 64 × 48000 /
// frameSize Hz; the 750 Hz expected below makes a frame 4096 samples.
constexpr std::size_t frameSize = THDAnalyser::frameSize;
using Partials = std::initializer_list<testing::Partial>;

class THDAnalyserTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (thd->prepare (48000.0f, 512)); }

    // Passing pushed as the start offset makes consecutive calls one continuous tone, so a frame
    // spanning two pushes holds no phase break.
    void push (std::size_t n, Partials partials)
    {
        const auto tone = testing::makeTone (n, frameSize, partials, pushed);
        pushed += n;
        thd->pushSamples (tone.data(), int (n));
    }

    THDAnalyser::Snapshot snapshot() const
    {
        THDAnalyser::Snapshot out;
        return thd->copySnapshot (out);
    }

    std::unique_ptr<THDAnalyser> thd = std::make_unique<THDAnalyser>();
    std::size_t pushed = 0;
};

// The state after prepare, reset or a failed prepare: no reading, -200 dB as the level floor, an
// empty history and no publication yet.
void expectInitial (const THDAnalyser::Snapshot& s)
{
    EXPECT_FALSE (s.valid);
    EXPECT_EQ (s.thdPercent, 0.0f);
    EXPECT_EQ (s.fundamentalHz, 0.0f);
    EXPECT_EQ (s.fundamentalDb, -200.0f);
    EXPECT_EQ (s.historyCount, 0);
    EXPECT_EQ (s.sequence, 0);
}

TEST_F (THDAnalyserTest, PublishesAMeasurementRelativeToTheFundamental)
{
    // A fundamental of amplitude 1 at bin 64 plus a third harmonic of 0.1 at bin 192 gives THD 0.1
    // / 1 = 10 %. harmonicsDb[1] is that third harmonic at 20 log10(0.1) = -20 dB relative,
    // harmonicsDb[0] is the absent second, and the fundamental reads 20 log10(2) ≈ 6.02 dB.
    push (frameSize, { { 1.0, 64 }, { 0.1, 192 } });
    thd->update();
    const auto s = snapshot();
    ASSERT_TRUE (s.valid);
    EXPECT_NEAR (s.thdPercent, 10.0f, 0.0005f);
    EXPECT_FLOAT_EQ (s.fundamentalHz, 750.0f);
    EXPECT_NEAR (s.fundamentalDb, 6.0206f, 0.001f);
    EXPECT_NEAR (s.harmonicsDb[1], -20.0f, 0.001f);
    EXPECT_LE (s.harmonicsDb[0], -100.0f);
    ASSERT_EQ (s.historyCount, 1);
    EXPECT_NEAR (s.historyPercent[0], 10.0f, 0.0005f);
    EXPECT_EQ (s.sequence, 1);
}

TEST_F (THDAnalyserTest, FirstAnalysisWaitsForAFullFrame)
{
    // 1024 samples are not a frame yet, but the update still records a history entry, as NaN, for
    // the samples it consumed.
    push (1024, { { 1.0, 64 }, { 0.1, 192 } });
    thd->update();
    auto s = snapshot();
    EXPECT_FALSE (s.valid);
    ASSERT_EQ (s.historyCount, 1);
    EXPECT_TRUE (std::isnan (s.historyPercent[0]));

    // This brings the total to one sample short of a frame, so there is still no reading; the
    // single sample pushed after it completes the frame.
    push (frameSize - 1024 - 1, { { 1.0, 64 }, { 0.1, 192 } });
    thd->update();
    EXPECT_FALSE (snapshot().valid);

    push (1, { { 1.0, 64 }, { 0.1, 192 } });
    thd->update();
    s = snapshot();
    EXPECT_TRUE (s.valid);
    EXPECT_NEAR (s.thdPercent, 10.0f, 0.0005f);
}

TEST_F (THDAnalyserTest, AcceptsOnlyFundamentalsFromMinusSixtyDecibels)
{
    struct Case
    {
        double amplitude;
        bool valid;
    };
    for (const Case c : { Case { 0.0004, false }, { 0.0006, true } }) // −68 and −58.4 dBFS with the 4/N scaling
    {
        ASSERT_TRUE (thd->prepare (48000.0f, 512));
        // Each case re-prepares first, so history index 0 is this case's own entry.
        push (frameSize, { { c.amplitude, 64 } });
        thd->update();
        const auto s = snapshot();
        EXPECT_EQ (s.valid, c.valid) << c.amplitude;
        EXPECT_EQ (std::isnan (s.historyPercent[0]), ! c.valid);
        if (! c.valid)
        {
            // A rejected fundamental publishes NaN for THD and frequency, unlike the 0 of the
            // initial state.
            EXPECT_TRUE (std::isnan (s.thdPercent) && std::isnan (s.fundamentalHz));
        }
    }
}

TEST_F (THDAnalyserTest, HoldsTheLastMeasurementWhileHistoryRecordsTheGaps)
{
    // One reading, then two frames of silence that each add a NaN entry while the published THD
    // holds at 10 %; sequence counts the three updates that consumed samples.
    push (frameSize, { { 1.0, 64 }, { 0.1, 192 } });
    thd->update();
    for (int i = 0; i < 2; ++i)
    {
        push (frameSize, {}); // silence: no fundamental
        thd->update();
    }
    thd->update(); // nothing new: no entry, no publication

    const auto s = snapshot();
    EXPECT_TRUE (s.valid);
    EXPECT_NEAR (s.thdPercent, 10.0f, 0.0005f);
    ASSERT_EQ (s.historyCount, 3);
    EXPECT_NEAR (s.historyPercent[0], 10.0f, 0.0005f);
    EXPECT_TRUE (std::isnan (s.historyPercent[1]) && std::isnan (s.historyPercent[2]));
    EXPECT_EQ (s.sequence, 3);
}

TEST_F (THDAnalyserTest, HistoryKeepsTheLatest150ReadingsOldestFirst)
{
    // The second harmonic at bin 128 with amplitude 0.001 k reads as k / 10 %. One NaN entry plus
    // 155 readings make 156 entries, and keeping the latest 150 drops the first six. The oldest
    // left is therefore k = 6 at 0.6 % and the newest k = 155 at 15.5 %.
    push (frameSize, {}); // entry 1: no reading
    thd->update();
    for (int k = 1; k <= 155; ++k) // entries with 0.1 % … 15.5 %
    {
        push (frameSize, { { 1.0, 64 }, { 0.001 * k, 128 } });
        thd->update();
    }
    const auto s = snapshot();
    ASSERT_EQ (s.historyCount, 150);
    EXPECT_NEAR (s.historyPercent[0], 0.6f, 0.001f);
    EXPECT_NEAR (s.historyPercent[149], 15.5f, 0.001f);
    for (int j = 1; j < 150; ++j)
        ASSERT_GT (s.historyPercent[std::size_t (j)], s.historyPercent[std::size_t (j - 1)]) << j;
}

TEST_F (THDAnalyserTest, AToneAboveTheBandNeverBecomesAFundamental)
{
    // The cycles per frame are chosen so the tone sits at 10 kHz at a 48 kHz rate.
    push (frameSize, { { 1.0, 10000.0 * frameSize / 48000.0 } });
    thd->update();
    EXPECT_FALSE (snapshot().valid);
}

TEST_F (THDAnalyserTest, AFullRingDropsTheRestOfTheBlock)
{
    // 16384 samples of silence fit; the tone after them is dropped.
    std::vector<float> block (17000, 0.0f);
    // 616 samples of tone fill the block from index 16384 to its end at 17000, exactly the part
    // past what the ring holds.
    const auto tone = testing::makeTone (616, frameSize, { { 1.0, 64 } });
    std::copy (tone.begin(), tone.end(), block.begin() + 16384);
    thd->pushSamples (block.data(), int (block.size()));
    // The update drains only silence, so there is no reading; the dropped tone never reaches the
    // analysis.
    thd->update();
    EXPECT_FALSE (snapshot().valid);

    push (frameSize, { { 1.0, 64 } }); // room again after the drain
    thd->update();
    EXPECT_TRUE (snapshot().valid);
}

TEST_F (THDAnalyserTest, PrepareChecksItsArgumentsAndAFailureLeavesItEmpty)
{
    push (frameSize, { { 1.0, 64 } });
    thd->update();
    ASSERT_TRUE (snapshot().valid);

    struct Case
    {
        float rate;
        int block;
        bool ok;
    };
    // 12288 is refused and 12287 accepted, so the block limit lies between them; a zero block, a
    // zero rate and a NaN rate all fail.
    for (const Case c : { Case { 48000.0f, 12288, false },
                          { 48000.0f, 12287, true },
                          { 48000.0f, 0, false },
                          { 0.0f, 512, false },
                          { std::nanf (""), 512, false } })
    {
        EXPECT_EQ (thd->prepare (c.rate, c.block), c.ok) << c.rate << " " << c.block;
        EXPECT_EQ (thd->isPrepared(), c.ok);
        // Whether prepare succeeds or fails, the earlier reading is gone; after a failure the
        // pushed tone is ignored too, so valid stays false.
        expectInitial (snapshot());
        push (frameSize, { { 1.0, 64 } });
        thd->update();
        EXPECT_EQ (snapshot().valid, c.ok);
    }
}

TEST_F (THDAnalyserTest, ResetAndDisableStopTheMeasurement)
{
    push (frameSize, { { 1.0, 64 } });
    thd->update();
    thd->reset();
    expectInitial (snapshot());
    // Reset also empties the partly filled frame, so frameSize − 1 new samples give no reading.
    push (frameSize - 1, { { 1.0, 64 } }); // the frame has to fill again
    thd->update();
    EXPECT_FALSE (snapshot().valid);

    thd->reset();
    // While disabled, a whole frame of tone produces neither a reading nor a publication.
    thd->setEnabled (false);
    push (frameSize, { { 1.0, 64 } });
    thd->update();
    expectInitial (snapshot());
}

TEST_F (THDAnalyserTest, NeitherPushingNorUpdatingNorRepreparingAllocates)
{
    // The tone is built before the counter starts, so only allocations made inside the analyser's
    // calls are counted.
    const auto tone = testing::makeTone (frameSize, frameSize, { { 1.0, 64 }, { 0.1, 192 } });
    testing::AllocationCounter allocations;
    thd->pushSamples (tone.data(), int (tone.size()));
    thd->update();
    THDAnalyser::Snapshot s;
    thd->copySnapshot (s);
    EXPECT_TRUE (thd->prepare (48000.0f, 512));
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_TRUE (s.valid);
}

} // namespace
} // namespace tamberlune

/*
 * Tests XYLoopCapture, which takes paired samples through pushPairs into a ring. On update it
 * keeps every decimation-th pair as a point, clipped to ±1.5 and divided by 1.5, in a history of
 * the latest 1024 points that copySnapshot publishes. The tests cover how prepare derives the
 * decimation and clears state, and the order and count of kept points. They also cover clipping
 * and NaN handling, pairs dropped when the ring fills, when a publication happens, and that the
 * working calls never allocate.
 */
#include "tests/engine/audio/AllocationCounter.h"
#include "engine/analysis/XYLoopCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tamberlune
{
namespace
{

/** Pushes pairs (i / 1e5, −i / 1e5) numbered on from `first`. */
void pushRamp (XYLoopCapture& capture, int first, int n)
{
    // Pair numbers double as sample values, so each point can be traced back to the pair it came
    // from.
    std::vector<float> x (static_cast<std::size_t> (n)), y (static_cast<std::size_t> (n));
    for (int i = 0; i < n; ++i)
    {
        x[std::size_t (i)] = float (first + i) / 1.0e5f;
        y[std::size_t (i)] = -float (first + i) / 1.0e5f;
    }
    capture.pushPairs (x.data(), y.data(), n);
}

int pairNumber (const XYLoopCapture::Point& p)
{
    // Undoes the division by 1.5 and the 1e5 scale: pair 24 is stored as 0.00024 / 1.5 = 0.00016,
    // and 0.00016 × 1.5 × 1e5 rounds back to 24.
    return int (std::lround (p.x * 1.5f * 1.0e5f));
}

XYLoopCapture::Snapshot snapshotOf (const XYLoopCapture& capture)
{
    XYLoopCapture::Snapshot snapshot;
    return capture.copySnapshot (snapshot);
}

TEST (XYLoopCapture, PrepareDerivesTheDecimationAndRejectsBadArguments)
{
    struct Case
    {
        float rate;
        int block;
        bool ok;
        int decimation;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each accepted case's decimation equals the rate over 2000, with 1 as the least: 48000 gives
    // 24, 44100 gives 22.05 and so 22, and 1500 gives 1. Rejected cases read back 1.
    for (const Case c : { Case { 48000.0f, 512, true, 24 },
                          { 44100.0f, 2048, true, 22 },
                          { 1500.0f, 1, true, 1 },
                          { 48000.0f, 4096, false, 1 },
                          { 48000.0f, 0, false, 1 },
                          { 0.0f, 512, false, 1 },
                          { nan, 512, false, 1 },
                          { 1.0e13f, 512, false, 1 } })
    {
        auto capture = std::make_unique<XYLoopCapture>();
        // A good prepare followed by an update leaves a snapshot with points, so a failing second
        // prepare can be seen to clear it.
        ASSERT_TRUE (capture->prepare (96000.0f, 512));
        pushRamp (*capture, 1, 100);
        capture->update();
        // A failed prepare leaves no stale decimation, history or snapshot.
        EXPECT_EQ (capture->prepare (c.rate, c.block), c.ok) << c.rate << " " << c.block;
        EXPECT_EQ (capture->isPrepared(), c.ok);
        EXPECT_EQ (capture->getDecimation(), c.decimation);
        EXPECT_EQ (snapshotOf (*capture).numPoints, 0);
        EXPECT_EQ (snapshotOf (*capture).sequence, 0);
    }
}

class XYLoopCaptureTest : public ::testing::Test
{
protected:
    std::unique_ptr<XYLoopCapture> capture = std::make_unique<XYLoopCapture>();
};

TEST_F (XYLoopCaptureTest, TakesEveryDecimationThPairFromTheFirstOn)
{
    ASSERT_TRUE (capture->prepare (48000.0f, 512));
    // 2400 pairs numbered 1 to 2400 at decimation 24 give 100 points; the first is the 24th pair,
    // not the first pair pushed.
    pushRamp (*capture, 1, 2400);
    capture->update();
    const auto snapshot = snapshotOf (*capture);
    ASSERT_EQ (snapshot.numPoints, 100);
    EXPECT_EQ (pairNumber (snapshot.points[0]), 24);
    EXPECT_EQ (pairNumber (snapshot.points[99]), 2400);
    EXPECT_FLOAT_EQ (snapshot.points[0].y, -snapshot.points[0].x);

    capture->reset(); // the counter restarts too
    pushRamp (*capture, 1, 30);
    capture->update();
    EXPECT_EQ (pairNumber (snapshotOf (*capture).points[0]), 24);
}

TEST_F (XYLoopCaptureTest, ClipsToOneAndAHalfAndNormalises)
{
    // 1500 Hz gives decimation 1, so every pair becomes a point.
    ASSERT_TRUE (capture->prepare (1500.0f, 512));
    const float x[] = { 2.0f, 0.75f, std::numeric_limits<float>::quiet_NaN(), -3.0f };
    const float y[] = { -0.75f, 0.3f, 0.0f, 1.5f };
    // 2.0 clips to 1.5 and reads 1.0, −0.75 reads −0.5, 0.75 and 0.3 read 0.5 and 0.2, and −3.0
    // clips and reads −1.0. Two pairs had a coordinate beyond the limit.
    capture->pushPairs (x, y, 4);
    capture->update();
    const auto snapshot = snapshotOf (*capture);
    ASSERT_EQ (snapshot.numPoints, 3); // the NaN pair never enters
    EXPECT_FLOAT_EQ (snapshot.points[0].x, 1.0f);
    EXPECT_FLOAT_EQ (snapshot.points[0].y, -0.5f);
    EXPECT_FLOAT_EQ (snapshot.points[1].x, 0.5f);
    EXPECT_FLOAT_EQ (snapshot.points[1].y, 0.2f);
    EXPECT_FLOAT_EQ (snapshot.points[2].x, -1.0f);
    EXPECT_EQ (snapshot.clippedCount, 2);
}

TEST_F (XYLoopCaptureTest, HistoryKeepsTheLatest1024PointsOldestFirst)
{
    ASSERT_TRUE (capture->prepare (1500.0f, 512));
    // 1500 pairs numbered 0 to 1499 at decimation 1; the history keeps the latest 1024, starting
    // at pair 1499 − 1023 = 476.
    pushRamp (*capture, 0, 1000);
    capture->update();
    pushRamp (*capture, 1000, 500);
    capture->update();
    const auto snapshot = snapshotOf (*capture);
    ASSERT_EQ (snapshot.numPoints, 1024);
    for (int j = 0; j < 1024; ++j)
        ASSERT_EQ (pairNumber (snapshot.points[std::size_t (j)]), 476 + j) << j;
}

TEST_F (XYLoopCaptureTest, AFullRingCountsTheDroppedPairs)
{
    ASSERT_TRUE (capture->prepare (1500.0f, 512));
    // Pairs are dropped at the push, before any update drains the ring: 808 dropped out of 9000
    // means 8192 fit.
    pushRamp (*capture, 0, 9000);
    EXPECT_EQ (capture->getDroppedCount(), 808);
    capture->update();
    auto snapshot = snapshotOf (*capture);
    EXPECT_EQ (snapshot.droppedCount, 808);
    EXPECT_EQ (pairNumber (snapshot.points[1023]), 8191); // the last pair that fitted

    pushRamp (*capture, 9000, 10); // room again after the drain
    capture->update();
    // After the drain the next ten pairs, 9000 to 9009, all fit, so the newest point is 9009.
    EXPECT_EQ (pairNumber (snapshotOf (*capture).points[1023]), 9009);
    capture->reset();
    EXPECT_EQ (capture->getDroppedCount(), 0);
}

TEST_F (XYLoopCaptureTest, PublishesOnlyWhenPairsArrived)
{
    ASSERT_TRUE (capture->prepare (48000.0f, 512));
    // No pairs have arrived since prepare, so update publishes nothing.
    capture->update();
    EXPECT_EQ (snapshotOf (*capture).sequence, 0);

    pushRamp (*capture, 1, 10); // fewer than the decimation: still a publication
    capture->update();
    // The second update sees no new pairs and leaves sequence at 1.
    capture->update();
    auto snapshot = snapshotOf (*capture);
    EXPECT_EQ (snapshot.sequence, 1);
    EXPECT_EQ (snapshot.numPoints, 0);

    // With the earlier 10 this makes 24 pairs, so the decimation count reaches 24 and yields one
    // point.
    pushRamp (*capture, 11, 14);
    capture->update();
    snapshot = snapshotOf (*capture);
    EXPECT_EQ (snapshot.sequence, 2);
    EXPECT_EQ (snapshot.numPoints, 1);
}

TEST_F (XYLoopCaptureTest, IgnoresPushesWhileDisabledOrUnprepared)
{
    // Pushes before prepare are ignored.
    pushRamp (*capture, 0, 100);
    capture->update();
    EXPECT_EQ (snapshotOf (*capture).sequence, 0);

    ASSERT_TRUE (capture->prepare (1500.0f, 512));
    capture->setEnabled (false);
    pushRamp (*capture, 0, 100);
    // Null pointers with a nonzero count, pushed while disabled, also leave sequence at 0.
    capture->pushPairs (nullptr, nullptr, 5);
    capture->update();
    EXPECT_EQ (snapshotOf (*capture).sequence, 0);
}

TEST_F (XYLoopCaptureTest, NeitherPushingNorUpdatingNorRepreparingAllocates)
{
    ASSERT_TRUE (capture->prepare (48000.0f, 512));
    // The buffers are allocated before the counter starts, so only the capture's own calls are
    // counted.
    std::vector<float> x (512, 0.25f), y (512, -0.25f);
    testing::AllocationCounter allocations;
    capture->pushPairs (x.data(), y.data(), 512);
    capture->update();
    EXPECT_TRUE (capture->prepare (48000.0f, 512));
    EXPECT_EQ (allocations.count(), 0);
}

} // namespace
} // namespace tamberlune

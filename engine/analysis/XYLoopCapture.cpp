/*
 * Carries (x, y) sample pairs from the audio thread to the message thread and turns them into a
 * published, decimated history. pushPairs fills the lock-free ring and counts the pairs that do
 * not fit. update drains the ring under storageLock and keeps one pair in every decimation. Each
 * kept pair is clamped and normalised into a power-of-two circular history, which is copied
 * oldest-first into the back snapshot before frontIndex flips. copySnapshot reads the front
 * snapshot under the same lock, and pushPairs and update do nothing until prepare has succeeded.
 */
#include "engine/analysis/XYLoopCapture.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace tamberlune
{

XYLoopCapture::XYLoopCapture() = default;

bool XYLoopCapture::prepare (float sampleRate, int maxBlockSize)
{
    const std::lock_guard<std::mutex> lock (storageLock);
    // The capture is marked unprepared and emptied first, so every early return below leaves it
    // unprepared, empty and with a decimation of 1.
    prepared.store (false, std::memory_order_release);
    decimation = 1;
    resetLocked();

    if (! std::isfinite (sampleRate) || sampleRate <= 0.0f || maxBlockSize < 1 || maxBlockSize > maxBlockSizeLimit)
        return false;

    // This is how many pairs make one point: at 48000 Hz it is floor(48000 / 2000) = 24, and at
    // 44100 Hz it is floor(22.05) = 22.
    const double pairsPerPoint = std::floor (static_cast<double> (sampleRate) / pointsPerSecond);
    if (pairsPerPoint > static_cast<double> (INT_MAX))
        return false;

    try
    {
        ring.allocate (ringCapacity, ringCapacity);
    }
    catch (const std::bad_alloc&)
    {
        ring.release();
        return false;
    }

    // A rate below 2000 Hz gives 0 pairs per point, which is raised to 1 so that every pair is
    // kept and the modulo in update never divides by zero.
    decimation = std::max (1, static_cast<int> (pairsPerPoint));
    prepared.store (true, std::memory_order_release);
    return true;
}

void XYLoopCapture::pushPairs (const float* x, const float* y, int n) noexcept
{
    if (! prepared.load (std::memory_order_acquire) || ! enabled.load (std::memory_order_relaxed) || x == nullptr
        || y == nullptr || n <= 0)
        return;

    const auto count = static_cast<std::size_t> (n);
    const std::size_t written = ring.pushGenerated (count, [x, y] (std::size_t i) { return Point { x[i], y[i] }; });
    // Pairs beyond the ring's free space are lost, and their count reaches the next snapshot and
    // getDroppedCount.
    if (written < count)
        droppedCount.fetch_add (static_cast<std::int32_t> (count - written), std::memory_order_relaxed);
}

void XYLoopCapture::update()
{
    const std::lock_guard<std::mutex> lock (storageLock);
    if (! prepared.load (std::memory_order_relaxed))
        return;

    const std::size_t drained = ring.drain (
        [this] (const Point* pairs, std::size_t count)
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                // The counter runs 1, 2, …, decimation − 1, 0 across calls, so with decimation 24
                // the 24th, 48th, … pair since the last reset is kept, whatever the block
                // boundaries.
                decimationCounter = (decimationCounter + 1) % decimation;
                if (decimationCounter == 0)
                    appendPoint (pairs[i]);
            }
        });
    // When nothing new was drained, no snapshot is published and the sequence stays as it is.
    if (drained > 0)
        publish();
}

void XYLoopCapture::appendPoint (Point pair) noexcept
{
    // A non-finite pair is skipped without taking a history slot or counting as clipped.
    if (! std::isfinite (pair.x) || ! std::isfinite (pair.y))
        return;

    const float cx = std::clamp (pair.x, -clipLimit, clipLimit);
    const float cy = std::clamp (pair.y, -clipLimit, clipLimit);
    if (cx != pair.x || cy != pair.y)
        ++clippedCount;

    // historySize is a power of two, so the mask wraps the ever-growing write position; dividing
    // by 1.5 maps the clamped range to −1 … 1, so x = 0.75 becomes 0.5.
    history[historyWrite & (historySize - 1)] = { cx / clipLimit, cy / clipLimit };
    ++historyWrite;
    historyCount = std::min (historyCount + 1, static_cast<int> (historySize));
}

void XYLoopCapture::publish() noexcept
{
    Snapshot& back = snapshots[static_cast<std::size_t> (1 - frontIndex)];
    // Once the history is full, the slot at historyWrite holds the oldest point; before that, the
    // points start at slot 0. After 1030 points, 1030 & 1023 = 6, so the copy starts at slot 6.
    const std::size_t oldest = historyCount == static_cast<int> (historySize) ? (historyWrite & (historySize - 1)) : 0;

    for (int j = 0; j < historyCount; ++j)
        back.points[static_cast<std::size_t> (j)] =
            history[(oldest + static_cast<std::size_t> (j)) & (historySize - 1)];

    back.numPoints = historyCount;
    back.clippedCount = clippedCount;
    back.droppedCount = droppedCount.load (std::memory_order_relaxed);
    back.sequence = ++sequenceCounter;
    // The flip comes after every copy and under the caller's lock, so copySnapshot never reads a
    // snapshot in progress.
    frontIndex = 1 - frontIndex;
}

XYLoopCapture::Snapshot& XYLoopCapture::copySnapshot (Snapshot& out) const
{
    const std::lock_guard<std::mutex> lock (storageLock);
    out = snapshots[static_cast<std::size_t> (frontIndex)];
    return out;
}

void XYLoopCapture::reset()
{
    const std::lock_guard<std::mutex> lock (storageLock);
    resetLocked();
}

void XYLoopCapture::resetLocked() noexcept
{
    // Returns everything to the empty state; callers hold storageLock.
    ring.resetIndices();
    droppedCount.store (0, std::memory_order_relaxed);
    history.fill ({});
    historyWrite = 0;
    historyCount = 0;
    clippedCount = 0;
    decimationCounter = 0;
    snapshots[0] = {};
    snapshots[1] = {};
    frontIndex = 0;
    sequenceCounter = 0;
}

} // namespace tamberlune

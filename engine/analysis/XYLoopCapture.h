#pragma once

#include "engine/analysis/SpscRing.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tamberlune
{

/** The lane's transfer curve for the X-Y view: (gained input, wet) pairs,
    thinned to about 2000 points per second, kept as a rolling history of
    the latest 1024 points normalised by 1.5 to −1 … 1.

    Threads: pushPairs on the audio thread only (lock-free ring, atomic drop
    counter). update and copySnapshot on the message thread. prepare and
    reset on host threads while no block is processed; they share a lock with
    update and copySnapshot, which the audio thread never takes. */
class XYLoopCapture
{
public:
    static constexpr std::size_t ringCapacity = 8192;
    static constexpr std::size_t historySize = 1024;
    static constexpr int maxBlockSizeLimit = 2048;
    static constexpr float clipLimit = 1.5f;
    static constexpr double pointsPerSecond = 2000.0;

    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    struct Snapshot
    {
        std::array<Point, historySize> points {}; // oldest first
        int numPoints = 0;
        int clippedCount = 0;
        int droppedCount = 0;
        int sequence = 0;
    };

    XYLoopCapture();

    XYLoopCapture (const XYLoopCapture&) = delete;
    XYLoopCapture& operator= (const XYLoopCapture&) = delete;

    /** Fails for a rate that is not finite and positive (or whose decimation
        does not fit an int) and for maxBlockSize outside 1 … 2048; a failed
        prepare leaves the capture unprepared and empty. */
    bool prepare (float sampleRate, int maxBlockSize);

    /** Audio thread: stores the pairs that fit and counts the rest as dropped. */
    void pushPairs (const float* x, const float* y, int n) noexcept;

    /** Message thread: decimates the new pairs into the history and publishes
        a snapshot. Does nothing when no pair arrived. */
    void update();

    /** Message thread: copies the published snapshot into out and returns it. */
    Snapshot& copySnapshot (Snapshot& out) const;

    void reset();

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }
    int getDecimation() const noexcept { return decimation; }
    int getDroppedCount() const noexcept { return droppedCount.load (std::memory_order_relaxed); }

private:
    void resetLocked() noexcept;
    void appendPoint (Point pair) noexcept;
    void publish() noexcept;

    SpscRing<Point, std::uint32_t> ring;
    std::atomic<std::int32_t> droppedCount { 0 };
    std::array<Point, historySize> history {};
    std::uint64_t historyWrite = 0;
    int historyCount = 0;
    int clippedCount = 0;
    int decimationCounter = 0;
    int decimation = 1;
    std::array<Snapshot, 2> snapshots {};
    int frontIndex = 0;
    int sequenceCounter = 0;
    std::atomic<bool> enabled { true };
    std::atomic<bool> prepared { false };
    mutable std::mutex storageLock;
};

} // namespace tamberlune

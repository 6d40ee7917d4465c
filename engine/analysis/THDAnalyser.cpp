/*
 * Measures total harmonic distortion of one audio stream and keeps a short history for display.
 * pushSamples copies audio into a lock-free ring. update runs under storageLock and drains the
 * ring into a circular buffer of the last frameSize samples. When at least one analysisInterval
 * has passed, it analyses the newest frame. It adds one history entry per call that drained
 * samples, fills the back snapshot and then flips frontIndex. copySnapshot copies the front
 * snapshot under the same lock.
 */
#include "engine/analysis/THDAnalyser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace tamberlune
{

namespace
{
// The first analysis waits until the frame holds frameSize real samples.
constexpr std::uint64_t firstAnalysisPoint = THDAnalyser::frameSize - THDAnalyser::analysisInterval;
} // namespace

THDAnalyser::THDAnalyser() = default;

bool THDAnalyser::prepare (float sampleRate, int maxBlockSize)
{
    const std::lock_guard<std::mutex> lock (storageLock);
    // Cleared first so pushSamples stops using the ring while it is reallocated.
    prepared.store (false, std::memory_order_release);

    const bool valid =
        std::isfinite (sampleRate) && sampleRate > 0.0f && maxBlockSize >= 1 && maxBlockSize <= maxBlockSizeLimit;

    try
    {
        // On failure prepared stays false, so pushSamples and update do nothing until a later
        // prepare succeeds.
        if (! valid || ! analyser.prepare (static_cast<double> (sampleRate), frameSize))
        {
            analyser.clear();
            resetLocked();
            return false;
        }

        // Capacity and usable limit are equal, so unlike the spectrum rings no slot is kept free.
        ring.allocate (ringCapacity, ringCapacity);
        buffer.assign (frameSize, 0.0f);
        frame.assign (frameSize, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        analyser.clear();
        resetLocked();
        return false;
    }

    analyser.setFundamentalRange (20.0, 8000.0);
    analyser.setMaxHarmonic (12);
    analyser.setFloorDb (-90.0f);
    analyser.setPeakRadius (2);
    resetLocked();
    prepared.store (true, std::memory_order_release);
    return true;
}

void THDAnalyser::pushSamples (const float* samples, int n) noexcept
{
    if (! prepared.load (std::memory_order_acquire) || ! enabled.load (std::memory_order_relaxed) || samples == nullptr
        || n <= 0)
        return;

    ring.push (samples, static_cast<std::size_t> (n));
}

void THDAnalyser::update()
{
    const std::lock_guard<std::mutex> lock (storageLock);
    if (! prepared.load (std::memory_order_relaxed))
        return;

    const std::size_t drained =
        ring.drain ([this] (const float* samples, std::size_t count) { appendSamples (samples, count); });
    // Calls without new samples leave history and snapshot untouched, so the history advances only
    // while audio arrives.
    if (drained == 0)
        return;

    if (sampleCount >= analysisPoint + analysisInterval)
    {
        // Every analysis due in one call sees the same latest frame, so one
        // transform gives what several would.
        analyseLatestFrame();
        // Advances by whole intervals only. If sampleCount is analysisPoint + 2.5 intervals, the
        // point moves by two intervals, so the next analysis is due half an interval later.
        analysisPoint += ((sampleCount - analysisPoint) / analysisInterval) * analysisInterval;
    }

    addHistoryEntry();
    publish();
}

void THDAnalyser::appendSamples (const float* samples, std::size_t count) noexcept
{
    // The mask needs frameSize to be a power of two; sampleCount keeps counting, and its low bits
    // pick the slot.
    for (std::size_t i = 0; i < count; ++i)
        buffer[static_cast<std::size_t> (sampleCount++) & (frameSize - 1)] = samples[i];
}

void THDAnalyser::analyseLatestFrame()
{
    // The slot written next holds the oldest sample, so copying from there to the end and then
    // from the start puts the frame in time order.
    const auto oldest = static_cast<std::size_t> (sampleCount & (frameSize - 1));
    std::copy (buffer.begin() + static_cast<std::ptrdiff_t> (oldest), buffer.end(), frame.begin());
    std::copy (buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t> (oldest),
               frame.begin() + static_cast<std::ptrdiff_t> (frameSize - oldest));

    // Silence has no fundamental to accept: no transform needed to know it.
    if (std::all_of (frame.begin(), frame.end(), [] (float x) { return std::abs (x) <= 0.0f; }))
        return;

    const HarmonicAnalyser::Outcome outcome = analyser.analyse (frame.data(), frame.size());
    // A weak or missing fundamental is ignored, so lastResult keeps the previous accepted
    // measurement and resultValid stays false.
    if (outcome.ok && outcome.result.fundamentalDb >= acceptanceDb && outcome.result.fundamentalHz > 0.0)
    {
        lastResult = outcome.result;
        resultValid = true;
    }
}

void THDAnalyser::addHistoryEntry() noexcept
{
    // NaN marks a call that accepted no new result; clearing resultValid means the next entry
    // needs a fresh one.
    history[static_cast<std::size_t> (historyWrite % historySize)] =
        resultValid ? static_cast<float> (lastResult.thdPercent) : std::numeric_limits<float>::quiet_NaN();
    ++historyWrite;
    historyCount = std::min (historyCount + 1, historySize);
    resultValid = false;
}

void THDAnalyser::publish() noexcept
{
    Snapshot& back = snapshots[static_cast<std::size_t> (1 - frontIndex)];

    // The readout shows lastResult even when this call accepted nothing new, so it holds the last
    // good value while the history shows gaps.
    if (lastResult.fundamentalHz > 0.0 && lastResult.fundamentalDb >= acceptanceDb)
    {
        back.valid = true;
        back.thdPercent = static_cast<float> (lastResult.thdPercent);
        back.fundamentalHz = static_cast<float> (lastResult.fundamentalHz);
        back.fundamentalDb = static_cast<float> (lastResult.fundamentalDb);
        for (int h = 2; h <= numHarmonics + 1; ++h)
        {
            const double level = lastResult.harmonicsDb[static_cast<std::size_t> (h - 2)];
            // Harmonics become relative to the fundamental, limited to −200…0 dB; raw levels at or
            // below −199.9 count as absent and get noLevelDb.
            back.harmonicsDb[static_cast<std::size_t> (h - 2)] =
                level <= -199.9 ? noLevelDb
                                : static_cast<float> (std::clamp (level - lastResult.fundamentalDb, -200.0, 0.0));
        }
    }
    else
    {
        back.valid = false;
        back.thdPercent = std::numeric_limits<float>::quiet_NaN();
        back.fundamentalHz = std::numeric_limits<float>::quiet_NaN();
        back.fundamentalDb = noLevelDb;
        back.harmonicsDb.fill (noLevelDb);
    }

    // Once the history is full, historyWrite modulo its size is the oldest entry, so copying from
    // there lists entries oldest first.
    const int oldest = historyCount == historySize ? historyWrite % historySize : 0;
    for (int j = 0; j < historyCount; ++j)
        back.historyPercent[static_cast<std::size_t> (j)] =
            history[static_cast<std::size_t> ((oldest + j) % historySize)];
    back.historyCount = historyCount;
    back.sequence = ++sequenceCounter;
    // Flipped only after the back slot is complete; copySnapshot takes the same lock, so it never
    // sees a half-written slot.
    frontIndex = 1 - frontIndex;
}

THDAnalyser::Snapshot& THDAnalyser::copySnapshot (Snapshot& out) const
{
    const std::lock_guard<std::mutex> lock (storageLock);
    out = snapshots[static_cast<std::size_t> (frontIndex)];
    return out;
}

void THDAnalyser::reset()
{
    const std::lock_guard<std::mutex> lock (storageLock);
    resetLocked();
}

// Keeps storage and returns every counter and result to its state just after prepare.
// analysisPoint restarts at firstAnalysisPoint, so the first analysis waits for a full frame of
// real samples.
void THDAnalyser::resetLocked() noexcept
{
    ring.resetIndices();
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    std::fill (frame.begin(), frame.end(), 0.0f);
    sampleCount = 0;
    analysisPoint = firstAnalysisPoint;
    analyser.resetOutput();
    lastResult = {};
    resultValid = false;
    history.fill (0.0f);
    historyWrite = 0;
    historyCount = 0;
    snapshots[0] = {};
    snapshots[1] = {};
    frontIndex = 0;
    sequenceCounter = 0;
}

} // namespace tamberlune

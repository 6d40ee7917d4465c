#pragma once

#include "engine/analysis/HarmonicAnalyser.h"
#include "engine/analysis/SpscRing.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tamberlune
{

/** Harmonic distortion of a lane's wet signal for the THD view: the
    strongest tone between 20 Hz and 8 kHz, harmonics 2 … 12, and a history
    of the latest 150 readings.

    Threads: pushSamples on the audio thread only (lock-free ring). update
    and copySnapshot on the message thread. prepare and reset on host threads
    while no block is processed; they share a lock with update and
    copySnapshot, which the audio thread never takes. */
class THDAnalyser
{
public:
    static constexpr std::size_t ringCapacity = 16384;
    static constexpr std::size_t frameSize = 4096;
    static constexpr std::size_t analysisInterval = 1024;
    static constexpr int historySize = 150;
    static constexpr int maxBlockSizeLimit = 12287;
    static constexpr int numHarmonics = 11; // harmonics 2 … 12
    static constexpr double acceptanceDb = -60.0;
    static constexpr float noLevelDb = -200.0f;

    struct Snapshot
    {
        bool valid = false;
        float thdPercent = 0.0f;
        float fundamentalHz = 0.0f;
        float fundamentalDb = noLevelDb;
        std::array<float, numHarmonics> harmonicsDb = filledHarmonics(); // relative to the fundamental
        std::array<float, historySize> historyPercent {};                // oldest first
        int historyCount = 0;
        int sequence = 0;

        static constexpr std::array<float, numHarmonics> filledHarmonics()
        {
            std::array<float, numHarmonics> levels {};
            for (auto& level : levels)
                level = noLevelDb;
            return levels;
        }
    };

    THDAnalyser();

    THDAnalyser (const THDAnalyser&) = delete;
    THDAnalyser& operator= (const THDAnalyser&) = delete;

    /** Fails for a rate that is not finite and positive and for maxBlockSize
        outside 1 … 12287; a failed prepare leaves the analyser unprepared
        with an empty snapshot. Preparing again allocates nothing. */
    bool prepare (float sampleRate, int maxBlockSize);

    /** Audio thread: stores the samples that fit, drops the rest. */
    void pushSamples (const float* samples, int n) noexcept;

    /** Message thread: takes the new samples, analyses the latest 4096 every
        1024 new samples, adds one history entry and publishes a snapshot. */
    void update();

    /** Message thread: copies the published snapshot into out and returns it. */
    Snapshot& copySnapshot (Snapshot& out) const;

    void reset();

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }
    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }

private:
    void resetLocked() noexcept;
    void appendSamples (const float* samples, std::size_t count) noexcept;
    void analyseLatestFrame();
    void addHistoryEntry() noexcept;
    void publish() noexcept;

    SpscRing<float, std::uint64_t> ring;
    std::vector<float> buffer;
    std::uint64_t sampleCount = 0;
    std::uint64_t analysisPoint = 0;
    std::vector<float> frame;
    HarmonicAnalyser analyser;
    std::array<float, historySize> history {};
    int historyWrite = 0;
    int historyCount = 0;
    HarmonicAnalyser::Result lastResult;
    bool resultValid = false;
    std::array<Snapshot, 2> snapshots {};
    int frontIndex = 0;
    int sequenceCounter = 0;
    std::atomic<bool> enabled { true };
    std::atomic<bool> prepared { false };
    mutable std::mutex storageLock;
};

} // namespace tamberlune

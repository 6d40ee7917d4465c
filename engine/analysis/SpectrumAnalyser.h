#pragma once

#include "engine/analysis/FftFrameAnalyser.h"
#include "engine/analysis/SpectrumDisplayMap.h"
#include "engine/analysis/SpscRing.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tamberlune
{

/** Log-frequency level traces of one lane for the spectrum view.

    The audio thread pushes samples per channel into lock-free rings
    (pushSamples); the editor's timer drains them with update, which analyses
    overlapping Hann-windowed frames, maps them to display bins, applies
    attack/release ballistics and publishes new traces by swapping a front
    and a back buffer. A silent frame (all zeros, what resting lanes give) is
    taken as the floor without a transform, and a trace resting on the floor
    is left as it is: silence costs a look at the samples and nothing more.

    Threads: pushSamples on the audio thread only. update, getSnapshotView,
    getBinFrequency on the message thread. prepare, reset and clear on host
    threads while no block is processed; they take a lock that update and the
    snapshot readers take too, so a paint holding lockSnapshot() never sees
    storage being freed or resized. The audio thread never locks. */
class SpectrumAnalyser
{
public:
    static constexpr float floorDb = -120.0f;
    static constexpr std::size_t maxChannels = 8;
    static constexpr std::size_t defaultFftSize = 4096;
    static constexpr std::size_t minFftSize = 256;
    static constexpr std::size_t maxFftSize = 65536;
    static constexpr std::size_t minDisplayBins = 64;
    static constexpr std::size_t maxDisplayBins = 2048;
    static constexpr float attackCoefficient = 0.35f;
    static constexpr float releaseCoefficient = 0.08f;

    struct Trace
    {
        const float* magnitudesDb = nullptr; // numDisplayBins values, −120 … 0 dB
        bool valid = false;
    };

    struct SnapshotView
    {
        std::uint32_t frameCount = 0;
        std::size_t numBins = 0;
        std::size_t numChannels = 0;
        const Trace* traces = nullptr;
    };

    /** 0 channels become 1, more than 8 become 8. Unprepared and enabled. */
    explicit SpectrumAnalyser (std::size_t numChannels);
    ~SpectrumAnalyser();

    SpectrumAnalyser (const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator= (const SpectrumAnalyser&) = delete;

    /** fftSize 0 means 4096, hopSize 0 a quarter frame. Fails (leaving the
        analyser cleared) for a rate not above 40 Hz or when storage cannot be
        allocated. Preparing again with unchanged sizes allocates nothing. */
    bool prepare (double sampleRate, std::size_t fftSize, std::size_t hopSize, std::size_t numDisplayBins);

    /** Audio thread: copies what fits into the channel's ring, drops the rest. */
    void pushSamples (std::size_t channel, const float* data, std::size_t n) noexcept;

    /** Message thread: drains the rings, analyses and publishes new traces. */
    void update();

    /** Message thread. The pointers stay valid until the next update, reset,
        prepare or clear; hold lockSnapshot() while reading them if a host
        thread may prepare concurrently. */
    SnapshotView getSnapshotView() const;

    /** Keeps prepare, reset and clear away while the caller reads a snapshot. */
    std::unique_lock<std::recursive_mutex> lockSnapshot() const;

    float getBinFrequency (std::size_t displayBin) const;

    void reset();
    void clear();

    void setEnabled (bool shouldBeEnabled) noexcept { enabled.store (shouldBeEnabled, std::memory_order_relaxed); }
    bool isEnabled() const noexcept { return enabled.load (std::memory_order_relaxed); }

    bool isPrepared() const noexcept { return prepared.load (std::memory_order_acquire); }
    double getSampleRate() const noexcept { return sampleRate; }
    std::size_t getNumChannels() const noexcept { return numChannels; }
    std::size_t getFftSize() const noexcept { return fftSize; }
    std::size_t getHopSize() const noexcept { return hopSize; }
    std::size_t getNumDisplayBins() const noexcept { return numDisplayBins; }
    std::size_t getNumFftBins() const noexcept { return numFftBins; }

private:
    struct Channel
    {
        FftFrameAnalyser analyser;
        SpscRing<float, std::size_t> ring;
        std::vector<float> frame;
        std::size_t frameFill = 0;
        std::size_t samplesSinceFrame = 0;
        std::vector<float> displayDb;
        std::vector<float> lastFrameDisplay;
        bool hasFrame = false;
        std::vector<float> newestFrame; // the last frame due in one update
    };

    void clearLocked();
    void resetLocked() noexcept;
    /** Drains the channel's ring; transforms the newest frame due unless it is silent. */
    std::size_t drainChannel (Channel& channel, bool& frameAnalysed, bool& silentFrame);
    void appendToFrame (Channel& channel, const float* samples, std::size_t count, bool& frameDue) noexcept;
    void applyBallistics (float* display, const float* target) const noexcept;
    void publishIfChanged() noexcept;
    void pointTracesAtFront() noexcept;

    const std::size_t numChannels;
    std::atomic<bool> prepared { false };
    double sampleRate = 0.0;
    std::size_t fftSize = 0;
    std::size_t hopSize = 0;
    std::size_t numDisplayBins = 0;
    std::size_t numFftBins = 0;
    std::atomic<bool> enabled { true };
    std::vector<Channel> channels;
    SpectrumDisplayMap displayMap;
    std::vector<float> scratch;
    std::vector<float> frontTraces, backTraces;
    std::vector<Trace> traces;
    std::uint32_t frameCount = 0;
    mutable std::recursive_mutex storageLock;
};

} // namespace tamberlune

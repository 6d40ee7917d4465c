/*
 * Turns per-channel audio into smoothed log-frequency level traces for display. pushSamples copies
 * samples into each channel's lock-free ring. update runs under storageLock and drains every ring
 * into a sliding frame. It transforms only the newest frame that came due, maps it to display
 * bins, eases each channel's display toward it and writes the result into backTraces, which is
 * swapped to the front only when something changed. pushSamples and update do nothing until
 * prepare succeeds; a failed prepare leaves everything cleared.
 */
#include "engine/analysis/SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tamberlune
{

namespace
{
// Rings hold four frames' worth of samples, less one slot, so update may fall behind by nearly
// four FFT sizes before pushSamples starts dropping input.
constexpr std::size_t ringFrames = 4;

bool isSilent (const float* samples, std::size_t n) noexcept
{
    // Both zeros count; a NaN does not.
    return std::all_of (samples, samples + n, [] (float x) { return std::abs (x) <= 0.0f; });
}

bool isAtFloor (const float* display, std::size_t n) noexcept
{
    // The ballistics never take a trace below the floor.
    return std::all_of (display, display + n, [] (float db) { return db <= SpectrumAnalyser::floorDb; });
}

// Rounds up to a power of two within the allowed range. For example, 3000 becomes 4096, 100
// becomes 128 and then 256, 0 becomes the default 4096, and 100000 is clamped to 65536 before the
// loop, so n never grows past the maximum.
std::size_t roundFftSize (std::size_t requested) noexcept
{
    if (requested == 0)
        requested = SpectrumAnalyser::defaultFftSize;
    requested = std::clamp<std::size_t> (requested, 1, SpectrumAnalyser::maxFftSize);
    std::size_t n = 1;
    while (n < requested)
        n <<= 1;
    return std::clamp (n, SpectrumAnalyser::minFftSize, SpectrumAnalyser::maxFftSize);
}
} // namespace

// numChannels is declared before channels, so it is already clamped when the channel vector is
// sized from it; prepare later resizes only each channel's contents.
SpectrumAnalyser::SpectrumAnalyser (std::size_t requestedChannels)
    : numChannels (std::clamp<std::size_t> (requestedChannels, 1, maxChannels)),
      channels (numChannels)
{
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

bool SpectrumAnalyser::prepare (double newSampleRate, std::size_t requestedFftSize, std::size_t requestedHopSize,
                                std::size_t requestedDisplayBins)
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    // Cleared first so pushSamples stops touching the rings while they are reallocated; the
    // release store pairs with its acquire load.
    prepared.store (false, std::memory_order_release);

    // The comparison also rejects NaN and infinity; a failure frees all storage rather than
    // keeping the old configuration.
    if (! std::isfinite (newSampleRate) || newSampleRate <= 40.0)
    {
        clearLocked();
        return false;
    }

    const std::size_t newFftSize = roundFftSize (requestedFftSize);
    // Hop 0 means a quarter frame (4096 gives 1024); clamping to 1…fftSize means consecutive
    // frames overlap by fftSize − hop samples and never skip input.
    const std::size_t newHopSize =
        std::clamp<std::size_t> (requestedHopSize == 0 ? newFftSize / 4 : requestedHopSize, 1, newFftSize);
    const std::size_t newDisplayBins = std::clamp (requestedDisplayBins, minDisplayBins, maxDisplayBins);

    try
    {
        // A failure partway through leaves earlier channels resized, which is why every failure
        // path clears everything.
        for (auto& channel : channels)
        {
            if (! channel.analyser.prepare (newSampleRate, newFftSize))
            {
                clearLocked();
                return false;
            }

            // 4 × fftSize is a power of two because fftSize is, as the ring's masking needs; one
            // slot stays free.
            channel.ring.allocate (ringFrames * newFftSize, ringFrames * newFftSize - 1);
            channel.frame.assign (newFftSize, 0.0f);
            channel.newestFrame.assign (newFftSize, 0.0f);
            channel.displayDb.assign (newDisplayBins, floorDb);
            channel.lastFrameDisplay.assign (newDisplayBins, floorDb);
        }

        displayMap.prepare (newSampleRate, newFftSize, newDisplayBins);
        scratch.assign (newDisplayBins, floorDb);
        frontTraces.assign (numChannels * newDisplayBins, floorDb);
        backTraces.assign (numChannels * newDisplayBins, floorDb);
        traces.resize (numChannels);
    }
    catch (const std::bad_alloc&)
    {
        clearLocked();
        return false;
    }

    // Sizes are stored only after every allocation succeeded, so these members always describe the
    // storage that exists.
    sampleRate = newSampleRate;
    fftSize = newFftSize;
    hopSize = newHopSize;
    numDisplayBins = newDisplayBins;
    numFftBins = newFftSize / 2 + 1;
    // Fills the buffers and points traces at the front buffer before prepared turns true.
    resetLocked();
    prepared.store (true, std::memory_order_release);
    return true;
}

void SpectrumAnalyser::pushSamples (std::size_t channel, const float* data, std::size_t n) noexcept
{
    // No lock here: a true prepared, loaded with acquire, means prepare's sizing is visible. Input
    // for an out-of-range channel, or while disabled, is dropped.
    if (! prepared.load (std::memory_order_acquire) || ! enabled.load (std::memory_order_relaxed)
        || channel >= numChannels || data == nullptr || n == 0)
        return;

    channels[channel].ring.push (data, n);
}

void SpectrumAnalyser::update()
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    if (! prepared.load (std::memory_order_relaxed))
        return;

    // Read once so every channel in this pass follows the same state.
    const bool isOn = enabled.load (std::memory_order_relaxed);

    for (std::size_t c = 0; c < numChannels; ++c)
    {
        Channel& channel = channels[c];

        if (! isOn)
        {
            channel.ring.discard(); // nothing older than the next switch-on is shown
            // A disabled display drops straight to the floor without release ballistics.
            std::fill (channel.displayDb.begin(), channel.displayDb.end(), floorDb);
        }
        else
        {
            bool frameAnalysed = false, silentFrame = false;
            const std::size_t drained = drainChannel (channel, frameAnalysed, silentFrame);

            const float* target = nullptr;
            // A silent frame aims at the floor and forgets the last frame. A new frame aims at its
            // own mapping. Samples that did not complete a frame keep easing toward the last
            // frame. With no input at all, target stays null and the display decays toward the
            // floor.
            if (silentFrame)
                channel.hasFrame = false; // the floor until a frame that is not silent
            else if (frameAnalysed)
            {
                // scratch is shared by all channels, so the mapping is kept in lastFrameDisplay
                // for later updates that drain samples without completing a frame.
                displayMap.map (channel.analyser.getMagnitudesDb(), scratch.data());
                std::copy (scratch.begin(), scratch.end(), channel.lastFrameDisplay.begin());
                channel.hasFrame = true;
                target = scratch.data();
            }
            else if (drained > 0 && channel.hasFrame)
            {
                target = channel.lastFrameDisplay.data();
            }

            // A display at rest on the floor with nothing above it stays as it is.
            if (target != nullptr || ! isAtFloor (channel.displayDb.data(), numDisplayBins))
                applyBallistics (channel.displayDb.data(), target);
        }

        // Every channel is copied into its slice whether or not it changed, so publishIfChanged
        // compares a complete set.
        std::copy (channel.displayDb.begin(), channel.displayDb.end(),
                   backTraces.begin() + static_cast<std::ptrdiff_t> (c * numDisplayBins));
    }

    publishIfChanged();
}

// Returns the number of samples drained; both flags are false when no frame came due.
std::size_t SpectrumAnalyser::drainChannel (Channel& channel, bool& frameAnalysed, bool& silentFrame)
{
    // Only the newest frame due in this call reaches the display, so earlier
    // ones are skipped rather than transformed.
    bool frameDue = false;
    const std::size_t drained = channel.ring.drain ([&] (const float* samples, std::size_t count)
                                                    { appendToFrame (channel, samples, count, frameDue); });
    // A silent frame (what resting lanes give) would transform to the floor: it is
    // taken as the floor without the transform.
    const bool silent = frameDue && isSilent (channel.newestFrame.data(), fftSize);
    if (frameDue && ! silent)
        channel.analyser.analyseFrame (channel.newestFrame.data());

    frameAnalysed = frameDue && ! silent;
    silentFrame = silent;
    return drained;
}

// Copies samples into the sliding frame in chunks that at most fill it. When full, the frame is
// copied to newestFrame and shifted left by hopSize. With fftSize 4096 and hop 1024, the first
// frame comes due after 4096 samples and then one every further 1024.
void SpectrumAnalyser::appendToFrame (Channel& channel, const float* samples, std::size_t count,
                                      bool& frameDue) noexcept
{
    float* const frame = channel.frame.data();

    while (count > 0)
    {
        const std::size_t take = std::min (count, fftSize - channel.frameFill);
        std::memcpy (frame + channel.frameFill, samples, take * sizeof (float));
        channel.frameFill += take;
        channel.samplesSinceFrame += take;
        samples += take;
        count -= take;

        if (channel.frameFill == fftSize && channel.samplesSinceFrame >= hopSize)
        {
            std::memcpy (channel.newestFrame.data(), frame, fftSize * sizeof (float));
            frameDue = true;
            // memmove because source and destination overlap.
            std::memmove (frame, frame + hopSize, (fftSize - hopSize) * sizeof (float));
            channel.frameFill = fftSize - hopSize;
            channel.samplesSinceFrame = 0;
        }
    }
}

// One-pole smoothing per bin: each call moves 35% of the way up toward a louder goal and 8% down
// toward a quieter one. For example, −120 toward −40 gives −120 + 80 × 0.35 = −92. A null target
// means the floor.
void SpectrumAnalyser::applyBallistics (float* display, const float* target) const noexcept
{
    for (std::size_t b = 0; b < numDisplayBins; ++b)
    {
        const float goal = target != nullptr ? target[b] : floorDb;
        const float coefficient = goal > display[b] ? attackCoefficient : releaseCoefficient;
        float value = display[b] + (goal - display[b]) * coefficient;
        // Snapping lets a decaying trace land exactly on floorDb. isAtFloor needs that to stop
        // further calls, and publishIfChanged needs it to stop republishing.
        if (std::abs (value - floorDb) <= 0.01f)
            value = floorDb;
        display[b] = value;
    }
}

void SpectrumAnalyser::publishIfChanged() noexcept
{
    // frameCount rises only on published changes, so an unchanged count means unchanged traces.
    if (std::equal (backTraces.begin(), backTraces.end(), frontTraces.begin()))
        return;

    // Swapping exchanges the vectors' storage, so the Trace pointers must be re-aimed at the new
    // front right away. The stale values now in backTraces are fully overwritten by the next
    // update.
    std::swap (frontTraces, backTraces);
    ++frameCount;
    pointTracesAtFront();
}

void SpectrumAnalyser::pointTracesAtFront() noexcept
{
    for (std::size_t c = 0; c < traces.size(); ++c)
        traces[c] = { frontTraces.data() + c * numDisplayBins, true };
}

// An unprepared analyser returns an empty view with zero counts and null traces.
SpectrumAnalyser::SnapshotView SpectrumAnalyser::getSnapshotView() const
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    if (! prepared.load (std::memory_order_relaxed))
        return {};

    return { frameCount, numDisplayBins, numChannels, traces.data() };
}

// The mutex is recursive, so the holder may still call getSnapshotView or getBinFrequency on the
// same thread.
std::unique_lock<std::recursive_mutex> SpectrumAnalyser::lockSnapshot() const
{
    return std::unique_lock<std::recursive_mutex> (storageLock);
}

float SpectrumAnalyser::getBinFrequency (std::size_t displayBin) const
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    return prepared.load (std::memory_order_relaxed) ? displayMap.getBinFrequency (displayBin) : 0.0f;
}

void SpectrumAnalyser::reset()
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    if (prepared.load (std::memory_order_relaxed))
        resetLocked();
}

// Keeps all storage and sizes and only zeroes state; the caller holds storageLock, and no push may
// run because the ring indices are reset.
void SpectrumAnalyser::resetLocked() noexcept
{
    for (auto& channel : channels)
    {
        channel.analyser.reset();
        channel.ring.resetIndices();
        std::fill (channel.frame.begin(), channel.frame.end(), 0.0f);
        channel.frameFill = 0;
        channel.samplesSinceFrame = 0;
        std::fill (channel.displayDb.begin(), channel.displayDb.end(), floorDb);
        std::fill (channel.lastFrameDisplay.begin(), channel.lastFrameDisplay.end(), floorDb);
        channel.hasFrame = false;
    }

    std::fill (frontTraces.begin(), frontTraces.end(), floorDb);
    std::fill (backTraces.begin(), backTraces.end(), floorDb);
    pointTracesAtFront();
    frameCount = 0;
}

void SpectrumAnalyser::clear()
{
    const std::lock_guard<std::recursive_mutex> lock (storageLock);
    clearLocked();
}

// Frees memory by swapping with empty vectors, since clearing alone keeps capacity; prepared goes
// false first so pushSamples stops before the rings are released.
void SpectrumAnalyser::clearLocked()
{
    prepared.store (false, std::memory_order_release);

    for (auto& channel : channels)
    {
        channel.analyser.clear();
        channel.ring.release();
        std::vector<float>().swap (channel.frame);
        std::vector<float>().swap (channel.newestFrame);
        std::vector<float>().swap (channel.displayDb);
        std::vector<float>().swap (channel.lastFrameDisplay);
        channel.frameFill = 0;
        channel.samplesSinceFrame = 0;
        channel.hasFrame = false;
    }

    displayMap.clear();
    std::vector<float>().swap (scratch);
    std::vector<float>().swap (frontTraces);
    std::vector<float>().swap (backTraces);
    std::vector<Trace>().swap (traces);
    sampleRate = 0.0;
    fftSize = 0;
    hopSize = 0;
    numDisplayBins = 0;
    numFftBins = 0;
    frameCount = 0;
}

} // namespace tamberlune

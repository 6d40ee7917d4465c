// Threads: one owner thread at a time: the THD analyser prepares it while no block is processed
// and runs it from update on the message thread, under its own lock. prepare allocates and
// reports failure; analyse reports why it found no result.
#pragma once

#include "engine/analysis/Fft.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamberlune
{

/** Total harmonic distortion of one unwindowed frame.

    Levels use a 4/N scaling of the FFT magnitudes, so a full-scale sine
    centred on a bin reads 2 (+6.02 dB). The fundamental is the strongest
    local maximum of the spectrum inside the search band; harmonics are the
    largest bins within a small radius of each multiple of it. */
class HarmonicAnalyser
{
public:
    static constexpr std::size_t maxHarmonicLimit = 32;
    static constexpr double noLevelDb = -200.0;

    struct Result
    {
        double thdPercent = 0.0;
        double thdDb = noLevelDb;
        double fundamentalHz = 0.0;
        double fundamentalDb = noLevelDb;
        std::uint64_t harmonicsFound = 0;
        std::array<double, maxHarmonicLimit - 1> harmonicsDb = filledHarmonics(); // harmonic h at h − 2

        static constexpr std::array<double, maxHarmonicLimit - 1> filledHarmonics()
        {
            std::array<double, maxHarmonicLimit - 1> levels {};
            for (auto& level : levels)
                level = noLevelDb;
            return levels;
        }
    };

    enum class Error : int
    {
        notPrepared = 0,
        wrongFrameLength = 1,
        noFundamentalRange = 2, // no usable range, or the fundamental lies above a quarter of the rate
        noPeak = 3,
        nonFiniteInput = 4,
        fundamentalBelowFloor = 5
    };

    /** Either a result or the reason there is none. */
    struct Outcome
    {
        bool ok = false;
        Error error = Error::notPrepared;
        Result result;
    };

    /** False for a non-finite or non-positive rate and for an FFT size below
        64 or not a power of two; the analyser is then unprepared. */
    bool prepare (double sampleRate, std::size_t fftSize);
    void clear();

    Outcome analyse (const float* frame, std::size_t frameLength);

    /** Index of the largest value within [max (minIndex, centre − radius),
        min (maxIndex, last bin, centre + radius)], starting from the centre
        (clamped into that window); a later bin wins only when strictly larger. */
    std::size_t findPeakBin (const float* magnitudes, std::size_t centre, std::size_t radius, std::size_t minIndex,
                             std::size_t maxIndex = static_cast<std::size_t> (-1)) const noexcept;

    void setMaxHarmonic (std::size_t harmonic) noexcept;
    void setFloorDb (float levelDb) noexcept;
    void setPeakRadius (std::size_t bins) noexcept;
    void setFundamentalRange (double minHz, double maxHz) noexcept;

    /** Zeroes the FFT output and forgets the last result. */
    void resetOutput() noexcept;

    const Result& getLastResult() const noexcept { return lastResult; }
    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    std::size_t getFftSize() const noexcept { return fftSize; }

private:
    Outcome fail (Error error) const noexcept;

    Fft fft;
    std::vector<float> scaled;
    Result lastResult;
    double sampleRate = 0.0;
    std::size_t fftSize = 0;
    std::size_t maxHarmonic = 12;
    float floorDb = -90.0f;
    std::size_t peakRadius = 2;
    double minFundamentalHz = 20.0;
    double maxFundamentalHz = 8000.0;
    bool prepared = false;
};

} // namespace tamberlune

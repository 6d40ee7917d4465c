// Threads: one owner thread at a time: the spectrum analyser prepares it while no block is
// processed and runs it from update on the message thread, under its own lock. prepare
// allocates and reports failure; analyseFrame does not allocate.
#pragma once

#include "engine/analysis/Fft.h"

#include <cstddef>
#include <vector>

namespace tamberlune
{

/** Hann-windowed level spectrum of one frame in dBFS per FFT bin: a
    full-scale sine centred on a bin reads 0 dB; values lie in −120 … 0. */
class FftFrameAnalyser
{
public:
    static constexpr float floorDb = -120.0f;

    /** Fails for a non-finite or non-positive rate or an FFT that cannot be
        prepared. The size is rounded as the FFT rounds it. */
    bool prepare (double sampleRate, std::size_t fftSize);

    /** Analyses fftSize samples; non-finite samples count as 0. */
    void analyseFrame (const float* frame) noexcept;

    /** Levels back to −120 dB and the FFT output zeroed. */
    void reset() noexcept;

    void clear();

    const float* getMagnitudesDb() const noexcept { return magnitudesDb.data(); }
    std::size_t getFftSize() const noexcept { return fftSize; }
    std::size_t getNumFftBins() const noexcept { return numFftBins; }
    bool isPrepared() const noexcept { return prepared; }

private:
    Fft fft;
    double sampleRate = 0.0;
    std::size_t fftSize = 0;
    std::size_t numFftBins = 0;
    bool prepared = false;
    std::vector<float> window;
    std::vector<float> windowed;
    std::vector<float> magnitudesDb;
    float windowGain = 0.5f;
};

} // namespace tamberlune

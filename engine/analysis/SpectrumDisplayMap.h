// Threads: one owner thread at a time: the spectrum analyser prepares it (which allocates) while no
// block is processed and maps with it from update on the message thread, both under its own lock.
#pragma once

#include <cstddef>
#include <vector>

namespace tamberlune
{

/** Maps FFT bins onto logarithmically spaced display bins from 20 Hz to the
    Nyquist frequency: display bin b of D covers 20 × (fs / 40)^(b / D) …
    20 × (fs / 40)^((b + 1) / D). Narrow display bins interpolate the FFT
    level at their centre frequency; wide ones take the loudest FFT bin. */
class SpectrumDisplayMap
{
public:
    /** Computes the FFT-bin range of every display bin. May throw std::bad_alloc. */
    void prepare (double sampleRate, std::size_t fftSize, std::size_t numDisplayBins);
    void clear();

    /** Centre frequency of a display bin in Hz; 0 while unprepared or out of range. */
    float getBinFrequency (std::size_t displayBin) const noexcept;

    /** Fills numDisplayBins display levels from numFftBins FFT levels in dB. */
    void map (const float* fftDb, float* displayDb) const noexcept;

    std::size_t getNumDisplayBins() const noexcept { return numDisplayBins; }

    struct BinRange
    {
        int first = 0;
        int end = 0;
    };

private:
    double sampleRate = 0.0;
    std::size_t fftSize = 0;
    std::size_t numFftBins = 0;
    std::size_t numDisplayBins = 0;
    std::vector<BinRange> ranges;
};

} // namespace tamberlune

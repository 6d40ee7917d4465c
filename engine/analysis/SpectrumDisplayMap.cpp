/*
 * Precomputes, for each logarithmically spaced display bin, the half-open range of FFT bins it
 * covers, then uses those ranges to turn one FFT spectrum in dB into display levels. map and
 * getBinFrequency rely on prepare having run; clear returns the map to its empty state.
 */
#include "engine/analysis/SpectrumDisplayMap.h"

#include <algorithm>
#include <cmath>

namespace tamberlune
{

namespace
{
double logFrequency (double sampleRate, double position) noexcept
{
    return 20.0 * std::pow (sampleRate * 0.5 / 20.0, position);
}
} // namespace

void SpectrumDisplayMap::prepare (double newSampleRate, std::size_t newFftSize, std::size_t newNumDisplayBins)
{
    ranges.resize (newNumDisplayBins);
    sampleRate = newSampleRate;
    fftSize = newFftSize;
    numFftBins = newFftSize / 2 + 1;
    numDisplayBins = newNumDisplayBins;

    const auto lastFftBin = static_cast<int> (numFftBins) - 1;
    const auto displayCount = static_cast<double> (numDisplayBins);
    const auto size = static_cast<double> (fftSize);

    for (std::size_t b = 0; b < numDisplayBins; ++b)
    {
        const double low = logFrequency (sampleRate, static_cast<double> (b) / displayCount);
        const double high = logFrequency (sampleRate, static_cast<double> (b + 1) / displayCount);
        // FFT bin k lies at k × fs / fftSize, so floor and ceil widen the range to cover the
        // band's edges. The clamps keep at least one valid bin even when a low band falls between
        // two bins.
        int first = static_cast<int> (std::floor (size * low / sampleRate));
        int end = static_cast<int> (std::ceil (size * high / sampleRate));
        first = std::clamp (first, 0, lastFftBin);
        end = std::min (end, static_cast<int> (numFftBins));
        end = std::max (end, first + 1);
        ranges[b] = { first, end };
    }
}

void SpectrumDisplayMap::clear()
{
    sampleRate = 0.0;
    fftSize = 0;
    numFftBins = 0;
    numDisplayBins = 0;
    std::vector<BinRange>().swap (ranges);
}

float SpectrumDisplayMap::getBinFrequency (std::size_t displayBin) const noexcept
{
    if (numDisplayBins == 0 || displayBin >= numDisplayBins)
        return 0.0f;

    const double position = (static_cast<double> (displayBin) + 0.5) / static_cast<double> (numDisplayBins);
    return static_cast<float> (logFrequency (sampleRate, position));
}

void SpectrumDisplayMap::map (const float* fftDb, float* displayDb) const noexcept
{
    const auto lastFftBin = static_cast<int> (numFftBins) - 1;

    for (std::size_t b = 0; b < numDisplayBins; ++b)
    {
        const BinRange range = ranges[b];

        // Ranges of at most two bins are too coarse for a maximum, so the level is interpolated
        // linearly between the two FFT bins around the centre frequency.
        if (range.end - range.first <= 2)
        {
            const double position =
                static_cast<double> (getBinFrequency (b)) * static_cast<double> (fftSize) / sampleRate;
            const int k = std::clamp (static_cast<int> (position), 0, lastFftBin);
            const int k1 = std::min (k + 1, lastFftBin);
            displayDb[b] = fftDb[k] + (fftDb[k1] - fftDb[k]) * static_cast<float> (position - k);
            continue;
        }

        // Starting at −120 keeps the result no lower than that, even when every bin in the range
        // is quieter.
        float loudest = -120.0f;
        for (int k = range.first; k < range.end; ++k)
            loudest = std::max (loudest, fftDb[k]);
        displayDb[b] = loudest;
    }
}

} // namespace tamberlune

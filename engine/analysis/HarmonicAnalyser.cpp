/*
 * Measures total harmonic distortion of one frame: analyse validates the frame, scales the FFT
 * magnitudes by 4/N and takes the strongest local maximum in the search band as the fundamental.
 * It then looks for each multiple within peakRadius bins and divides the root-sum-square of the
 * harmonics above the floor by the fundamental. Each failure returns its Error and leaves
 * lastResult as it was.
 */
#include "engine/analysis/HarmonicAnalyser.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tamberlune
{

namespace
{
// A zero or negative amplitude maps to noLevelDb instead of taking log10 of it.
double levelDb (double amplitude) noexcept
{
    return amplitude > 0.0 ? 20.0 * std::log10 (amplitude) : HarmonicAnalyser::noLevelDb;
}
} // namespace

bool HarmonicAnalyser::prepare (double newSampleRate, std::size_t newFftSize)
{
    prepared = false;
    // No rounding here: 1000 is refused, so fftSize equals the transform's size.
    const bool powerOfTwo = newFftSize != 0 && (newFftSize & (newFftSize - 1)) == 0;

    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0 || newFftSize < 64 || ! powerOfTwo
        || newFftSize > Fft::maxSize || ! fft.prepare (newFftSize))
    {
        clear();
        return false;
    }

    try
    {
        scaled.assign (newFftSize / 2 + 1, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        clear();
        return false;
    }

    sampleRate = newSampleRate;
    fftSize = newFftSize;
    lastResult = {};
    prepared = true;
    return true;
}

void HarmonicAnalyser::clear()
{
    prepared = false;
    sampleRate = 0.0;
    fftSize = 0;
    lastResult = {};
    fft.clear();
    std::vector<float>().swap (scaled);
}

void HarmonicAnalyser::resetOutput() noexcept
{
    fft.resetOutput();
    std::fill (scaled.begin(), scaled.end(), 0.0f);
    lastResult = {};
}

void HarmonicAnalyser::setMaxHarmonic (std::size_t harmonic) noexcept
{
    // The range 2 … 32 matches the 31 slots of harmonicsDb, with harmonic h at index h − 2.
    maxHarmonic = std::clamp<std::size_t> (harmonic, 2, maxHarmonicLimit);
}

void HarmonicAnalyser::setFloorDb (float levelDbToUse) noexcept
{
    floorDb = std::clamp (levelDbToUse, -140.0f, -40.0f);
}

void HarmonicAnalyser::setPeakRadius (std::size_t bins) noexcept
{
    peakRadius = std::min<std::size_t> (bins, 5);
}

void HarmonicAnalyser::setFundamentalRange (double minHz, double maxHz) noexcept
{
    // Not checked here: an inverted or out-of-band range fails later in analyse as
    // noFundamentalRange.
    minFundamentalHz = minHz;
    maxFundamentalHz = maxHz;
}

std::size_t HarmonicAnalyser::findPeakBin (const float* magnitudes, std::size_t centre, std::size_t radius,
                                           std::size_t minIndex, std::size_t maxIndex) const noexcept
{
    const std::size_t lastBin = std::min (fftSize / 2, maxIndex);
    const std::size_t low = std::max (minIndex, centre > radius ? centre - radius : 0);
    const std::size_t high = std::min (lastBin, centre + radius);
    if (low > high)
        return std::min (std::max (centre, low), lastBin);

    std::size_t best = std::clamp (centre, low, high);
    for (std::size_t k = low; k <= high; ++k)
        if (magnitudes[k] > magnitudes[best])
            best = k;
    return best;
}

HarmonicAnalyser::Outcome HarmonicAnalyser::fail (Error error) const noexcept
{
    Outcome outcome;
    outcome.error = error;
    return outcome;
}

HarmonicAnalyser::Outcome HarmonicAnalyser::analyse (const float* frame, std::size_t frameLength)
{
    if (! prepared)
        return fail (Error::notPrepared);
    if (frame == nullptr || frameLength != fftSize)
        return fail (Error::wrongFrameLength);
    // One non-finite sample rejects the whole frame rather than being zeroed.
    for (std::size_t i = 0; i < frameLength; ++i)
        if (! std::isfinite (frame[i]))
            return fail (Error::nonFiniteInput);

    const std::size_t n = fftSize;
    const std::size_t lastBin = n / 2;
    const double binHz = sampleRate / static_cast<double> (n);
    const double nyquist = sampleRate / 2.0;
    const float floorLin = std::pow (10.0f, floorDb / 20.0f);

    fft.performForward (frame);
    const float* const magnitudes = fft.getMagnitudes();
    // An unwindowed full-scale sine centred on a bin gives N/2, and N/2 × 4/N = 2.
    const double scale = 4.0 / static_cast<double> (n);
    for (std::size_t k = 0; k <= lastBin; ++k)
        scaled[k] = static_cast<float> (magnitudes[k] * scale);
    const float* const a = scaled.data();

    // The fundamental is searched strictly inside the band; a tone above it
    // only leaves a rising skirt at the band edge, which is no local maximum.
    const double low = std::max (binHz, minFundamentalHz);
    const double high = std::min (nyquist - binHz, maxFundamentalHz);
    if (low >= high)
        return fail (Error::noFundamentalRange);
    // Both neighbours of every bin from kLo to kHi exist. At 48 kHz with N = 4096 (11.72 Hz bins),
    // a band of 20 … 8000 Hz gives bins 2 … 682.
    const std::size_t kLo = std::max<std::size_t> (1, static_cast<std::size_t> (std::ceil (low / binHz)));
    const std::size_t kHi = std::min (lastBin - 1, static_cast<std::size_t> (high / binHz));
    if (kLo > kHi)
        return fail (Error::noFundamentalRange);

    std::size_t peak = 0;
    for (std::size_t k = kLo; k <= kHi; ++k)
    {
        // Strict on the left and non-strict on the right, so of two equal top bins only the left
        // one counts.
        const bool localMaximum = a[k] > a[k - 1] && a[k] >= a[k + 1];
        if (localMaximum && a[k] > 0.0f && (peak == 0 || a[k] > a[peak]))
            peak = k;
    }
    if (peak == 0 || a[peak] < floorLin)
        return fail (Error::noPeak);

    Result result;
    result.fundamentalHz = static_cast<double> (peak) * binHz;
    // Above a quarter of the rate the second harmonic would lie past Nyquist, so no harmonic could
    // be measured.
    if (result.fundamentalHz > sampleRate / 4.0)
        return fail (Error::noFundamentalRange);

    const double fundamental = a[peak];
    if (fundamental < floorLin)
        return fail (Error::fundamentalBelowFloor);
    result.fundamentalDb = levelDb (fundamental);

    double sumSquares = 0.0;
    for (std::size_t h = 2; h <= maxHarmonic; ++h)
    {
        const double harmonicHz = static_cast<double> (h) * result.fundamentalHz;
        if (harmonicHz >= nyquist)
            break;
        // For example, 1000 Hz with 11.72 Hz bins rounds to bin 85, which is searched over 83 … 87
        // with radius 2; minIndex 1 keeps DC out.
        const auto centre = static_cast<std::size_t> (std::round (harmonicHz / binHz));
        if (centre > lastBin)
            break;

        const double level = a[findPeakBin (a, centre, peakRadius, 1)];
        // The level is stored even below the floor, but only levels at or above it count toward
        // THD and harmonicsFound.
        result.harmonicsDb[h - 2] = levelDb (level);
        if (level >= floorLin)
        {
            sumSquares += level * level;
            ++result.harmonicsFound;
        }
    }

    // For example, a fundamental of 2.0 with one harmonic at 0.02 gives 1 % and −40 dB; with
    // nothing above the floor the result is 0 and noLevelDb.
    const double thd = std::sqrt (sumSquares) / fundamental;
    result.thdPercent = 100.0 * thd;
    result.thdDb = thd > 0.0 ? 20.0 * std::log10 (thd) : noLevelDb;
    lastResult = result;

    Outcome outcome;
    outcome.ok = true;
    outcome.result = result;
    return outcome;
}

} // namespace tamberlune

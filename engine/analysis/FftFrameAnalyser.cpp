/*
 * Turns one frame into a dBFS spectrum: prepare sizes the FFT, the Hann window, its mean gain and
 * the output at the −120 dB floor; analyseFrame windows the frame, transforms it and rescales each
 * bin.
 */
#include "engine/analysis/FftFrameAnalyser.h"

#include "engine/analysis/HannWindow.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tamberlune
{

bool FftFrameAnalyser::prepare (double newSampleRate, std::size_t requestedFftSize)
{
    // Cleared first so that any failure below leaves it unprepared.
    prepared = false;

    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0 || ! fft.prepare (requestedFftSize))
    {
        clear();
        return false;
    }

    try
    {
        const std::size_t n = fft.getSize();
        window.resize (n);
        HannWindow::fill (window.data(), n);
        windowGain = HannWindow::gain (window.data(), n);
        windowed.assign (n, 0.0f);
        magnitudesDb.assign (n / 2 + 1, floorDb);
        sampleRate = newSampleRate;
        fftSize = n;
        numFftBins = n / 2 + 1;
        prepared = true;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        clear();
        return false;
    }
}

void FftFrameAnalyser::analyseFrame (const float* frame) noexcept
{
    if (! prepared || frame == nullptr)
        return;

    for (std::size_t i = 0; i < fftSize; ++i)
    {
        const float sample = frame[i];
        // A NaN or infinity would spread over every bin through the transform, so it counts as 0.
        windowed[i] = std::isfinite (sample) ? sample * window[i] : 0.0f;
    }

    fft.performForward (windowed.data());
    const float* const magnitudes = fft.getMagnitudes();
    const float scale = 1.0f / (static_cast<float> (fftSize) * windowGain);

    for (std::size_t k = 0; k < numFftBins; ++k)
    {
        // DC and Nyquist have no mirror bin; all other bins are doubled. A full-scale sine gives
        // N/4 with the window, and ×2 ÷ (N·0.5) = 1, i.e. 0 dB.
        const bool oneSided = k > 0 && k + 1 < numFftBins;
        const float amplitude = magnitudes[k] * (oneSided ? 2.0f : 1.0f) * scale;
        // At or below 1e-6 (−120 dB) the floor is used, which also avoids log10 of 0.
        magnitudesDb[k] = amplitude <= 1.0e-6f ? floorDb : std::clamp (20.0f * std::log10 (amplitude), floorDb, 0.0f);
    }
}

void FftFrameAnalyser::reset() noexcept
{
    std::fill (magnitudesDb.begin(), magnitudesDb.end(), floorDb);
    fft.resetOutput();
}

void FftFrameAnalyser::clear()
{
    prepared = false;
    sampleRate = 0.0;
    fftSize = 0;
    numFftBins = 0;
    windowGain = 0.5f;
    fft.clear();
    std::vector<float>().swap (window);
    std::vector<float>().swap (windowed);
    std::vector<float>().swap (magnitudesDb);
}

} // namespace tamberlune

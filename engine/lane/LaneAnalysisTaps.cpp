/*
 * Hands a lane's signals to whichever analysers are attached. A linked stereo pair is first
 * averaged into mono scratch buffers, which prepare sizes to the largest block. feedPassThrough
 * serves only the spectrum. feedFullPath serves the spectrum, the X-Y loop and the THD analyser. A
 * block longer than the scratch buffers, or one with no samples, is dropped, so prepare must come
 * first.
 */
#include "engine/lane/LaneAnalysisTaps.h"

#include "engine/analysis/SpectrumAnalyser.h"
#include "engine/analysis/THDAnalyser.h"
#include "engine/analysis/XYLoopCapture.h"

namespace tamberlune
{
void LaneAnalysisTaps::prepare (int maxBlockSize)
{
    // A negative size gives empty buffers, and every later feed is then dropped by its size check.
    const auto size = static_cast<size_t> (maxBlockSize > 0 ? maxBlockSize : 0);
    monoIn.assign (size, 0.0f);
    monoOut.assign (size, 0.0f);
    monoWet.assign (size, 0.0f);
}

void LaneAnalysisTaps::setSinks (SpectrumAnalyser* spectrum, XYLoopCapture* xyLoop, THDAnalyser* thd) noexcept
{
    spectrumSink = spectrum;
    xySink = xyLoop;
    thdSink = thd;
}

void LaneAnalysisTaps::average (const float* a, const float* b, float* out, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) * 0.5f;
}

void LaneAnalysisTaps::feedPassThrough (bool stereoPair, const float* in1, const float* in2, int n) noexcept
{
    // The size check applies even without a stereo pair, so an oversized block is dropped either
    // way.
    if (spectrumSink == nullptr || n <= 0 || static_cast<size_t> (n) > monoIn.size())
        return;

    const float* input = in1;
    if (stereoPair)
    {
        // A stereo pair needs a non-null in2.
        average (in1, in2, monoIn.data(), n);
        input = monoIn.data();
    }
    // Both spectrum channels get the same input, so the input and output traces coincide while
    // bypassed.
    spectrumSink->pushSamples (0, input, static_cast<size_t> (n));
    spectrumSink->pushSamples (1, input, static_cast<size_t> (n));
}

void LaneAnalysisTaps::feedFullPath (bool stereoPair, const float* in1, const float* in2, const float* wet1,
                                     const float* wet2, const float* out1, const float* out2, int n) noexcept
{
    if (! hasSinks() || n <= 0 || static_cast<size_t> (n) > monoIn.size())
        return;

    const float* input = in1;
    const float* wet = wet1;
    const float* output = out1;
    // All three signals are averaged even when only some sinks are attached.
    if (stereoPair)
    {
        average (in1, in2, monoIn.data(), n);
        average (out1, out2, monoOut.data(), n);
        average (wet1, wet2, monoWet.data(), n);
        input = monoIn.data();
        output = monoOut.data();
        wet = monoWet.data();
    }

    if (spectrumSink != nullptr)
    {
        // Channel 0 is the input and channel 1 the output; the X-Y loop pairs the input with wet,
        // and THD reads wet alone.
        spectrumSink->pushSamples (0, input, static_cast<size_t> (n));
        spectrumSink->pushSamples (1, output, static_cast<size_t> (n));
    }
    if (xySink != nullptr)
        xySink->pushPairs (input, wet, n);
    if (thdSink != nullptr)
        thdSink->pushSamples (wet, n);
}
} // namespace tamberlune

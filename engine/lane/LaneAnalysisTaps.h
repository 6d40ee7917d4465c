#pragma once

#include <vector>

namespace tamberlune
{
class SpectrumAnalyser;
class XYLoopCapture;
class THDAnalyser;

/** Where a lane hands its signals to the analysers: the spectrum (input and
    output), the X-Y loop (input against the shaped signal) and the THD
    analyser (the shaped signal). A linked stereo pair feeds mono sums
    (left + right) / 2. A null sink is detached. The input handed over is the
    lane's dry signal: delayed by the lane's latency and through the band
    split's all-passes, like every band the wet signal is made of. So the loop
    pairs input and shaped samples of the same instant and phase, and a linear
    lane draws a straight line.

    Audio thread only, except prepare, which runs while no block is processed.
    setSinks runs on either side: the processor attaches the analysers while no
    block is processed, and the router moves them from one set of lanes to the
    other on the audio thread (it only stores pointers). */
class LaneAnalysisTaps
{
public:
    void prepare (int maxBlockSize);
    void setSinks (SpectrumAnalyser* spectrum, XYLoopCapture* xyLoop, THDAnalyser* thd) noexcept;
    bool hasSinks() const noexcept { return spectrumSink != nullptr || xySink != nullptr || thdSink != nullptr; }

    /** A bypassed lane: its input goes to both spectrum channels. */
    void feedPassThrough (bool stereoPair, const float* in1, const float* in2, int n) noexcept;

    /** The full path: aligned input, shaped (wet) signal and output. */
    void feedFullPath (bool stereoPair, const float* in1, const float* in2, const float* wet1, const float* wet2,
                       const float* out1, const float* out2, int n) noexcept;

private:
    static void average (const float* a, const float* b, float* out, int n) noexcept;

    SpectrumAnalyser* spectrumSink = nullptr;
    XYLoopCapture* xySink = nullptr;
    THDAnalyser* thdSink = nullptr;
    std::vector<float> monoIn, monoOut, monoWet;
};
} // namespace tamberlune

#pragma once

#include "AlignmentDelay.h"
#include "DcBlocker.h"
#include "LaneAnalysisTaps.h"
#include "LaneParameters.h"
#include "OutputGuard.h"
#include "ThreeBandSplitter.h"

#include <array>
#include <memory>
#include <vector>

namespace tamberlune
{
class JilesAthertonShaper;
class Oversampler;
class OutputStage;

/** One processing lane: input gain, a three-band split, per band oversampling
    around a magnetic shaper, band blend, DC blocker, dry/wet mix with output
    trim, output guard and a 64-sample bypass crossfade, for one or two channels.

    Every path (full, light and pass-through) arrives at the latency the lane
    reports: the dry signal, the unshaped band shares and the raw input are
    delayed to line up with the oversampled path. The dry signal also runs
    through the band split's all-passes, so any blend of dry, shaped and
    unshaped bands is free of comb filtering.

    Audio thread only, except the constructor, prepare and reset, which the host
    calls while no block is processed. */
class LaneEngine
{
public:
    static constexpr int maxSupportedBlockSize = 65536;
    static constexpr int crossfadeLength = 64;
    static constexpr int numBands = 3;
    static constexpr int maxOversampling = 8;

    LaneEngine();
    ~LaneEngine();

    LaneEngine (const LaneEngine&) = delete;
    LaneEngine& operator= (const LaneEngine&) = delete;

    /** Ignored for a rate that is not finite and positive or a block size
        outside 1 … 65536; otherwise sizes everything and resets. */
    void prepare (float sampleRate, int maxBlockSize);

    /** Back to a fresh start, keeping sizes and parameters. */
    void reset();

    /** Takes the record with non-finite values replaced and everything clamped. */
    void setParameters (const LaneParameters& newParameters);

    /** One block of n ≤ maxBlockSize samples; in and out may be the same buffers. */
    void process (const float* in1, const float* in2, float* out1, float* out2, int n);

    /** Latency of the quality applied last: Live 0, Design 30, Mix 45, Master 53. */
    int getLatencySamples() const noexcept { return latencyForQuality (parameters.quality); }

    /** 0.3 s of decay, rounded up to whole samples; 0 before prepare. */
    int getTailSamples() const noexcept;

    void setAnalysisSinks (SpectrumAnalyser* spectrum, XYLoopCapture* xyLoop, THDAnalyser* thd) noexcept;

    const LaneParameters& getParameters() const noexcept { return parameters; }
    bool isPrepared() const noexcept { return prepared; }

    /** Replaces non-finite amounts by their defaults and clamps the rest. */
    static void clampBandGroup (BandAmounts& amounts) noexcept;

    static int latencyForQuality (int quality) noexcept;
    static int oversamplingForQuality (int quality) noexcept;

    /** Set by the caller before each block: the two channels are a linked pair. */
    bool stereoPairMode = false;
    /** Set by the caller before each block: only the first channel carries signal. */
    bool singleChannelMode = false;
    /** The previous block did not take the full path (or the lane was just reset). */
    bool freshStart = true;

private:
    using ChannelBuffers = std::array<std::vector<float>, 2>;

    void takeInput (const float* in1, const float* in2, int n) noexcept;
    void passThrough (float* out1, float* out2, int n) noexcept;
    void processLightPath (float* out1, float* out2, int n) noexcept;
    void processFullPath (float* out1, float* out2, int n) noexcept;
    void restartBandPaths() noexcept;
    void setOversampling (int factor) noexcept;
    void shapeBand (int band, int n) noexcept;
    void applyCrossfade (float* out1, float* out2, int n) noexcept;
    BandAmounts bandAmounts (int band) const noexcept;
    float bandMix (int band) const noexcept;
    int numActiveChannels() const noexcept { return singleChannelMode ? 1 : 2; }

    std::array<std::unique_ptr<JilesAthertonShaper>, numBands> shapers; // low, mid, high
    std::array<std::unique_ptr<Oversampler>, numBands> oversamplers;
    std::unique_ptr<OutputStage> outputStage;
    OutputGuard guard;
    DcBlocker dcBlocker;
    ThreeBandSplitter splitter;

    std::array<AlignmentDelay, 2> rawDelay, dryDelay;
    std::array<std::array<AlignmentDelay, 2>, numBands> bandDelay;
    std::array<std::array<AlignmentDelay, 2>, numBands> oversampledAlign; // half a base sample at 8x

    ChannelBuffers raw;    // sanitised input, delayed by the latency
    ChannelBuffers gained; // input after input gain
    ChannelBuffers dry;    // gained input through the all-passes, delayed
    ChannelBuffers wet;    // blended bands
    ChannelBuffers shaped; // one shaped band back at the base rate
    ChannelBuffers aligned; // gained input delayed by the latency (for the analysers)
    std::array<ChannelBuffers, numBands> bands;
    std::vector<float> rest;
    ChannelBuffers up, shapedUp; // one band at the oversampled rate

    LaneAnalysisTaps taps;
    LaneParameters parameters;
    float sampleRate = 0.0f;
    int maxBlockSize = 0;
    int appliedFactor = 1;
    float blockInputGain = 1.0f;
    bool prepared = false;
    bool lastBypassActive = true;
    int crossfadeCount = 0;
    bool crossfadeToBypass = false;
};
} // namespace tamberlune

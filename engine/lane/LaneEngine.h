#pragma once

#include "engine/dsp/AlignmentDelay.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/lane/LaneAnalysisTaps.h"
#include "engine/lane/LaneParameters.h"
#include "engine/dsp/OutputGuard.h"
#include "engine/dsp/ParameterGlide.h"
#include "engine/lane/StateSnapshot.h"
#include "engine/lane/ThreeBandSplitter.h"

#include <array>
#include <memory>
#include <vector>

namespace tamberlune
{
class JilesAthertonShaper;
class Oversampler;
class OutputStage;
class ShaperBank;

/** One processing lane: input gain, a three-band split, per band oversampling
    around a magnetic shaper, band blend, DC blocker, dry/wet mix with output
    trim, output guard and a bypass that fades in phase, for one or two channels.

    Silence costs next to nothing: a block of digital silence on any path (full,
    light or pass-through) that puts out only zeros, starts and ends with every
    delay holding one value throughout and leaves every filter, delay and model
    state as it found it brings the lane to rest. While it rests (the input stays +0 and
    the parameters, channel modes and block size stay the same) each block puts
    out zeros and feeds zeros to the analysers the path feeds, without running
    the path, which is what the path would have done, bit for bit.

    Every path (full, light and pass-through) arrives at the latency the lane
    reports: the dry signal, the unshaped band shares and the raw input are
    delayed to line up with the oversampled path. The dry signal also runs
    through the band split's all-passes, so any blend of dry, shaped and
    unshaped bands is free of comb filtering.

    The band split, the dry path and the delays keep running on every path, so
    leaving pass-through or the light path never restarts them from silence:
    the oversamplers and shapers are first run over the recent band history.
    Every switch between the full and the light path is a crossfade of
    crossfadeSeconds; the full path plays on until a fade out of it has ended.

    Every continuous setting glides, so no change steps the waveform: the input gain
    (30 ms) and the band mixes (15 ms) here, the shaper amounts, dry/wet mix and trim
    in their own blocks; "dcBlock" fades the DC blocker in and out. A band whose mix
    leaves 0 first runs its oversampler and shaper over the band's recent history, so
    it starts filled rather than replaying what it held when it stopped.

    Bypass fades between signals in phase: over crossfadeSeconds from the
    processed signal into the delayed raw input through the split's all-passes
    (BypassAllPass), which bypass then plays: flat in magnitude. The all-passes
    run inside the split at its tunings of every sample, so they glide with a
    moved split exactly and leaving bypass at any moment, also during a glide or
    while the split is automated, fades between signals in phase. Bypass plays
    the delayed input bit for bit from the
    first quiet moment on (the input and the all-passes' states below -300 dB)
    until sound returns. Leaving bypass fades back the same way. A lane bypass
    that sends the full path to the light one while it fades into bypass is one
    fade: the full path plays on under it.

    Audio thread only, except the constructor and prepare, which the host calls
    while no block is processed. reset runs on either side: the host's reset
    while no block is processed, and on the audio thread when the router resets
    a set of lanes it stopped playing (resetUnheard); it allocates nothing. */
class LaneEngine
{
public:
    static constexpr int maxSupportedBlockSize = 65536;
    /** Every fade of a lane (into and out of bypass, between the full and the light path) lasts
        this long: 64 samples at 48 kHz, at any rate. */
    static constexpr double crossfadeSeconds = 64.0 / 48000.0;
    static constexpr int numBands = 3;
    static constexpr int maxOversampling = 8;
    /** Time constants of the input gain's and the band mixes' glides (those of the output stage's
        mix and trim), and of the DC blocker's fade in and out. */
    static constexpr float inputGainSeconds = 0.03f;
    static constexpr float bandMixSeconds = 0.015f;
    static constexpr float dcBlockFadeSeconds = 0.015f;

    LaneEngine();
    ~LaneEngine();

    LaneEngine (const LaneEngine&) = delete;
    LaneEngine& operator= (const LaneEngine&) = delete;

    /** Ignored for a rate that is not finite and positive or a block size
        outside 1 … 65536; otherwise sizes everything and resets. */
    void prepare (float sampleRate, int maxBlockSize);

    /** Back to a fresh start, keeping sizes and parameters. */
    void reset();

    /** reset, for a lane that plays unheard from silence until it has settled (the lanes a
        routing handover fills before it fades to them): its first full-path block skips running
        the shapers over the band history, which holds only silence, so that the start costs no
        more than a steady block. */
    void resetUnheard();

    /** Takes the record with non-finite values replaced and everything clamped. */
    void setParameters (const LaneParameters& newParameters);

    /** One block of n ≤ maxBlockSize samples; in and out may be the same buffers. */
    void process (const float* in1, const float* in2, float* out1, float* out2, int n);

    /** Takes over the band split of `other`'s `fromChannel` as this lane's `channel`: its states
        and where it stands, from which it glides on to this lane's crossover frequencies as a
        crossover move does. For a lane that starts to play the channels two lanes played. */
    void continueSplitFrom (int channel, const LaneEngine& other, int fromChannel) noexcept;

    /** Takes over the running state of another lane prepared alike (split, delays, smoothers,
        magnetisation, fades, parameters), so that from the next block on it continues that lane's
        sound, but at `quality`: the band oversamplers start again at the new factor with their
        inputs filled from the recent band history, so the lane is filled once the new latency has
        passed. Analysis sinks stay as they were. Allocates nothing. */
    void continueFrom (const LaneEngine& other, int quality) noexcept;

    /** Brings what the next block of n samples at `quality` on numChannels channels reads and writes
        into the cache (a hint, see prefetchBytes), so that a lane that lay idle while other work ran
        starts without a cache miss at a time; ownShaperBank for a block through process rather than
        through a shared bank. Changes nothing. */
    void prefetch (int n, int quality, int numChannels, bool ownShaperBank) const noexcept;

    /** process in two halves, so that several lanes can share one shaper chain: beginBlock does
        everything before the shapers and adds the lane's shaped channels to the bank; when it
        returns true, the caller runs the bank for n samples and then calls finishBlock. When it
        returns false, the block is already done. The buffers must stay valid in between. */
    bool beginBlock (const float* in1, const float* in2, float* out1, float* out2, int n, ShaperBank& bank) noexcept;
    void finishBlock() noexcept;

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

    /** Set by the caller: whether silence may bring the lane to rest (always running the full
        path gives the same output, only dearer). */
    bool restWhenSilent = true;
    /** The lane is at rest: silent blocks skip the path. */
    bool isResting() const noexcept { return resting; }

private:
    using ChannelBuffers = std::array<std::vector<float>, 2>;
    enum class Path
    {
        none, // nothing since prepare or reset
        passThrough,
        light,
        full
    };

    void takeInput (const float* in1, const float* in2, int n) noexcept;
    void processLightPath (float* out1, float* out2, int n) noexcept;
    void beginFullPath (int n, ShaperBank& bank) noexcept;
    void finishFullPath (float* out1, float* out2, int n) noexcept;
    void keepBandHistory (int n) noexcept;
    void keepDcBlockerFilled (int n) noexcept;
    void primeBandPaths() noexcept;
    void primeBand (int band) noexcept;
    void settleDcBlockerOnSilence() noexcept;
    void takeLightPartner (int n) noexcept;
    void feedTaps (const float* out1, const float* out2, int n) noexcept;
    void setOversampling (int factor) noexcept;
    void upsampleBand (int band, int n) noexcept;
    void mixBand (int band, int n) noexcept;
    void startCrossfade (bool towardsLight) noexcept;
    void applyCrossfade (float* out1, float* out2, int n) noexcept;
    int bypassDirection (bool bypassActive) noexcept;
    void applyBypassFade (float* out1, float* out2, int n, int start, int direction) noexcept;
    void playPhaseMatched (float* out1, float* out2, int n) noexcept;
    BandAmounts bandAmounts (int band) const noexcept;
    float bandMix (int band) const noexcept;
    /** The band runs through its oversampler and shaper this block: its mix is, or is gliding, above 0. */
    bool bandShapes (int band) const noexcept;
    void glideBandMixes() noexcept;
    bool dcBlocks() const noexcept;
    void blockDc (int n) noexcept;
    int numActiveChannels() const noexcept { return singleChannelMode ? 1 : 2; }

    bool inputIsSilent (const float* in1, const float* in2, int n) const noexcept;
    bool delaysHoldOneValue() const noexcept;
    template <typename Visitor>
    void visitRestState (Visitor&& visit) const;
    void endBlock (Path path, const float* out1, const float* out2, int n, bool restCandidate) noexcept;
    bool cameToRest (Path path, const float* out1, const float* out2, int n) noexcept;
    bool restSettingsUnchanged (int n) const noexcept;
    void restBlock (float* out1, float* out2, int n) noexcept;

    std::array<std::unique_ptr<JilesAthertonShaper>, numBands> shapers; // low, mid, high
    std::array<std::unique_ptr<Oversampler>, numBands> oversamplers;
    std::unique_ptr<ShaperBank> shaperBank; // every shaped band and channel in one vector chain
    std::unique_ptr<OutputStage> outputStage;
    OutputGuard guard;
    DcBlocker dcBlocker;
    DcBlocker tapDcBlocker;     // gives the analysers' dry input the wet signal's DC blocking
    ThreeBandSplitter splitter; // runs the raw input through its all-passes for bypass too

    std::array<AlignmentDelay, 2> rawDelay, dryDelay;
    std::array<std::array<AlignmentDelay, 2>, numBands> bandDelay;
    std::array<std::array<AlignmentDelay, 2>, numBands> oversampledAlign; // half a base sample at 8x

    ChannelBuffers raw;          // sanitised input
    ChannelBuffers gained;       // input after input gain
    ChannelBuffers dry;          // gained input through the all-passes, delayed
    ChannelBuffers wet;          // blended bands
    ChannelBuffers shaped;       // one shaped band back at the base rate
    ChannelBuffers lightPartner; // what the light path would play, while fading out of it
    ChannelBuffers phaseMatched; // the raw input in the split's phase, delayed by the latency
    ChannelBuffers tapInput;     // the dry signal as the analysers see it
    std::array<ChannelBuffers, numBands> bands;
    std::array<ChannelBuffers, numBands> up; // each band at the oversampled rate, shaped in place
    std::vector<float> mixCourse;            // a band mix's glide over the block, the same for each channel

    LaneAnalysisTaps taps;
    LaneParameters parameters;
    float sampleRate = 0.0f;
    int maxBlockSize = 0;
    int appliedFactor = 1;
    ParameterGlide inputGain; // linear
    std::array<ParameterGlide, numBands> bandMixes;
    std::array<bool, numBands> bandShaped {}; // the band was shaped in the last full-path block
    ParameterGlide dcBlockWeight;             // 1 while "dcBlock" is on, fading to 0 when it goes off
    bool prepared = false;
    bool dcBlockerFresh = true;                               // the DC blocker has not run since it was cleared
    std::array<std::array<float, 2>, numBands> primedRest {}; // each band's last primed sample
    int crossfadeCount = 0;
    bool crossfadeTowardsLight = false; // the crossfade between the full and the light path ends at the light one
    int fadeLength = 64;                // crossfadeSeconds in samples
    int bypassPosition = 0;             // 0 the processed signal … bypassEnd the raw input in the split's phase
    int bypassEnd = 0;
    bool unheardStart = false; // reset for an unheard start: the band history is silence, nothing to prime
    Path lastPath = Path::none;

    StateSnapshot restSnapshot; // the states before a silent block
    LaneParameters restParameters;
    bool restPairMode = false, restSingleChannel = false;
    int restBlockSize = 0;
    Path restPath = Path::none; // the path the resting lane would take

    struct PendingBlock
    {
        float* out1 = nullptr;
        float* out2 = nullptr;
        int n = 0;
        bool bypassActive = false;
        bool restCandidate = false;
        int bypassStart = 0;
        int bypassDirection = 0;
    };
    PendingBlock pending; // between beginBlock and finishBlock
    bool resting = false;
};
} // namespace tamberlune

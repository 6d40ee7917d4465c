// Threads: owned by one band of a lane. prepare allocates and runs only while no block is
// processed; every other member may run on the audio thread, where nothing allocates or locks.
// A block longer than the prepared size is refused: its output is not written.
#pragma once

#include "engine/dsp/HalfbandStage.h"

#include <vector>

namespace tamberlune
{
/** Raises one or two channels to 2, 4 or 8 times the base rate through up to three cascaded
    half-band stages and brings them back down. Up and down together pass the band below 0.4 of the
    base rate at unity gain and delay it by 30, 45 or 52.5 base-rate samples. Input and output
    buffers of one call must not overlap (except at factor 1). */
class Oversampler
{
public:
    /** Sizes the scratch buffers (allocates), sets factor 1 and clears the stages. */
    void prepare (int newMaxBlockSize);
    /** 1, 2, 4 or 8; anything else counts as 1. A change clears the stages. */
    void setFactor (int newFactor) noexcept;
    void reset() noexcept;
    /** Brings the stages and the scratch space of n base-rate samples at `forFactor` into the cache
        (a hint, see prefetchBytes). */
    void prefetch (int n, int forFactor) const noexcept;

    /** n base-rate samples in, n * factor out per channel. */
    void upsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept;
    void upsampleMono (const float* in, int n, float* out) noexcept;
    /** n * factor samples in, n base-rate samples out per channel. */
    void downsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept;
    void downsampleMono (const float* in, int n, float* out) noexcept;

    int getFactor() const noexcept { return factor; }
    static constexpr int numStages = 3;
    /** A half-band stage and its histories (index 0 … numStages - 1). */
    const HalfbandStage& getStage (int index) const noexcept { return stages[index]; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }

private:
    bool canProcess (int n) const noexcept;
    int activeStages() const noexcept;
    template <bool up, int numChannels>
    void runStages (const float* const* in, int n, float* const* out) noexcept;

    HalfbandStage stages[numStages];
    int factor = 1;
    int maxBlockSize = 512;
    std::vector<float> scratchALeft, scratchARight, scratchBLeft, scratchBRight;
};
} // namespace tamberlune

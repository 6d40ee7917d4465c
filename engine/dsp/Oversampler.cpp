/*
 * Chains up to three half-band stages to change the rate by 2, 4 or 8: runStages walks the active
 * stages, each one doubling (upwards) or halving (downwards) the sample count, and hands the data
 * between stages through two pairs of scratch buffers that prepare sizes. setFactor and reset
 * clear the stage histories. A block the oversampler cannot take returns without writing its
 * output.
 */
#include "engine/dsp/Oversampler.h"

#include "engine/dsp/Prefetch.h"

#include <algorithm>
#include <cstring>

namespace tamberlune
{
namespace
{
void copySamples (const float* in, float* out, int n) noexcept
{
    // memmove rather than memcpy, so an overlapping factor-1 copy stays defined; when in equals
    // out there is nothing to do.
    if (in != out)
        std::memmove (out, in, static_cast<std::size_t> (n) * sizeof (float));
}
} // namespace

void Oversampler::prepare (int newMaxBlockSize)
{
    // A non-positive size leaves the factor, the buffers and the stage histories as they were.
    if (newMaxBlockSize <= 0)
        return;
    maxBlockSize = newMaxBlockSize;
    factor = 1;
    const auto size = static_cast<std::size_t> (newMaxBlockSize);
    // Scratch A carries the 2n samples between stages 0 and 1, scratch B the 4n samples between
    // stages 1 and 2, which only factor 8 uses.
    scratchALeft.resize (2 * size, 0.0f);
    scratchARight.resize (2 * size, 0.0f);
    scratchBLeft.resize (4 * size, 0.0f);
    scratchBRight.resize (4 * size, 0.0f);
    reset();
}

void Oversampler::setFactor (int newFactor) noexcept
{
    // Any other request, such as 3 or 16, becomes 1, which runs no stage at all.
    if (newFactor != 2 && newFactor != 4 && newFactor != 8)
        newFactor = 1;
    if (newFactor == factor)
        return;
    factor = newFactor;
    // Histories are cleared only on an actual change, so the first block after it starts from
    // silence in every stage.
    reset();
}

void Oversampler::reset() noexcept
{
    for (auto& stage : stages)
        stage.reset();
}

void Oversampler::prefetch (int n, int forFactor) const noexcept
{
    prefetchObject (*this);
    // Between the stages: 2n samples per channel from factor 4 on, and 4n more at factor 8.
    const int m = std::min (n, maxBlockSize);
    if (forFactor >= 4)
    {
        prefetchValues (scratchALeft.data(), 2 * m);
        prefetchValues (scratchARight.data(), 2 * m);
    }
    if (forFactor == 8)
    {
        prefetchValues (scratchBLeft.data(), 4 * m);
        prefetchValues (scratchBRight.data(), 4 * m);
    }
}

bool Oversampler::canProcess (int n) const noexcept
{
    if (n <= 0 || n > maxBlockSize)
        return false;
    // Factors above 2 need the scratch buffers that prepare sizes.
    return factor <= 2 || scratchBLeft.size() >= 4 * static_cast<std::size_t> (n);
}

int Oversampler::activeStages() const noexcept
{
    // The number of stages is log2 of the factor: 8 gives 3, 4 gives 2, 2 gives 1 and 1 gives 0.
    return factor == 8 ? 3 : (factor == 4 ? 2 : (factor == 2 ? 1 : 0));
}

template <bool up, int numChannels>
void Oversampler::runStages (const float* const* in, int n, float* const* out) noexcept
{
    if (! canProcess (n))
        return;
    const int stageCount = activeStages();
    if (stageCount == 0)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            copySamples (in[ch], out[ch], n);
        return;
    }
    float* const scratchA[] = { scratchALeft.data(), scratchARight.data() };
    float* const scratchB[] = { scratchBLeft.data(), scratchBRight.data() };
    // Stage s works between n << s and n << (s + 1) samples: upwards from stage 0, the last stage
    // writing the output; downwards from the last stage, stage 0 writing the output.
    const float* const* source = in;
    for (int step = 0; step < stageCount; ++step)
    {
        // Downwards the order reverses: at factor 8, steps 0, 1 and 2 run stages 2, 1 and 0.
        const int s = up ? step : stageCount - 1 - step;
        const bool last = step == stageCount - 1;
        // Each intermediate result lands in the scratch pair of its size: upwards, stage 0 writes
        // 2n samples into A and stage 1 writes 4n into B; downwards, stage 2 writes 4n into B and
        // stage 1 writes 2n into A.
        float* const* target = last ? out : ((up ? s == 0 : s == 1) ? scratchA : scratchB);
        // if constexpr picks the stereo or mono, up or down call at compile time, so each
        // instantiation contains only one of the four calls.
        if constexpr (up && numChannels == 2)
            stages[s].upsample (source[0], source[1], n << s, target[0], target[1]);
        else if constexpr (up)
            stages[s].upsample (source[0], n << s, target[0]);
        else if constexpr (numChannels == 2)
            stages[s].downsample (source[0], source[1], n << s, target[0], target[1]);
        else
            stages[s].downsample (source[0], n << s, target[0]);
        // Each stage reads what the previous one wrote, and the first reads the caller's input.
        source = target;
    }
}

void Oversampler::upsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    const float* const in[] = { inL, inR };
    float* const out[] = { outL, outR };
    runStages<true, 2> (in, n, out);
}

void Oversampler::upsampleMono (const float* in, int n, float* out) noexcept
{
    // The address of the pointer parameter serves as a one-element channel array.
    runStages<true, 1> (&in, n, &out);
}

void Oversampler::downsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    const float* const in[] = { inL, inR };
    float* const out[] = { outL, outR };
    runStages<false, 2> (in, n, out);
}

void Oversampler::downsampleMono (const float* in, int n, float* out) noexcept
{
    runStages<false, 1> (&in, n, &out);
}
} // namespace tamberlune

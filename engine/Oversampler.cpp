/*
 * Upsamples and downsamples mono or stereo blocks by a factor of 1, 2, 4 or 8 by chaining up to
 * three stages, each of which doubles or halves the rate. Scratch buffers carry the intermediate
 * rates: A holds 2x data and B holds 4x data. The caller's upsampled buffer holds the full factor
 * times n samples. prepare must run before any processing, and setFactor afterwards, because
 * prepare returns the factor to 1.
 */
#include "Oversampler.h"

#include <cstring>

namespace tamberlune
{
namespace
{
// memmove tolerates overlapping ranges, and identical pointers skip the copy entirely, so in-place
// processing at factor 1 costs nothing.
void copySamples (const float* in, float* out, int n) noexcept
{
    if (in != out)
        std::memmove (out, in, static_cast<std::size_t> (n) * sizeof (float));
}
} // namespace

void Oversampler::prepare (int newMaxBlockSize)
{
    // A non-positive size keeps the previous buffers, factor and stage state unchanged.
    if (newMaxBlockSize <= 0)
        return;
    maxBlockSize = newMaxBlockSize;
    factor = 1;
    const auto size = static_cast<std::size_t> (newMaxBlockSize);
    // With a maximum block of 512, A gets 1024 floats (stage 0 output) and B gets 2048 floats
    // (stage 1 output).
    scratchALeft.resize (2 * size, 0.0f);
    scratchARight.resize (2 * size, 0.0f);
    scratchBLeft.resize (4 * size, 0.0f);
    scratchBRight.resize (4 * size, 0.0f);
    reset();
}

void Oversampler::setFactor (int newFactor) noexcept
{
    // Unsupported values such as 3 or 16 fall back to 1, which is a plain copy.
    if (newFactor != 2 && newFactor != 4 && newFactor != 8)
        newFactor = 1;
    // Setting the same factor again keeps the stage history instead of clearing it.
    if (newFactor == factor)
        return;
    factor = newFactor;
    reset();
}

void Oversampler::reset() noexcept
{
    for (auto& stage : stages)
        stage.reset();
}

bool Oversampler::canProcess (int n) const noexcept
{
    // Blocks longer than the size given to prepare would overrun the scratch buffers, so they are
    // refused.
    if (n <= 0 || n > maxBlockSize)
        return false;
    // Factors above 2 need the scratch buffers that prepare sizes.
    return factor <= 2 || scratchBLeft.size() >= 4 * static_cast<std::size_t> (n);
}

void Oversampler::upsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    // A refused block leaves the outputs untouched.
    if (! canProcess (n))
        return;
    float* aL = scratchALeft.data();
    float* aR = scratchARight.data();
    float* bL = scratchBLeft.data();
    float* bR = scratchBRight.data();
    switch (factor)
    {
        case 2:
            stages[0].upsample (inL, inR, n, outL, outR);
            break;
        // n base-rate samples become 2n in A, then 4n in the outputs.
        case 4:
            stages[0].upsample (inL, inR, n, aL, aR);
            stages[1].upsample (aL, aR, 2 * n, outL, outR);
            break;
        case 8:
            stages[0].upsample (inL, inR, n, aL, aR);
            stages[1].upsample (aL, aR, 2 * n, bL, bR);
            stages[2].upsample (bL, bR, 4 * n, outL, outR);
            break;
        // Factor 1 passes the input straight through.
        default:
            copySamples (inL, outL, n);
            copySamples (inR, outR, n);
            break;
    }
}

void Oversampler::upsampleMono (const float* in, int n, float* out) noexcept
{
    if (! canProcess (n))
        return;
    // Mono needs only the left scratch buffers.
    float* a = scratchALeft.data();
    float* b = scratchBLeft.data();
    switch (factor)
    {
        case 2:
            stages[0].upsample (in, n, out);
            break;
        case 4:
            stages[0].upsample (in, n, a);
            stages[1].upsample (a, 2 * n, out);
            break;
        case 8:
            stages[0].upsample (in, n, a);
            stages[1].upsample (a, 2 * n, b);
            stages[2].upsample (b, 4 * n, out);
            break;
        default:
            copySamples (in, out, n);
            break;
    }
}

void Oversampler::downsampleStereo (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept
{
    if (! canProcess (n))
        return;
    float* aL = scratchALeft.data();
    float* aR = scratchARight.data();
    float* bL = scratchBLeft.data();
    float* bR = scratchBRight.data();
    switch (factor)
    {
        case 2:
            stages[0].downsample (inL, inR, n, outL, outR);
            break;
        // Downsampling runs the stages in reverse order, and each count is the length it produces.
        // With n = 256, stage 1 reads 1024 samples and writes 512 into A, then stage 0 writes 256.
        case 4:
            stages[1].downsample (inL, inR, 2 * n, aL, aR);
            stages[0].downsample (aL, aR, n, outL, outR);
            break;
        case 8:
            stages[2].downsample (inL, inR, 4 * n, bL, bR);
            stages[1].downsample (bL, bR, 2 * n, aL, aR);
            stages[0].downsample (aL, aR, n, outL, outR);
            break;
        default:
            copySamples (inL, outL, n);
            copySamples (inR, outR, n);
            break;
    }
}

void Oversampler::downsampleMono (const float* in, int n, float* out) noexcept
{
    if (! canProcess (n))
        return;
    float* a = scratchALeft.data();
    float* b = scratchBLeft.data();
    switch (factor)
    {
        case 2:
            stages[0].downsample (in, n, out);
            break;
        case 4:
            stages[1].downsample (in, 2 * n, a);
            stages[0].downsample (a, n, out);
            break;
        case 8:
            stages[2].downsample (in, 4 * n, b);
            stages[1].downsample (b, 2 * n, a);
            stages[0].downsample (a, n, out);
            break;
        default:
            copySamples (in, out, n);
            break;
    }
}
} // namespace tamberlune

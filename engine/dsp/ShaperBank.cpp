#include "engine/dsp/ShaperBank.h"

#include "engine/dsp/JilesAthertonShaper.h"

#include <algorithm>

namespace tamberlune
{
ShaperBank::InstructionSet ShaperBank::widestAvailable() noexcept
{
    static const bool hasAvx2 = __builtin_cpu_supports ("avx2") != 0;
    return hasAvx2 ? InstructionSet::avx2 : InstructionSet::sse2;
}

ShaperBank::ShaperBank() noexcept : instructionSet (widestAvailable()) {}

void ShaperBank::setInstructionSet (InstructionSet requested) noexcept
{
    instructionSet = requested == InstructionSet::avx2 ? widestAvailable() : InstructionSet::sse2;
}

void ShaperBank::clear() noexcept
{
    numChannels = 0;
    numShapers = 0;
}

bool ShaperBank::addChannel (JilesAthertonShaper& shaper, int channel, const float* up, float* out) noexcept
{
    if (numChannels >= maxChannels)
        return false;
    channels[static_cast<std::size_t> (numChannels++)] = { &shaper, channel == 0 ? 0 : 1, up, out };
    const auto end = shapers.begin() + numShapers;
    if (std::find (shapers.begin(), end, &shaper) == end)
        shapers[static_cast<std::size_t> (numShapers++)] = &shaper;
    return true;
}

void ShaperBank::fillCoefficients (int row, int firstLane, int endLane) noexcept
{
    auto& table = job.coefficients[row];
    for (int lane = firstLane; lane < endLane; ++lane)
    {
        // Idle lanes repeat the first channel's coefficients, so they compute nothing unusual.
        const auto& values =
            channels[static_cast<std::size_t> (lane < numChannels ? lane : 0)].shaper->getLaneCoefficients();
        for (int i = 0; i < ShaperKernelJob::numCoefficients; ++i)
            table[i][lane] = values[static_cast<std::size_t> (i)];
        if (lane < numChannels)
            job.anyGrain = job.anyGrain || values[ShaperKernelJob::grainOn] != 0.0f;
    }
}

bool ShaperBank::allSettled() const noexcept
{
    for (int s = 0; s < numShapers; ++s)
        if (! shapers[static_cast<std::size_t> (s)]->areAmountsSettled())
            return false;
    return true;
}

void ShaperBank::process (int n) noexcept
{
    if (n <= 0 || numChannels == 0)
        return;

    const int quality = channels[0].shaper->getQuality();
    job.factor = JilesAthertonShaper::factorForQuality (quality);
    job.rungeKutta = JilesAthertonShaper::stepsInFourthOrder (quality);
    job.numLanes = numChannels;
    for (int lane = 0; lane < ShaperKernelJob::maxLanes; ++lane)
    {
        const bool used = lane < numChannels;
        const auto& ch = channels[static_cast<std::size_t> (used ? lane : 0)];
        const auto& state = ch.shaper->channelState (ch.channel);
        job.mIrr[lane] = used ? state.mIrr : 0.0f;
        job.m[lane] = used ? state.m : 0.0f;
        job.hPrev[lane] = used ? state.hPrev : 0.0f;
        job.noise[lane] = used ? ch.shaper->grainGenerator (ch.channel).getState() : 1u;
    }
    for (int row = 0; row < ShaperKernelJob::maxChunk; ++row)
        fillCoefficients (row, numChannels, ShaperKernelJob::maxLanes);

    const auto kernel = instructionSet == InstructionSet::avx2 ? runShaperKernelAvx2 : runShaperKernelSse2;
    for (int start = 0; start < n; start += ShaperKernelJob::maxChunk)
    {
        job.numSamples = std::min (ShaperKernelJob::maxChunk, n - start);
        job.anyGrain = false;
        // Amounts that are settled after the chunk's first step (already before it, or taken at once
        // as after a reset) give every sample of the chunk the same coefficients: one row serves all.
        job.constantCoefficients = false;
        for (int i = 0; i < job.numSamples && ! job.constantCoefficients; ++i)
        {
            for (int s = 0; s < numShapers; ++s)
                shapers[static_cast<std::size_t> (s)]->stepAmounts();
            fillCoefficients (i, 0, numChannels);
            job.constantCoefficients = i == 0 && allSettled();
        }
        const int offset = start * job.factor;
        for (int lane = 0; lane < numChannels; ++lane)
        {
            job.in[lane] = channels[static_cast<std::size_t> (lane)].up + offset;
            job.out[lane] = channels[static_cast<std::size_t> (lane)].out + offset;
        }
        kernel (job);
    }

    for (int lane = 0; lane < numChannels; ++lane)
    {
        const auto& ch = channels[static_cast<std::size_t> (lane)];
        auto& state = ch.shaper->channelState (ch.channel);
        state.mIrr = job.mIrr[lane];
        state.m = job.m[lane];
        state.hPrev = job.hPrev[lane];
        ch.shaper->grainGenerator (ch.channel).seed (job.noise[lane]);
    }
}
} // namespace tamberlune

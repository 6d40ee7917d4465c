/*
 * Runs channels of one or more JilesAthertonShaper objects as lanes of a single SSE2 or AVX2
 * kernel job. Call clear, then addChannel for each channel, then process for each block. process
 * loads each lane's magnetisation and noise state into the job, then works in chunks. For every
 * base-rate sample it advances each distinct shaper's amounts and records per-lane coefficients,
 * then runs the kernel. Finally it writes the kernel's state back into the shapers.
 */
#include "ShaperBank.h"

#include "JilesAthertonShaper.h"

#include <algorithm>

namespace tamberlune
{
ShaperBank::InstructionSet ShaperBank::widestAvailable() noexcept
{
    // The CPU is queried once, and the result is cached in a function-local static.
    static const bool hasAvx2 = __builtin_cpu_supports ("avx2") != 0;
    return hasAvx2 ? InstructionSet::avx2 : InstructionSet::sse2;
}

ShaperBank::ShaperBank() noexcept : instructionSet (widestAvailable())
{
}

void ShaperBank::setInstructionSet (InstructionSet requested) noexcept
{
    // An AVX2 request is honoured only when the CPU supports it; any other request gives SSE2.
    instructionSet = requested == InstructionSet::avx2 ? widestAvailable() : InstructionSet::sse2;
}

void ShaperBank::clear() noexcept
{
    // Only the counts are cleared; later addChannel calls overwrite the old entries.
    numChannels = 0;
    numShapers = 0;
}

bool ShaperBank::addChannel (JilesAthertonShaper& shaper, int channel, const float* up, float* out) noexcept
{
    if (numChannels >= maxChannels)
        return false;
    // Any channel other than 0 maps to 1, so 5 becomes 1. The pointers are stored and must stay
    // valid until process has run.
    channels[static_cast<std::size_t> (numChannels++)] = { &shaper, channel == 0 ? 0 : 1, up, out };
    const auto end = shapers.begin() + numShapers;
    // A shaper whose two channels are both lanes is recorded once, so its amounts advance only
    // once per sample.
    if (std::find (shapers.begin(), end, &shaper) == end)
        shapers[static_cast<std::size_t> (numShapers++)] = &shaper;
    return true;
}

void ShaperBank::fillCoefficients (int sampleInChunk) noexcept
{
    // The products are precomputed for the kernel. For example, c = 0.2, alpha = 0.001 and a = 100
    // give passTwoIrreversible = 0.8 × 0.001 × 0.01 = 8e-6.
    auto& table = job.coefficients[sampleInChunk];
    for (int lane = 0; lane < ShaperKernelJob::maxLanes; ++lane)
    {
        // Idle lanes repeat the first channel's coefficients, so they compute nothing unusual.
        const auto& s = *channels[static_cast<std::size_t> (lane < numChannels ? lane : 0)].shaper;
        const float invA = 1.0f / s.getA();
        const float alpha = s.getAlpha();
        const float c = s.getC();
        table[ShaperKernelJob::driveGain][lane] = s.getDriveGain();
        table[ShaperKernelJob::biasOffset][lane] = s.getBiasOffset();
        table[ShaperKernelJob::invA][lane] = invA;
        table[ShaperKernelJob::alpha][lane] = alpha;
        table[ShaperKernelJob::k][lane] = s.getK();
        table[ShaperKernelJob::c][lane] = c;
        table[ShaperKernelJob::oneMinusC][lane] = 1.0f - c;
        table[ShaperKernelJob::outputGain][lane] = s.getOutputGain();
        table[ShaperKernelJob::grainScale][lane] = s.getGrainScale();
        table[ShaperKernelJob::alphaInvA][lane] = alpha * invA;
        table[ShaperKernelJob::passTwoIrreversible][lane] = (1.0f - c) * alpha * invA;
        table[ShaperKernelJob::alphaInvAc][lane] = alpha * invA * c;
        // Idle lanes copy channel 0's coefficients but never set anyGrain.
        const bool grain = lane < numChannels && s.isGrainOn();
        table[ShaperKernelJob::grainOn][lane] = grain ? 1.0f : 0.0f;
        job.anyGrain = job.anyGrain || grain;
    }
}

void ShaperBank::process (int n) noexcept
{
    if (n <= 0 || numChannels == 0)
        return;

    // Channel 0's quality sets the factor and the integration method for every lane; quality 2 and
    // above selects Runge-Kutta.
    const int quality = channels[0].shaper->getQuality();
    job.factor = JilesAthertonShaper::factorForQuality (quality);
    job.rungeKutta = quality >= 2;
    job.numLanes = numChannels;
    for (int lane = 0; lane < ShaperKernelJob::maxLanes; ++lane)
    {
        const bool used = lane < numChannels;
        const auto& ch = channels[static_cast<std::size_t> (used ? lane : 0)];
        const auto& state = ch.shaper->channelState (ch.channel);
        job.mIrr[lane] = used ? state.mIrr : 0.0f;
        job.m[lane] = used ? state.m : 0.0f;
        job.hPrev[lane] = used ? state.hPrev : 0.0f;
        // Idle lanes start from zero state and a noise state of 1.
        job.noise[lane] = used ? ch.shaper->grainGenerator (ch.channel).getState() : 1u;
    }

    const auto kernel = instructionSet == InstructionSet::avx2 ? runShaperKernelAvx2 : runShaperKernelSse2;
    for (int start = 0; start < n; start += ShaperKernelJob::maxChunk)
    {
        // If maxChunk were 64, a block of 150 would run chunks of 64, 64 and 22 samples.
        job.numSamples = std::min (ShaperKernelJob::maxChunk, n - start);
        // anyGrain is rebuilt for every chunk, so grain work runs only when some lane in that
        // chunk needs it.
        job.anyGrain = false;
        for (int i = 0; i < job.numSamples; ++i)
        {
            for (int s = 0; s < numShapers; ++s)
                shapers[static_cast<std::size_t> (s)]->stepAmounts();
            fillCoefficients (i);
        }
        // The lane buffers run at the oversampled rate. At factor 4, the chunk starting at 64
        // begins at sample 256.
        const int offset = start * job.factor;
        for (int lane = 0; lane < numChannels; ++lane)
        {
            job.in[lane] = channels[static_cast<std::size_t> (lane)].up + offset;
            job.out[lane] = channels[static_cast<std::size_t> (lane)].out + offset;
        }
        kernel (job);
    }

    // The kernel's final state, including the noise seed, carries into the next block, but only
    // for the lanes in use.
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

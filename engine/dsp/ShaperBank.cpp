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

void ShaperBank::fillFirstRow (int lane) noexcept
{
    // A row 0 that already holds the shaper's current coefficients (a shaper at rest, or one whose
    // coefficients did not change since) is left as it is.
    const auto& shaper = *channels[static_cast<std::size_t> (lane)].shaper;
    const std::uint64_t version = shaper.getCoefficientVersion();
    auto& content = rowContent[static_cast<std::size_t> (lane)];
    if (content.exactRows > 0 && content.shaper == &shaper && content.version == version)
        return;
    const auto& values = shaper.getLaneCoefficients();
    for (int i = 0; i < ShaperKernelJob::numCoefficients; ++i)
        job.coefficients[0][i][lane] = values[static_cast<std::size_t> (i)];
    content = { &shaper, version, 1, std::max (content.filledRows, 1) };
}

void ShaperBank::fillRestingRows (int lane, int rows) noexcept
{
    const auto& shaper = *channels[static_cast<std::size_t> (lane)].shaper;
    auto& content = rowContent[static_cast<std::size_t> (lane)];
    if (content.shaper != &shaper || content.version != shaper.getCoefficientVersion())
        content = { &shaper, shaper.getCoefficientVersion(), 0, content.filledRows };
    const auto& values = shaper.getLaneCoefficients();
    for (; content.exactRows < rows; ++content.exactRows)
        for (int i = 0; i < ShaperKernelJob::numCoefficients; ++i)
            job.coefficients[content.exactRows][i][lane] = values[static_cast<std::size_t> (i)];
    content.filledRows = std::max (content.filledRows, content.exactRows);
}

void ShaperBank::fillIdleLanes (int rows) noexcept
{
    // Idle lanes compute alongside the used ones: rows they never held take the first channel's
    // coefficients, so they compute nothing unusual. Rows they hold from earlier blocks are some
    // shaper's coefficients and serve as well.
    const auto& values = channels[0].shaper->getLaneCoefficients();
    for (int lane = numChannels; lane < ShaperKernelJob::maxLanes; ++lane)
    {
        auto& content = rowContent[static_cast<std::size_t> (lane)];
        for (; content.filledRows < rows; ++content.filledRows)
            for (int i = 0; i < ShaperKernelJob::numCoefficients; ++i)
                job.coefficients[content.filledRows][i][lane] = values[static_cast<std::size_t> (i)];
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
    const auto kernel = instructionSet == InstructionSet::avx2 ? runShaperKernelAvx2 : runShaperKernelSse2;
    for (int start = 0; start < n; start += ShaperKernelJob::maxChunk)
    {
        job.numSamples = std::min (ShaperKernelJob::maxChunk, n - start);
        // Amounts that are settled after the chunk's first step (already before it, or taken at once
        // as after a reset) give every sample of the chunk the same coefficients: one row serves all.
        for (int s = 0; s < numShapers; ++s)
            shapers[static_cast<std::size_t> (s)]->stepAmounts();
        job.anyGrain = false;
        for (int lane = 0; lane < numChannels; ++lane)
        {
            fillFirstRow (lane);
            job.anyGrain = job.anyGrain || job.coefficients[0][ShaperKernelJob::grainOn][lane] != 0.0f;
        }
        job.constantCoefficients = allSettled();
        int rows = 1;
        if (! job.constantCoefficients)
        {
            // Only the lanes of shapers still gliding take a row per sample; a shaper at rest keeps
            // its coefficients through the chunk, and its rows are filled once if they are not yet.
            std::array<int, maxChannels> gliding {};
            int numGliding = 0;
            for (int lane = 0; lane < numChannels; ++lane)
            {
                if (channels[static_cast<std::size_t> (lane)].shaper->areAmountsSettled())
                    fillRestingRows (lane, job.numSamples);
                else
                    gliding[static_cast<std::size_t> (numGliding++)] = lane;
            }
            for (; rows < job.numSamples; ++rows)
            {
                for (int s = 0; s < numShapers; ++s)
                    shapers[static_cast<std::size_t> (s)]->stepAmounts();
                for (int g = 0; g < numGliding; ++g)
                {
                    const int lane = gliding[static_cast<std::size_t> (g)];
                    const auto& values = channels[static_cast<std::size_t> (lane)].shaper->getLaneCoefficients();
                    auto& table = job.coefficients[rows];
                    for (int i = 0; i < ShaperKernelJob::numCoefficients; ++i)
                        table[i][lane] = values[static_cast<std::size_t> (i)];
                    job.anyGrain = job.anyGrain || values[ShaperKernelJob::grainOn] != 0.0f;
                }
            }
            // The gliding lanes' rows hold coefficients of several versions: none is known to
            // hold the last one from row 0 on.
            for (int g = 0; g < numGliding; ++g)
            {
                const int lane = gliding[static_cast<std::size_t> (g)];
                auto& content = rowContent[static_cast<std::size_t> (lane)];
                content.exactRows = 0;
                content.filledRows = std::max (content.filledRows, rows);
            }
        }
        fillIdleLanes (rows);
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

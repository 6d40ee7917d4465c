// Plain data and the kernels' entry points. One job belongs to one ShaperBank, which fills it and
// runs a kernel over it on the audio thread.
#pragma once

#include <cstdint>

namespace tamberlune
{
namespace shaper_step
{
constexpr float tinyDenominator = 1.0e-12f; // smallest magnitude of a slope denominator
constexpr float outputLimit = 8.0f;
} // namespace shaper_step

/** What one run of the vector shaper kernel works on: up to eight shaper channels ("lanes"), each
    with its own input, output, coefficients and model state, for a chunk of base-rate samples.
    ShaperBank fills it; the kernels (one per instruction set) read the inputs and coefficients and
    update the model and grain states in place. Plain data, no allocation. */
struct ShaperKernelJob
{
    static constexpr int maxLanes = 8;
    static constexpr int maxChunk = 32; // base-rate samples whose coefficients are laid out ahead

    enum Coefficient
    {
        driveGain,
        biasOffset,
        invA,
        alpha,
        k,
        c,
        oneMinusC,
        outputGain,
        grainScale,
        alphaInvA,           // alpha / a: weight of m in a Langevin argument
        passTwoIrreversible, // (1 - c) alpha / a: weight of the new mIrr in the second pass's argument
        alphaInvAc,          // alpha c / a: weight of the first pass in the second pass's argument
        grainOn,             // 1 where the lane's grain generator runs, else 0
        numCoefficients
    };

    alignas (32) float coefficients[maxChunk][numCoefficients][maxLanes];
    alignas (32) float mIrr[maxLanes];
    alignas (32) float m[maxLanes];
    alignas (32) float hPrev[maxLanes];
    alignas (32) std::uint32_t noise[maxLanes];

    const float* in[maxLanes]; // oversampled input of the chunk, factor samples per base-rate sample
    float* out[maxLanes];      // may equal in
    int numLanes = 0;
    int numSamples = 0; // base-rate samples in the chunk, at most maxChunk
    int factor = 1;
    bool rungeKutta = false;
    bool anyGrain = false;             // some lane has grain somewhere in the chunk
    bool constantCoefficients = false; // row 0 holds the coefficients of every sample in the chunk
};

/** Kernel entry points; the AVX2 one may only run where the CPU has AVX2. */
void runShaperKernelSse2 (ShaperKernelJob& job) noexcept;
void runShaperKernelAvx2 (ShaperKernelJob& job) noexcept;
} // namespace tamberlune

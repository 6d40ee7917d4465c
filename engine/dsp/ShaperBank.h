#pragma once

#include "engine/dsp/ShaperKernelJob.h"

#include <array>
#include <cstdint>

namespace tamberlune
{
class JilesAthertonShaper;

/** Runs up to eight shaper channels through one vector chain: the three bands of a lane, of one or
    both of its channels, side by side in the lanes of one register (eight lanes with AVX2 where the
    processor has it, four or two times four with SSE2). Each channel keeps its own coefficients,
    model state and grain; the results are the same, bit for bit, whichever instruction set runs
    and whichever channels share the chain. A bank kept from block to block keeps the coefficient
    rows it laid out: a shaper at rest costs no coefficient work per sample, only a gliding one
    does (a shaper that takes another's state by assignment renews its coefficient version).

    Audio thread: clear, addChannel, process (no allocation, no locks). setInstructionSet from any
    thread while no block runs. */
class ShaperBank
{
public:
    static constexpr int maxChannels = ShaperKernelJob::maxLanes;

    enum class InstructionSet
    {
        sse2,
        avx2
    };

    /** AVX2 where the processor reports it, else SSE2. */
    static InstructionSet widestAvailable() noexcept;

    ShaperBank() noexcept;

    /** Asks for an instruction set; one the processor lacks falls back to SSE2. */
    void setInstructionSet (InstructionSet requested) noexcept;

    /** Forgets the channels of the previous block. */
    void clear() noexcept;

    /** Channel 0 or 1 of a shaper, reading n * factor oversampled samples from up and writing as many
        to out (which may be up). Returns false, adding nothing, when the bank is full. All shapers of
        one block must have the same quality. */
    bool addChannel (JilesAthertonShaper& shaper, int channel, const float* up, float* out) noexcept;

    int getNumChannels() const noexcept { return numChannels; }

    /** n base-rate samples: steps each added shaper's amounts once per sample and shapes every
        added channel. */
    void process (int n) noexcept;

private:
    struct Channel
    {
        JilesAthertonShaper* shaper = nullptr;
        int channel = 0;
        const float* up = nullptr;
        float* out = nullptr;
    };

    /** What a lane's coefficient rows hold: rows [0, exactRows) hold `shaper`'s coefficients of
        `version`, rows [0, filledRows) some shaper's coefficients (finite values for an idle lane). */
    struct RowContent
    {
        const JilesAthertonShaper* shaper = nullptr;
        std::uint64_t version = 0;
        int exactRows = 0;
        int filledRows = 0;
    };

    void fillFirstRow (int lane) noexcept;
    /** Rows [0, rows) of a lane whose shaper rests: its coefficients hold through the chunk. */
    void fillRestingRows (int lane, int rows) noexcept;
    void fillIdleLanes (int rows) noexcept;
    bool allSettled() const noexcept;

    ShaperKernelJob job;
    std::array<RowContent, maxChannels> rowContent {};
    std::array<Channel, maxChannels> channels {};
    std::array<JilesAthertonShaper*, maxChannels> shapers {}; // each distinct shaper once
    int numChannels = 0;
    int numShapers = 0;
    InstructionSet instructionSet;
};
} // namespace tamberlune

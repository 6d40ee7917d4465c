// Threads: plain state of one shaper channel, stepped on the audio thread by its shaper or by
// ShaperBank's vector kernel; never shared between threads.
#pragma once

#include <cstdint>

namespace tamberlune
{
/** xorshift32 noise source of the shaper's Barkhausen grain. A zero state would repeat zero for
    ever, so seeding with 0 uses a fixed non-zero state instead. */
class GrainGenerator
{
public:
    static constexpr std::uint32_t zeroReplacement = 0x9E3779B9u;

    void seed (std::uint32_t newState) noexcept { state = newState != 0u ? newState : zeroReplacement; }

    std::uint32_t nextState() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** Uniform in [0, 1) from the top 24 bits of the next state. */
    float nextUniform() noexcept { return static_cast<float> (nextState() >> 8) * (1.0f / 16777216.0f); }

    std::uint32_t getState() const noexcept { return state; }

private:
    std::uint32_t state = 1u;
};
} // namespace tamberlune

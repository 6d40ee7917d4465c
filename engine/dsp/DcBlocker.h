// Threads: owned by one lane. prepare allocates and runs only while no block is processed; every
// other member may run on the audio thread, where nothing allocates, locks or fails.
#pragma once

#include <cstdint>
#include <vector>

namespace tamberlune
{
/** Multi-channel first-order DC blocker: y = (x - x1) + R * y1, one zero at DC and one pole at R. */
class DcBlocker
{
public:
    struct Setup
    {
        double sampleRate = 48000.0;
        std::uint32_t numChannels = 0;
        std::uint32_t maxBlockSize = 0;
    };

    struct BlockView
    {
        float* const* channels = nullptr;
        std::uint32_t numChannels = 0;
        std::uint32_t numSamples = 0;
    };

    DcBlocker() noexcept;

    /** Sizes the per-channel states (allocates) and recomputes the coefficient. */
    void prepare (const Setup& setup);
    void setCutoff (float hz) noexcept;
    /** Filters the block in place. */
    void process (const BlockView& block) noexcept;
    void reset() noexcept;
    /** The channel's state as if `value` had stood at its input for ever: that value then gives 0. */
    void settleOn (std::uint32_t channel, float value) noexcept;
    void updateCoefficient() noexcept;

    float getCoefficient() const noexcept { return coefficient; }
    float getCutoffHz() const noexcept { return cutoffHz; }
    double getSampleRate() const noexcept { return sampleRate; }
    std::uint32_t getNumChannels() const noexcept { return numChannels; }
    std::uint32_t getMaxBlockSize() const noexcept { return maxBlockSize; }
    bool isPrepared() const noexcept { return prepared; }
    /** The state of a channel: its last input and output (0 for a channel it does not have). */
    float getLastInput (std::uint32_t channel) const noexcept
    {
        return channel < states.size() ? states[channel].x1 : 0.0f;
    }
    float getLastOutput (std::uint32_t channel) const noexcept
    {
        return channel < states.size() ? states[channel].y1 : 0.0f;
    }

private:
    struct ChannelState
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    float limitCutoff (float hz) const noexcept;

    double sampleRate = 48000.0;
    std::uint32_t numChannels = 0;
    std::uint32_t maxBlockSize = 0;
    float cutoffHz = 5.0f;
    float coefficient = 0.0f;
    std::vector<ChannelState> states;
    bool prepared = false;
};
} // namespace tamberlune

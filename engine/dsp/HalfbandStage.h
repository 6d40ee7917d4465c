// Threads: owned by one Oversampler and called by it on the audio thread or while no block is
// processed. Fixed storage: nothing allocates, locks or fails.
#pragma once

#include <array>

namespace tamberlune
{
/** One 2x stage of the oversampler: a polyphase half-band interpolator and decimator for up to two
    channels. Each stage delays by 15 samples of its lower rate on the way up and again on the way
    down. Input is taken in chunks behind a short history, so no delay line is shifted per sample. */
class HalfbandStage
{
public:
    /** n lower-rate samples in, 2n out, per channel. */
    void upsample (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept;
    void upsample (const float* in, int n, float* out) noexcept;
    /** 2n higher-rate samples in, n out, per channel. */
    void downsample (const float* inL, const float* inR, int n, float* outL, float* outR) noexcept;
    void downsample (const float* in, int n, float* out) noexcept;
    void reset() noexcept;

    static constexpr int chunkSize = 64;
    static constexpr int upHistory = 32;   // the interpolator reads 29 past inputs
    static constexpr int evenHistory = 16; // the decimator reads 15 past even-phase inputs...
    static constexpr int oddHistory = 32;  // ...and 30 past odd-phase inputs

private:
    struct Channel
    {
        std::array<float, upHistory + chunkSize> up {};
        std::array<float, evenHistory + chunkSize> downEven {};
        std::array<float, oddHistory + chunkSize> downOdd {};
    };

    static void upsampleChannel (Channel& channel, const float* in, int n, float* out) noexcept;
    static void downsampleChannel (Channel& channel, const float* in, int n, float* out) noexcept;

    Channel left, right;
};
} // namespace tamberlune

#pragma once

#include <atomic>

namespace tamberlune
{
/** Block levels for the editor's meters, in dB (−120 is silence) except the
    correlation (−1 … 1). Written by the audio thread, read by the editor's timer;
    each value is a relaxed atomic, so a reader may mix levels of two blocks but
    never sees a torn value. */
struct MeterLevels
{
    struct Level
    {
        Level (float initial) noexcept : value (initial) {}
        float get() const noexcept { return value.load (std::memory_order_relaxed); }
        void set (float v) noexcept { value.store (v, std::memory_order_relaxed); }
        operator float() const noexcept { return get(); }
        Level (const Level&) = delete;
        Level& operator= (const Level&) = delete;

    private:
        std::atomic<float> value;
    };

    static constexpr float silenceDb = -120.0f;

    Level inputDb { silenceDb };
    Level outputDb { silenceDb };
    Level lane1InputDb { silenceDb };
    Level lane2InputDb { silenceDb };
    Level inputSideDb { silenceDb };
    Level lane1OutputDb { silenceDb };
    Level lane2OutputDb { silenceDb };
    Level outputCorrelation { 0.0f };
    Level outputSideDb { silenceDb };
};
} // namespace tamberlune

#pragma once

#include <atomic>
#include <cstddef>

namespace tamberlune
{
// The 57 float parameters in table order, with their defaults.
// clang-format off
#define TAMBERLUNE_FLOAT_PARAMETERS(X) \
    X (mix, 1.0f) \
    X (inputGain1, 0.0f) X (inputGain2, 0.0f) X (outputTrim, 0.0f) X (outputTrim2, 0.0f) \
    X (drive, 0.0f) X (drive2, 0.0f) X (bias, 0.0f) X (bias2, 0.0f) \
    X (hysteresis, 0.5f) X (hysteresis2, 0.5f) X (saturation, 0.5f) X (saturation2, 0.5f) \
    X (memory, 0.5f) X (memory2, 0.5f) X (coupling, 0.15f) X (coupling2, 0.15f) \
    X (barkhausen, 0.0f) X (barkhausen2, 0.0f) \
    X (lowMidHz1, 20.0f) X (lowMidHz2, 20.0f) X (midHighHz1, 20000.0f) X (midHighHz2, 20000.0f) \
    X (bandMixLo1, 1.0f) X (bandMixLo2, 1.0f) X (bandMixMid1, 1.0f) X (bandMixMid2, 1.0f) \
    X (bandMixHi1, 1.0f) X (bandMixHi2, 1.0f) \
    X (biasLo, 0.0f) X (biasLo2, 0.0f) X (biasHi, 0.0f) X (biasHi2, 0.0f) \
    X (saturationLo, 0.5f) X (saturationLo2, 0.5f) X (saturationHi, 0.5f) X (saturationHi2, 0.5f) \
    X (memoryLo, 0.5f) X (memoryLo2, 0.5f) X (memoryHi, 0.5f) X (memoryHi2, 0.5f) \
    X (driveLo, 0.0f) X (driveLo2, 0.0f) X (driveHi, 0.0f) X (driveHi2, 0.0f) \
    X (hysteresisLo, 0.5f) X (hysteresisLo2, 0.5f) X (hysteresisHi, 0.5f) X (hysteresisHi2, 0.5f) \
    X (couplingLo, 0.15f) X (couplingLo2, 0.15f) X (couplingHi, 0.15f) X (couplingHi2, 0.15f) \
    X (barkhausenLo, 0.0f) X (barkhausenLo2, 0.0f) X (barkhausenHi, 0.0f) X (barkhausenHi2, 0.0f)
// clang-format on

/** Plain-value copy of the parameters for the audio thread. Written by the parameter
    listener on whichever thread sets a parameter, read by the audio thread once per
    sub-block; every field is a relaxed atomic so that reads and writes are whole. */
struct ParameterCache
{
    template <typename T>
    struct Field
    {
        Field (T initial) noexcept : value (initial) {}
        T get() const noexcept { return value.load (std::memory_order_relaxed); }
        void set (T v) noexcept { value.store (v, std::memory_order_relaxed); }
        operator T() const noexcept { return get(); }
        Field& operator= (T v) noexcept
        {
            set (v);
            return *this;
        }
        Field (const Field&) = delete;
        Field& operator= (const Field&) = delete;

    private:
        std::atomic<T> value;
    };

    Field<bool> enabled { true }, bypass { false }, dcBlock { true };
    Field<int> quality { 1 };
    Field<bool> link { true };
    Field<int> stereoMode { 0 };
    Field<bool> inGainLink { true }, outGainLink { true }, autoGainIn { false }, autoGainOut { false },
        laneABypass { false }, laneBBypass { false };

#define TAMBERLUNE_DECLARE_FLOAT_FIELD(name, initial) Field<float> name { initial };
    TAMBERLUNE_FLOAT_PARAMETERS (TAMBERLUNE_DECLARE_FLOAT_FIELD)
#undef TAMBERLUNE_DECLARE_FLOAT_FIELD

    /** The float field of table index 12..68 (numSwitchParameters + i), or nullptr. */
    Field<float>* floatField (std::size_t floatIndex) noexcept;
    const Field<float>* floatField (std::size_t floatIndex) const noexcept;

    /** The ID a float field stands for (for checks against the ID table). */
    static const char* floatFieldName (std::size_t floatIndex) noexcept;

    /** Back to the parameter defaults. */
    void resetToDefaults() noexcept;
};
} // namespace tamberlune

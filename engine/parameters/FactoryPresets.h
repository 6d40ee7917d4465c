// Constant data that never changes: any thread may read it.
#pragma once

#include <array>
#include <cstddef>

namespace tamberlune
{
constexpr std::size_t numFactoryPresets = 10;
constexpr std::size_t numPresetValues = 31;

struct PresetValue
{
    const char* parameterID;
    float plainValue;
};

/** One factory program: its name and the values it sets, in the order they are applied. */
struct FactoryPreset
{
    const char* name;
    std::array<PresetValue, numPresetValues> values;
};

extern const std::array<FactoryPreset, numFactoryPresets> factoryPresets;

/** The program of an index 0..9, or nullptr for any other index. */
const FactoryPreset* factoryPreset (int index) noexcept;
} // namespace tamberlune

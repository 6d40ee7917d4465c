// Constant data made at compile time from the parameter table, and a pure look-up: any thread.
#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>
#include <cstddef>
#include <limits>

namespace tamberlune
{
/** Every parameter's ID as a named constant: ids::drive is "drive". */
namespace ids
{
#define TAMBERLUNE_ID_CONSTANT(field, ...) inline constexpr const char* field = #field;
TAMBERLUNE_PARAMETERS (TAMBERLUNE_ID_CONSTANT)
#undef TAMBERLUNE_ID_CONSTANT
} // namespace ids

constexpr std::size_t numLinkedPairs = countLinkedPairs();

/** Every parameter's default as a plain value of its own type: defaults::drive is 0 (dB),
    defaults::quality is 1 (Design). */
namespace defaults
{
#define TAMBERLUNE_DEFAULT_CONSTANT(field, type, name, range, initial, ...) inline constexpr type field = initial;
TAMBERLUNE_PARAMETERS (TAMBERLUNE_DEFAULT_CONSTANT)
#undef TAMBERLUNE_DEFAULT_CONSTANT
} // namespace defaults

/** What a lane accepts of a parameter's plain value: its range, and its default in place
    of a value that is not finite (or, for a choice, out of range). */
struct ValueLimits
{
    float low, high, fallback;

    /** The value clamped to the range; a non-finite value becomes the fallback. */
    constexpr float clamp (float value) const noexcept
    {
        constexpr float largest = std::numeric_limits<float>::max();
        const float v = value >= -largest && value <= largest ? value : fallback; // NaN fails both
        return v < low ? low : (high < v ? high : v);
    }

    /** A choice's index as given when it lies in the range, else the fallback. */
    constexpr int choice (int index) const noexcept
    {
        return static_cast<float> (index) >= low && static_cast<float> (index) <= high ? index
                                                                                       : static_cast<int> (fallback);
    }
};

/** Every parameter's limits, read from its row: limits::drive is -24 … 24 dB, 0 dB. */
namespace limits
{
#define TAMBERLUNE_LIMITS_CONSTANT(field, type, name, range, initial, ...)                                             \
    inline constexpr ValueLimits field { parameterRanges::range.start, parameterRanges::range.end,                     \
                                         static_cast<float> (initial) };
TAMBERLUNE_PARAMETERS (TAMBERLUNE_LIMITS_CONSTANT)
#undef TAMBERLUNE_LIMITS_CONSTANT
} // namespace limits

constexpr std::array<const char*, numParameters> makeParameterIds() noexcept
{
    std::array<const char*, numParameters> idsInOrder {};
    for (std::size_t i = 0; i < numParameters; ++i)
        idsInOrder[i] = parameterTable[i].id;
    return idsInOrder;
}

/** The parameter IDs in the core's table order: the switches and choices ("quality"
    after "dcBlock", "stereoMode" after "link"), then the floats. */
inline constexpr std::array<const char*, numParameters> parameterIds = makeParameterIds();

struct LinkedPair
{
    const char* lane1 = nullptr;
    const char* lane2 = nullptr;
};

constexpr std::array<LinkedPair, numLinkedPairs> makeLinkedParameterPairs() noexcept
{
    std::array<LinkedPair, numLinkedPairs> pairs {};
    for (const auto& info : parameterTable)
        if (info.linkedPair >= 0)
            (info.lane == LaneRole::lane1 ? pairs[(std::size_t) info.linkedPair].lane1
                                          : pairs[(std::size_t) info.linkedPair].lane2) = info.id;
    return pairs;
}

/** The lane-1/lane-2 pairs that "link" mirrors, in mirroring order. */
inline constexpr std::array<LinkedPair, numLinkedPairs> linkedParameterPairs = makeLinkedParameterPairs();

/** The other member of the first pair holding the ID (lane-1 entries tested first), or nullptr. */
const char* linkPartnerId (const char* id) noexcept;
} // namespace tamberlune

// Constant data made at compile time from the parameter table, and a pure look-up: any thread.
#pragma once

#include "ParameterTable.h"

#include <array>
#include <cstddef>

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

/** The parameter IDs in the core's table order: the twelve switches and choices
    ("quality" after "dcBlock", "stereoMode" after "link"), then the 57 floats. */
inline constexpr std::array<const char*, numParameters> parameterIds {
#define TAMBERLUNE_ID_ENTRY(field, ...) #field,
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_ID_ENTRY)
#undef TAMBERLUNE_ID_ENTRY
};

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

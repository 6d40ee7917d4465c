#pragma once

#include <array>
#include <cstddef>

namespace tamberlune
{
constexpr std::size_t numParameters = 69;
constexpr std::size_t numSwitchParameters = 12; // switches and choices lead the table
constexpr std::size_t numFloatParameters = numParameters - numSwitchParameters;
constexpr std::size_t numLinkedPairs = 29;

/** The 69 parameter IDs in the core's table order: the twelve switches and choices
    ("quality" after "dcBlock", "stereoMode" after "link"), then the 57 floats. */
extern const std::array<const char*, numParameters> parameterIds;

struct LinkedPair
{
    const char* lane1;
    const char* lane2;
};

/** The lane-1/lane-2 pairs that "link" mirrors, in mirroring order. */
extern const std::array<LinkedPair, numLinkedPairs> linkedParameterPairs;

/** Index of an ID in parameterIds, or -1. */
int parameterIndex (const char* id) noexcept;

/** The other member of the first pair holding the ID (lane-1 entries tested first), or nullptr. */
const char* linkPartnerId (const char* id) noexcept;
} // namespace tamberlune

#pragma once

// Reads a parameter's cache field by ID, as a float: switches as 0 or 1, choices as
// their index. Plain C++, for engine and core tests alike.

#include "engine/parameters/ParameterCache.h"

#include <cmath>
#include <cstring>

namespace test_support
{

/** The cache field of an ID as a float; NaN for an ID the cache does not hold. */
inline float cachedValue (const tamberlune::ParameterCache& c, const char* id)
{
#define TAMBERLUNE_READ_FIELD(field, ...)                                                                              \
    if (std::strcmp (#field, id) == 0)                                                                                 \
        return static_cast<float> (c.field.get());
    TAMBERLUNE_PARAMETERS (TAMBERLUNE_READ_FIELD)
#undef TAMBERLUNE_READ_FIELD
    return std::nanf ("");
}

} // namespace test_support

#pragma once

// Reads a parameter's cache field by ID, as a float: switches as 0 or 1, choices as
// their index. Plain C++, for engine and core tests alike.

#include "ParameterCache.h"
#include "ParameterIds.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace test_support
{

/** The cache field of an ID as a float; NaN for an ID the cache does not hold. */
inline float cachedValue (const tamberlune::ParameterCache& c, const char* id)
{
    // The twelve switches and choices by name; the floats through floatField.
    const std::pair<const char*, float> switches[] = {
        { "enabled", c.enabled },
        { "bypass", c.bypass },
        { "dcBlock", c.dcBlock },
        { "quality", (float) c.quality },
        { "link", c.link },
        { "stereoMode", (float) c.stereoMode },
        { "inGainLink", c.inGainLink },
        { "outGainLink", c.outGainLink },
        { "autoGainIn", c.autoGainIn },
        { "autoGainOut", c.autoGainOut },
        { "laneABypass", c.laneABypass },
        { "laneBBypass", c.laneBBypass },
    };
    for (const auto& [name, value] : switches)
        if (std::strcmp (name, id) == 0)
            return value;
    const int index = tamberlune::parameterIndex (id);
    if (index < (int) tamberlune::numSwitchParameters)
        return std::nanf ("");
    return c.floatField ((std::size_t) index - tamberlune::numSwitchParameters)->get();
}

} // namespace test_support

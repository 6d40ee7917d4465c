/*
 * Finds an ID's link partner by strcmp over linkedParameterPairs; a null or unpaired ID yields
 * nullptr.
 */
#include "engine/parameters/ParameterIds.h"

#include <cstring>

namespace tamberlune
{
const char* linkPartnerId (const char* id) noexcept
{
    if (id == nullptr)
        return nullptr;
    for (const auto& pair : linkedParameterPairs)
    {
        if (std::strcmp (pair.lane1, id) == 0)
            return pair.lane2;
        if (std::strcmp (pair.lane2, id) == 0)
            return pair.lane1;
    }
    return nullptr;
}
} // namespace tamberlune

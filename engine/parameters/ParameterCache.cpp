#include "ParameterCache.h"

#include "ParameterIds.h"

namespace tamberlune
{
namespace
{
using FloatMember = ParameterCache::Field<float> ParameterCache::*;

#define TAMBERLUNE_FLOAT_MEMBER(name, initial) &ParameterCache::name,
constexpr FloatMember floatMembers[] = { TAMBERLUNE_FLOAT_PARAMETERS (TAMBERLUNE_FLOAT_MEMBER) };
#undef TAMBERLUNE_FLOAT_MEMBER

#define TAMBERLUNE_FLOAT_DEFAULT(name, initial) initial,
constexpr float floatDefaults[] = { TAMBERLUNE_FLOAT_PARAMETERS (TAMBERLUNE_FLOAT_DEFAULT) };
#undef TAMBERLUNE_FLOAT_DEFAULT

#define TAMBERLUNE_FLOAT_NAME(name, initial) #name,
constexpr const char* floatNames[] = { TAMBERLUNE_FLOAT_PARAMETERS (TAMBERLUNE_FLOAT_NAME) };
#undef TAMBERLUNE_FLOAT_NAME

static_assert (sizeof (floatMembers) / sizeof (floatMembers[0]) == numFloatParameters);
} // namespace

ParameterCache::Field<float>* ParameterCache::floatField (std::size_t floatIndex) noexcept
{
    return floatIndex < numFloatParameters ? &(this->*floatMembers[floatIndex]) : nullptr;
}

const ParameterCache::Field<float>* ParameterCache::floatField (std::size_t floatIndex) const noexcept
{
    return floatIndex < numFloatParameters ? &(this->*floatMembers[floatIndex]) : nullptr;
}

const char* ParameterCache::floatFieldName (std::size_t floatIndex) noexcept
{
    return floatIndex < numFloatParameters ? floatNames[floatIndex] : nullptr;
}

void ParameterCache::resetToDefaults() noexcept
{
    enabled = true;
    bypass = false;
    dcBlock = true;
    quality = 1;
    link = true;
    stereoMode = 0;
    inGainLink = true;
    outGainLink = true;
    autoGainIn = false;
    autoGainOut = false;
    laneABypass = false;
    laneBBypass = false;
    for (std::size_t i = 0; i < numFloatParameters; ++i)
        floatField (i)->set (floatDefaults[i]);
}
} // namespace tamberlune

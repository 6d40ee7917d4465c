#include "ParameterIds.h"

#include <cstring>

namespace tamberlune
{
const std::array<const char*, numParameters> parameterIds {
    "enabled",     "bypass",       "dcBlock",       "quality",       "link",          "stereoMode",   "inGainLink",
    "outGainLink", "autoGainIn",   "autoGainOut",   "laneABypass",   "laneBBypass",   "mix",          "inputGain1",
    "inputGain2",  "outputTrim",   "outputTrim2",   "drive",         "drive2",        "bias",         "bias2",
    "hysteresis",  "hysteresis2",  "saturation",    "saturation2",   "memory",        "memory2",      "coupling",
    "coupling2",   "barkhausen",   "barkhausen2",   "lowMidHz1",     "lowMidHz2",     "midHighHz1",   "midHighHz2",
    "bandMixLo1",  "bandMixLo2",   "bandMixMid1",   "bandMixMid2",   "bandMixHi1",    "bandMixHi2",   "biasLo",
    "biasLo2",     "biasHi",       "biasHi2",       "saturationLo",  "saturationLo2", "saturationHi", "saturationHi2",
    "memoryLo",    "memoryLo2",    "memoryHi",      "memoryHi2",     "driveLo",       "driveLo2",     "driveHi",
    "driveHi2",    "hysteresisLo", "hysteresisLo2", "hysteresisHi",  "hysteresisHi2", "couplingLo",   "couplingLo2",
    "couplingHi",  "couplingHi2",  "barkhausenLo",  "barkhausenLo2", "barkhausenHi",  "barkhausenHi2"
};

const std::array<LinkedPair, numLinkedPairs> linkedParameterPairs { {
    { "inputGain1", "inputGain2" },
    { "outputTrim", "outputTrim2" },
    { "drive", "drive2" },
    { "bias", "bias2" },
    { "hysteresis", "hysteresis2" },
    { "saturation", "saturation2" },
    { "memory", "memory2" },
    { "coupling", "coupling2" },
    { "barkhausen", "barkhausen2" },
    { "laneABypass", "laneBBypass" },
    { "lowMidHz1", "lowMidHz2" },
    { "midHighHz1", "midHighHz2" },
    { "bandMixLo1", "bandMixLo2" },
    { "bandMixMid1", "bandMixMid2" },
    { "bandMixHi1", "bandMixHi2" },
    { "biasLo", "biasLo2" },
    { "biasHi", "biasHi2" },
    { "saturationLo", "saturationLo2" },
    { "saturationHi", "saturationHi2" },
    { "memoryLo", "memoryLo2" },
    { "memoryHi", "memoryHi2" },
    { "driveLo", "driveLo2" },
    { "driveHi", "driveHi2" },
    { "hysteresisLo", "hysteresisLo2" },
    { "hysteresisHi", "hysteresisHi2" },
    { "couplingLo", "couplingLo2" },
    { "couplingHi", "couplingHi2" },
    { "barkhausenLo", "barkhausenLo2" },
    { "barkhausenHi", "barkhausenHi2" },
} };

int parameterIndex (const char* id) noexcept
{
    if (id == nullptr)
        return -1;
    for (std::size_t i = 0; i < parameterIds.size(); ++i)
        if (std::strcmp (parameterIds[i], id) == 0)
            return static_cast<int> (i);
    return -1;
}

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

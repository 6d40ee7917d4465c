/*
 * Lists in one compile-time table the ID, display name, range, default and stepping that each host
 * parameter must show. Tests walk the table by index, so a row's position in the array is part of
 * the contract as much as its values are.
 */
#pragma once

// The parameter contract every format keeps: what a host sees of each of the 69
// parameters, in the order it sees them. Switches and choices carry their index
// range and are stepped. The engine, VST3 and CLAP tests all check against it.

#include <array>

namespace test_support
{

// One row of the contract. Bounds and default are in the parameter's own units, not normalised to
// 0 to 1: drive runs from -24 to 24 and lowMidHz1 from 20 to 20000.
struct ContractParameter
{
    // The parameter's ID, the same form that cachedValue in CachedValues.h takes to find a cache
    // field.
    const char* id;
    // The name a host shows for the parameter, which is the string HostedPlugin::parameterNamed
    // compares against.
    const char* name;
    // Each default lies inside its own range. The crossover pairs start at opposite ends:
    // lowMidHz1 at 20 and midHighHz1 at 20000.
    double minimum, maximum, defaultValue;
    // True for switches and choices, whose ranges run over whole indexes, for example 0 to 3 for
    // the four positions of quality. False for continuous controls such as mix.
    bool stepped;
};

// The size 69 is fixed by the type. An extra row fails to compile, but a missing row quietly
// leaves a trailing entry with a null id, a null name and zero values. Adding or removing a
// parameter therefore means changing the count as well. Numbered pairs sit side by side, as in
// drive then drive2, or inputGain1 then inputGain2.
inline constexpr std::array<ContractParameter, 69> parameterContract { {
    { "enabled", "Enabled", 0.0, 1.0, 1.0, true },
    { "bypass", "Bypass", 0.0, 1.0, 0.0, true },
    { "dcBlock", "DC Block", 0.0, 1.0, 1.0, true },
    { "link", "Link L/R", 0.0, 1.0, 1.0, true },
    { "inGainLink", "Input Gain Link", 0.0, 1.0, 1.0, true },
    { "outGainLink", "Output Gain Link", 0.0, 1.0, 1.0, true },
    { "autoGainIn", "Input Auto Gain", 0.0, 1.0, 0.0, true },
    { "autoGainOut", "Output Auto Gain", 0.0, 1.0, 0.0, true },
    { "laneABypass", "Lane 1 Bypass", 0.0, 1.0, 0.0, true },
    { "laneBBypass", "Lane 2 Bypass", 0.0, 1.0, 0.0, true },
    { "quality", "Quality", 0.0, 3.0, 1.0, true },
    { "stereoMode", "Stereo Mode", 0.0, 1.0, 0.0, true },
    { "mix", "Mix", 0.0, 1.0, 1.0, false },
    { "inputGain1", "Input 1", -24.0, 24.0, 0.0, false },
    { "inputGain2", "Input 2", -24.0, 24.0, 0.0, false },
    { "outputTrim", "Output Trim", -24.0, 24.0, 0.0, false },
    { "outputTrim2", "Output Trim 2", -24.0, 24.0, 0.0, false },
    { "drive", "Drive", -24.0, 24.0, 0.0, false },
    { "drive2", "Drive 2", -24.0, 24.0, 0.0, false },
    { "bias", "Bias", -1.0, 1.0, 0.0, false },
    { "bias2", "Bias 2", -1.0, 1.0, 0.0, false },
    { "hysteresis", "Hysteresis", 0.0, 1.0, 0.5, false },
    { "hysteresis2", "Hysteresis 2", 0.0, 1.0, 0.5, false },
    { "saturation", "Saturation", 0.0, 1.0, 0.5, false },
    { "saturation2", "Saturation 2", 0.0, 1.0, 0.5, false },
    { "memory", "Memory", 0.0, 1.0, 0.5, false },
    { "memory2", "Memory 2", 0.0, 1.0, 0.5, false },
    { "coupling", "Coupling", 0.0, 1.0, 0.15, false },
    { "coupling2", "Coupling 2", 0.0, 1.0, 0.15, false },
    { "barkhausen", "Barkhausen", 0.0, 1.0, 0.0, false },
    { "barkhausen2", "Barkhausen 2", 0.0, 1.0, 0.0, false },
    { "lowMidHz1", "Low/Mid 1", 20.0, 20000.0, 20.0, false },
    { "lowMidHz2", "Low/Mid 2", 20.0, 20000.0, 20.0, false },
    { "midHighHz1", "Mid/High 1", 20.0, 20000.0, 20000.0, false },
    { "midHighHz2", "Mid/High 2", 20.0, 20000.0, 20000.0, false },
    { "bandMixLo1", "Band Mix Lo 1", 0.0, 1.0, 1.0, false },
    { "bandMixLo2", "Band Mix Lo 2", 0.0, 1.0, 1.0, false },
    { "bandMixMid1", "Band Mix Mid 1", 0.0, 1.0, 1.0, false },
    { "bandMixMid2", "Band Mix Mid 2", 0.0, 1.0, 1.0, false },
    { "bandMixHi1", "Band Mix Hi 1", 0.0, 1.0, 1.0, false },
    { "bandMixHi2", "Band Mix Hi 2", 0.0, 1.0, 1.0, false },
    { "biasLo", "Bias Lo", -1.0, 1.0, 0.0, false },
    { "biasLo2", "Bias Lo 2", -1.0, 1.0, 0.0, false },
    { "biasHi", "Bias Hi", -1.0, 1.0, 0.0, false },
    { "biasHi2", "Bias Hi 2", -1.0, 1.0, 0.0, false },
    { "saturationLo", "Saturation Lo", 0.0, 1.0, 0.5, false },
    { "saturationLo2", "Saturation Lo 2", 0.0, 1.0, 0.5, false },
    { "saturationHi", "Saturation Hi", 0.0, 1.0, 0.5, false },
    { "saturationHi2", "Saturation Hi 2", 0.0, 1.0, 0.5, false },
    { "memoryLo", "Memory Lo", 0.0, 1.0, 0.5, false },
    { "memoryLo2", "Memory Lo 2", 0.0, 1.0, 0.5, false },
    { "memoryHi", "Memory Hi", 0.0, 1.0, 0.5, false },
    { "memoryHi2", "Memory Hi 2", 0.0, 1.0, 0.5, false },
    { "driveLo", "Drive Lo", -24.0, 24.0, 0.0, false },
    { "driveLo2", "Drive Lo 2", -24.0, 24.0, 0.0, false },
    { "driveHi", "Drive Hi", -24.0, 24.0, 0.0, false },
    { "driveHi2", "Drive Hi 2", -24.0, 24.0, 0.0, false },
    { "hysteresisLo", "Hysteresis Lo", 0.0, 1.0, 0.5, false },
    { "hysteresisLo2", "Hysteresis Lo 2", 0.0, 1.0, 0.5, false },
    { "hysteresisHi", "Hysteresis Hi", 0.0, 1.0, 0.5, false },
    { "hysteresisHi2", "Hysteresis Hi 2", 0.0, 1.0, 0.5, false },
    { "couplingLo", "Coupling Lo", 0.0, 1.0, 0.15, false },
    { "couplingLo2", "Coupling Lo 2", 0.0, 1.0, 0.15, false },
    { "couplingHi", "Coupling Hi", 0.0, 1.0, 0.15, false },
    { "couplingHi2", "Coupling Hi 2", 0.0, 1.0, 0.15, false },
    { "barkhausenLo", "Barkhausen Lo", 0.0, 1.0, 0.0, false },
    { "barkhausenLo2", "Barkhausen Lo 2", 0.0, 1.0, 0.0, false },
    { "barkhausenHi", "Barkhausen Hi", 0.0, 1.0, 0.0, false },
    { "barkhausenHi2", "Barkhausen Hi 2", 0.0, 1.0, 0.0, false },
} };

} // namespace test_support

// The parameter layout: the 69 parameters in the order the host sees them.
#include "ExactParameterRange.h"
#include "FiniteBoolParameter.h"
#include "FiniteFloatParameter.h"
#include "ParameterText.h"
#include "TamberluneCore.h"

namespace tamberlune
{
namespace
{
using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::ParameterID pid (const char* id)
{
    return juce::ParameterID { id, 1 };
}

void addSwitch (Params& params, const char* id, const char* name, bool defaultValue)
{
    params.push_back (std::make_unique<FiniteBoolParameter> (
        pid (id), name, defaultValue,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([] (bool v, int n) { return onOffText (v, n); })
            .withValueFromStringFunction ([] (const juce::String& t) { return onOffFromText (t); })));
}

enum class Family
{
    percent,
    bipolarPercent,
    decibel,
    frequency
};

juce::AudioParameterFloatAttributes attributesFor (Family family)
{
    juce::AudioParameterFloatAttributes a;
    switch (family)
    {
        case Family::percent:
            return a.withStringFromValueFunction ([] (float v, int n) { return percentText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return percentFromText (t); });
        case Family::bipolarPercent:
            return a.withStringFromValueFunction ([] (float v, int n) { return bipolarPercentText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return bipolarPercentFromText (t); });
        case Family::decibel:
            return a.withStringFromValueFunction ([] (float v, int n) { return decibelText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return decibelFromText (t); });
        case Family::frequency:
            return a.withStringFromValueFunction ([] (float v, int n) { return frequencyText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return frequencyFromText (t); });
    }
    return a;
}

void addFloat (Params& params, const char* id, const char* name, juce::NormalisableRange<float> range,
               float defaultValue, Family family)
{
    params.push_back (
        std::make_unique<FiniteFloatParameter> (pid (id), name, range, defaultValue, attributesFor (family)));
}

juce::NormalisableRange<float> linear (float lo, float hi)
{
    // JUCE's single-precision linear conversions already give every value back exactly.
    return { lo, hi, 0.0f, 1.0f };
}

juce::NormalisableRange<float> crossoverRange()
{
    return makeExactRange (20.0f, 20000.0f, skewForCentre (20.0, 20000.0, 1000.0));
}

// A lane-1 / lane-2 pair of float parameters sharing range, default and texts.
void addPair (Params& params, const char* id1, const char* name1, const char* id2, const char* name2,
              juce::NormalisableRange<float> range, float defaultValue, Family family)
{
    addFloat (params, id1, name1, range, defaultValue, family);
    addFloat (params, id2, name2, range, defaultValue, family);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout TamberluneCore::createParameterLayout()
{
    Params p;
    addSwitch (p, "enabled", "Enabled", true);
    addSwitch (p, "bypass", "Bypass", false);
    addSwitch (p, "dcBlock", "DC Block", true);
    addSwitch (p, "link", "Link L/R", true);
    addSwitch (p, "inGainLink", "Input Gain Link", true);
    addSwitch (p, "outGainLink", "Output Gain Link", true);
    addSwitch (p, "autoGainIn", "Input Auto Gain", false);
    addSwitch (p, "autoGainOut", "Output Auto Gain", false);
    addSwitch (p, "laneABypass", "Lane 1 Bypass", false);
    addSwitch (p, "laneBBypass", "Lane 2 Bypass", false);
    p.push_back (std::make_unique<juce::AudioParameterChoice> (
        pid ("quality"), "Quality", juce::StringArray { "Live", "Design", "Mix", "Master" }, 1));
    p.push_back (std::make_unique<juce::AudioParameterChoice> (pid ("stereoMode"), "Stereo Mode",
                                                               juce::StringArray { "Stereo", "Mid/Side" }, 0));

    const auto unit = linear (0.0f, 1.0f);
    const auto bipolar = linear (-1.0f, 1.0f);
    const auto gain = linear (-24.0f, 24.0f);
    const auto crossover = crossoverRange();
    using F = Family;

    addFloat (p, "mix", "Mix", unit, 1.0f, F::percent);
    addPair (p, "inputGain1", "Input 1", "inputGain2", "Input 2", gain, 0.0f, F::decibel);
    addPair (p, "outputTrim", "Output Trim", "outputTrim2", "Output Trim 2", gain, 0.0f, F::decibel);
    addPair (p, "drive", "Drive", "drive2", "Drive 2", gain, 0.0f, F::decibel);
    addPair (p, "bias", "Bias", "bias2", "Bias 2", bipolar, 0.0f, F::bipolarPercent);
    addPair (p, "hysteresis", "Hysteresis", "hysteresis2", "Hysteresis 2", unit, 0.5f, F::percent);
    addPair (p, "saturation", "Saturation", "saturation2", "Saturation 2", unit, 0.5f, F::percent);
    addPair (p, "memory", "Memory", "memory2", "Memory 2", unit, 0.5f, F::percent);
    addPair (p, "coupling", "Coupling", "coupling2", "Coupling 2", unit, 0.15f, F::percent);
    addPair (p, "barkhausen", "Barkhausen", "barkhausen2", "Barkhausen 2", unit, 0.0f, F::percent);
    addPair (p, "lowMidHz1", "Low/Mid 1", "lowMidHz2", "Low/Mid 2", crossover, 20.0f, F::frequency);
    addPair (p, "midHighHz1", "Mid/High 1", "midHighHz2", "Mid/High 2", crossover, 20000.0f, F::frequency);
    addPair (p, "bandMixLo1", "Band Mix Lo 1", "bandMixLo2", "Band Mix Lo 2", unit, 1.0f, F::percent);
    addPair (p, "bandMixMid1", "Band Mix Mid 1", "bandMixMid2", "Band Mix Mid 2", unit, 1.0f, F::percent);
    addPair (p, "bandMixHi1", "Band Mix Hi 1", "bandMixHi2", "Band Mix Hi 2", unit, 1.0f, F::percent);
    addPair (p, "biasLo", "Bias Lo", "biasLo2", "Bias Lo 2", bipolar, 0.0f, F::bipolarPercent);
    addPair (p, "biasHi", "Bias Hi", "biasHi2", "Bias Hi 2", bipolar, 0.0f, F::bipolarPercent);
    addPair (p, "saturationLo", "Saturation Lo", "saturationLo2", "Saturation Lo 2", unit, 0.5f, F::percent);
    addPair (p, "saturationHi", "Saturation Hi", "saturationHi2", "Saturation Hi 2", unit, 0.5f, F::percent);
    addPair (p, "memoryLo", "Memory Lo", "memoryLo2", "Memory Lo 2", unit, 0.5f, F::percent);
    addPair (p, "memoryHi", "Memory Hi", "memoryHi2", "Memory Hi 2", unit, 0.5f, F::percent);
    addPair (p, "driveLo", "Drive Lo", "driveLo2", "Drive Lo 2", gain, 0.0f, F::decibel);
    addPair (p, "driveHi", "Drive Hi", "driveHi2", "Drive Hi 2", gain, 0.0f, F::decibel);
    addPair (p, "hysteresisLo", "Hysteresis Lo", "hysteresisLo2", "Hysteresis Lo 2", unit, 0.5f, F::percent);
    addPair (p, "hysteresisHi", "Hysteresis Hi", "hysteresisHi2", "Hysteresis Hi 2", unit, 0.5f, F::percent);
    addPair (p, "couplingLo", "Coupling Lo", "couplingLo2", "Coupling Lo 2", unit, 0.15f, F::percent);
    addPair (p, "couplingHi", "Coupling Hi", "couplingHi2", "Coupling Hi 2", unit, 0.15f, F::percent);
    addPair (p, "barkhausenLo", "Barkhausen Lo", "barkhausenLo2", "Barkhausen Lo 2", unit, 0.0f, F::percent);
    addPair (p, "barkhausenHi", "Barkhausen Hi", "barkhausenHi2", "Barkhausen Hi 2", unit, 0.0f, F::percent);

    return { p.begin(), p.end() };
}
} // namespace tamberlune

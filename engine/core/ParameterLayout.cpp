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

std::unique_ptr<juce::RangedAudioParameter> makeSwitch (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<FiniteBoolParameter> (
        pid (id), name, defaultValue,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([] (bool v, int n) { return onOffText (v, n); })
            .withValueFromStringFunction ([] (const juce::String& t) { return onOffFromText (t); }));
}

juce::AudioParameterFloatAttributes attributesFor (ParameterTexts texts)
{
    juce::AudioParameterFloatAttributes a;
    switch (texts)
    {
        case ParameterTexts::percent:
            return a.withStringFromValueFunction ([] (float v, int n) { return percentText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return percentFromText (t); });
        case ParameterTexts::bipolarPercent:
            return a.withStringFromValueFunction ([] (float v, int n) { return bipolarPercentText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return bipolarPercentFromText (t); });
        case ParameterTexts::decibel:
            return a.withStringFromValueFunction ([] (float v, int n) { return decibelText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return decibelFromText (t); });
        case ParameterTexts::frequency:
            return a.withStringFromValueFunction ([] (float v, int n) { return frequencyText (v, n); })
                .withValueFromStringFunction ([] (const juce::String& t) { return frequencyFromText (t); });
        case ParameterTexts::onOff:
        case ParameterTexts::choice: break;
    }
    return a;
}

juce::NormalisableRange<float> rangeOf (const ParameterRange& range)
{
    // JUCE's single-precision linear conversions already give every value back exactly;
    // a skewed range converts in double precision.
    if (range.centre > 0.0f)
        return makeExactRange (range.start, range.end, skewForCentre (range.start, range.end, range.centre));
    return { range.start, range.end, 0.0f, 1.0f };
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterRow& info)
{
    switch (info.kind)
    {
        case ParameterKind::toggle: return makeSwitch (info.id, info.name, info.defaultValue >= 0.5f);
        case ParameterKind::choice:
        {
            juce::StringArray names;
            for (int i = 0; i < info.numChoices(); ++i)
                names.add (info.range.choiceNames[i]);
            return std::make_unique<juce::AudioParameterChoice> (pid (info.id), info.name, names,
                                                                 static_cast<int> (info.defaultValue));
        }
        case ParameterKind::continuous: break;
    }
    return std::make_unique<FiniteFloatParameter> (pid (info.id), info.name, rangeOf (info.range), info.defaultValue,
                                                   attributesFor (info.texts));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout TamberluneCore::createParameterLayout()
{
    Params p;
    for (const int index : parameterLayoutOrder)
        p.push_back (makeParameter (parameterTable[(size_t) index]));
    return { p.begin(), p.end() };
}
} // namespace tamberlune

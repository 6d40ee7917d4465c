// The parameter layout: the 69 parameters in the order the host sees them.
#include "engine/core/CachedChoiceParameter.h"
#include "engine/core/ExactParameterRange.h"
#include "engine/core/FiniteBoolParameter.h"
#include "engine/core/FiniteFloatParameter.h"
#include "engine/core/TamberluneCore.h"
#include "engine/parameters/ParameterText.h"

namespace tamberlune
{
namespace
{
using Params = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// Every parameter ID carries version hint 1.
juce::ParameterID pid (const char* id)
{
    return juce::ParameterID { id, 1 };
}

// Switches display and parse their values through onOffText and onOffFromText. The two lambdas
// capture nothing, so every switch shares the same conversion.
std::unique_ptr<juce::RangedAudioParameter> makeSwitch (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<FiniteBoolParameter> (
        pid (id), name, defaultValue,
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([] (bool v, int) { return juce::String (onOffText (v)); })
            .withValueFromStringFunction ([] (const juce::String& t) { return onOffFromText (t.toStdString()); }));
}

// The texts of the row's texts column; the row lives as long as the module (the table is static).
juce::AudioParameterFloatAttributes attributesFor (const ParameterRow& row)
{
    // Each lambda holds a reference to the row, not a copy of it. A continuous parameter therefore
    // formats and parses its values through the table row it was built from.
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([&row] (float v, int) { return juce::String (parameterValueText (row, v)); })
        .withValueFromStringFunction ([&row] (const juce::String& t)
                                      { return parameterValueFromText (row, t.toStdString()); });
}

juce::NormalisableRange<float> rangeOf (const ParameterRange& range)
{
    // JUCE's single-precision linear conversions already give every value back exactly;
    // a skewed range converts in double precision.
    if (range.centre > 0.0f)
        return makeExactRange (range.start, range.end, skewForCentre (range.start, range.end, range.centre));
    // This is the linear case, taken when the centre is 0 or less. An interval of 0 keeps the
    // range continuous, and a skew of 1 keeps it linear.
    return { range.start, range.end, 0.0f, 1.0f };
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterRow& info)
{
    switch (info.kind)
    {
        // The stored default becomes a bool at 0.5. For example, a default of 0.7 starts the
        // switch on, and 0.3 starts it off.
        case ParameterKind::toggle: return makeSwitch (info.id, info.name, info.defaultValue >= 0.5f);
        case ParameterKind::choice:
        {
            juce::StringArray names;
            // The choice names are the first numChoices() entries of the row's choiceNames. The
            // default index truncates the stored value, so 2.0 gives 2 and 1.9 gives 1.
            for (int i = 0; i < info.numChoices(); ++i)
                names.add (info.range.choiceNames[i]);
            return std::make_unique<CachedChoiceParameter> (pid (info.id), info.name, names,
                                                            static_cast<int> (info.defaultValue));
        }
        // A continuous row leaves the switch here and builds the float parameter below. Any other
        // kind value that no case names also ends up there.
        case ParameterKind::continuous: break;
    }
    return std::make_unique<FiniteFloatParameter> (pid (info.id), info.name, rangeOf (info.range), info.defaultValue,
                                                   attributesFor (info));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout TamberluneCore::createParameterLayout()
{
    Params p;
    // parameterLayoutOrder lists table indices in the order the host sees them, so a parameter's
    // place for the host can differ from its place in the table.
    for (const int index : parameterLayoutOrder)
        p.push_back (makeParameter (parameterTable[(size_t) index]));
    // The layout takes over the unique_ptrs from the vector and keeps the order in which they were
    // pushed.
    return { p.begin(), p.end() };
}
} // namespace tamberlune

/*
 * Implements a float parameter that keeps its plain value in a cache field and ignores non-finite
 * normalised writes. Every get, set and text call converts through range, with plain values stored
 * and normalised values exchanged with the host. storeValueIn hands the value from the object's
 * own field to a cache field once. The text functions come from the attributes, or from defaults
 * built here.
 */
#include "engine/core/FiniteFloatParameter.h"

#include <cmath>

namespace tamberlune
{
FiniteFloatParameter::FiniteFloatParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                            juce::NormalisableRange<float> valueRange, float defaultPlain,
                                            const juce::AudioParameterFloatAttributes& attributes)
    : juce::RangedAudioParameter (parameterID, parameterName, attributes.getAudioProcessorParameterWithIDAttributes()),
      range (valueRange),
      ownValue (defaultPlain),
      defaultPlainValue (defaultPlain),
      stringFromValue (attributes.getStringFromValueFunction()),
      valueFromString (attributes.getValueFromStringFunction())
{
    if (stringFromValue == nullptr)
        stringFromValue = [] (float v, int length)
        {
            juce::String text (v, 7);
            return length > 0 ? text.substring (0, length) : text;
        };
    if (valueFromString == nullptr)
        valueFromString = [] (const juce::String& text) { return text.getFloatValue(); };
}

void FiniteFloatParameter::setValue (float newValue)
{
    // NaN or an infinity leaves the value unchanged; a finite value is converted to plain through
    // range before it is stored, so the cache always holds plain values.
    if (std::isfinite (newValue))
        value->set (convertFrom0to1 (newValue));
}

void FiniteFloatParameter::storeValueIn (ParameterCache::Field<float>& field) noexcept
{
    // The field takes the current value before value points at it, so a write made before the
    // handover survives in the cache.
    field.set (value->get());
    value = &field;
}

juce::String FiniteFloatParameter::getText (float normalised, int maximumLength) const
{
    // The normalised argument is shown as its plain value, so the text matches what the cache
    // would hold for it.
    return stringFromValue (convertFrom0to1 (normalised), maximumLength);
}

float FiniteFloatParameter::getValueForText (const juce::String& text) const
{
    // The parsed plain value goes back through range to the normalised form that hosts expect.
    return convertTo0to1 (valueFromString (text));
}
} // namespace tamberlune

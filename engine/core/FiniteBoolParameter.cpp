/*
 * Implements an on/off parameter whose state is a cache field. setValue drops non-finite input and
 * stores the rounded step, and storeValueIn moves the state from the object's own field into the
 * cache's. Text goes through the attribute functions, or through On/Off defaults when none are
 * given.
 */
#include "engine/core/FiniteBoolParameter.h"

#include <cmath>

namespace tamberlune
{
FiniteBoolParameter::FiniteBoolParameter (const juce::ParameterID& parameterID, const juce::String& parameterName,
                                          bool defaultValue, const juce::AudioParameterBoolAttributes& attributes)
    : juce::RangedAudioParameter (parameterID, parameterName, attributes.getAudioProcessorParameterWithIDAttributes()),
      ownValue (defaultValue),
      defaultNormalised (defaultValue ? 1.0f : 0.0f),
      stringFromBool (attributes.getStringFromValueFunction()),
      boolFromString (attributes.getValueFromStringFunction())
{
    if (stringFromBool == nullptr)
        stringFromBool = [] (bool on, int) { return juce::String (on ? "On" : "Off"); };
    if (boolFromString == nullptr)
        boolFromString = [] (const juce::String& text) { return text.getIntValue() != 0; };
}

void FiniteBoolParameter::setValue (float newValue)
{
    // Held as the step it plays, so what a host reads back is what a saved state keeps.
    if (std::isfinite (newValue))
        value->set (newValue >= 0.5f);
}

void FiniteBoolParameter::storeValueIn (ParameterCache::Field<bool>& field) noexcept
{
    // The field takes the current state before value points at it, so no earlier write is lost;
    // from then on ownValue is no longer read or written.
    field.set (value->get());
    value = &field;
}

juce::String FiniteBoolParameter::getText (float normalised, int maximumLength) const
{
    // Text uses the same 0.5 threshold as setValue, so it names the state that the value would
    // produce.
    return stringFromBool (normalised >= 0.5f, maximumLength);
}

float FiniteBoolParameter::getValueForText (const juce::String& text) const
{
    return boolFromString (text) ? 1.0f : 0.0f;
}
} // namespace tamberlune

#pragma once

#include "engine/parameters/ParameterCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tamberlune
{
/** A continuous parameter that behaves like juce::AudioParameterFloat, except that a
    normalised value that is not a finite number (NaN or an infinity, as a format layer
    may pass on from a host's automation) is ignored: the parameter keeps its value.
    Its plain value lives in the audio thread's parameter cache once storeValueIn has
    moved it there: a change reaches the lanes with that one store, no listener between.

    Threads: getValue and setValue are lock-free and may run on any thread; storeValueIn
    runs once, while the parameter is not shared yet (the core's construction); the text
    functions are those given in the attributes. */
class FiniteFloatParameter final : public juce::RangedAudioParameter
{
public:
    FiniteFloatParameter (const juce::ParameterID& parameterID, const juce::String& name,
                          juce::NormalisableRange<float> range, float defaultPlainValue,
                          const juce::AudioParameterFloatAttributes& attributes);

    /** The plain value. */
    float get() const noexcept { return value->get(); }

    /** From now on the value lives in this field (which takes the current value). */
    void storeValueIn (ParameterCache::Field<float>& field) noexcept;

    float getValue() const override { return convertTo0to1 (value->get()); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return convertTo0to1 (defaultPlainValue); }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    const juce::NormalisableRange<float> range;
    ParameterCache::Field<float> ownValue;
    ParameterCache::Field<float>* value = &ownValue;
    const float defaultPlainValue;
    std::function<juce::String (float, int)> stringFromValue;
    std::function<float (const juce::String&)> valueFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteFloatParameter)
};
} // namespace tamberlune

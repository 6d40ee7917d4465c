#pragma once

#include "engine/parameters/ParameterCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tamberlune
{
/** An on/off parameter that behaves like juce::AudioParameterBool, except that a
    normalised value that is not a finite number (NaN or an infinity, as a format layer
    may pass on from a host's automation) is ignored: the switch keeps its state; and
    that any other value is held as the step it plays (0 below 0.5, else 1). Its state
    lives in the audio thread's parameter cache once storeValueIn has moved it there.

    Threads: getValue and setValue are lock-free and may run on any thread; storeValueIn
    runs once, while the parameter is not shared yet (the core's construction). */
class FiniteBoolParameter final : public juce::RangedAudioParameter
{
public:
    FiniteBoolParameter (const juce::ParameterID& parameterID, const juce::String& name, bool defaultValue,
                         const juce::AudioParameterBoolAttributes& attributes);

    bool get() const noexcept { return value->get(); }

    /** From now on the state lives in this field (which takes the current state). */
    void storeValueIn (ParameterCache::Field<bool>& field) noexcept;

    float getValue() const override { return value->get() ? 1.0f : 0.0f; }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultNormalised; }
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    ParameterCache::Field<bool> ownValue;
    ParameterCache::Field<bool>* value = &ownValue;
    const float defaultNormalised;
    std::function<juce::String (bool, int)> stringFromBool;
    std::function<bool (const juce::String&)> boolFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteBoolParameter)
};
} // namespace tamberlune

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace tamberlune
{
/** An on/off parameter that behaves like juce::AudioParameterBool, except that a
    normalised value that is not a finite number (NaN or an infinity, as a format layer
    may pass on from a host's automation) is ignored: the switch keeps its state; and
    that any other value is held as the step it plays (0 below 0.5, else 1).

    Threads: getValue and setValue are lock-free and may run on any thread. */
class FiniteBoolParameter final : public juce::RangedAudioParameter
{
public:
    FiniteBoolParameter (const juce::ParameterID& parameterID, const juce::String& name, bool defaultValue,
                         const juce::AudioParameterBoolAttributes& attributes);

    bool get() const noexcept { return value.load() >= 0.5f; }

    float getValue() const override { return value.load(); }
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
    std::atomic<float> value;
    const float defaultNormalised;
    std::function<juce::String (bool, int)> stringFromBool;
    std::function<bool (const juce::String&)> boolFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteBoolParameter)
};
} // namespace tamberlune

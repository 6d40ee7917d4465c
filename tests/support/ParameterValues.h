#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <stdexcept>
#include <string>

namespace test_support
{

/** A processor's parameter by ID; throws when there is none (a test's mistake). */
inline juce::RangedAudioParameter& parameterOf (juce::AudioProcessor& processor, const char* id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ranged != nullptr && ranged->getParameterID() == id)
            return *ranged;
    throw std::runtime_error (std::string ("no parameter ") + id);
}

/** Sets a parameter to a plain (unnormalised) value the way host automation does. */
inline void setPlain (juce::AudioProcessor& processor, const char* id, float value)
{
    auto& p = parameterOf (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

/** A parameter's current plain (unnormalised) value. */
inline float plain (juce::AudioProcessor& processor, const char* id)
{
    auto& p = parameterOf (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

} // namespace test_support

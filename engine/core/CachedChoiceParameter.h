#pragma once

#include "engine/parameters/ParameterCache.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tamberlune
{
/** A juce::AudioParameterChoice that also stores its index in the audio thread's parameter
    cache, once storeIndexIn has named the field: a change reaches the lanes with that one
    store, no listener between.

    Threads: as juce::AudioParameterChoice (setValue on any thread); storeIndexIn runs once,
    while the parameter is not shared yet (the core's construction). */
class CachedChoiceParameter final : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

    /** From now on every change stores the index in this field (which takes the current one). */
    void storeIndexIn (ParameterCache::Field<int>& field) noexcept;

private:
    void valueChanged (int newIndex) override;

    ParameterCache::Field<int>* cached = nullptr;
};
} // namespace tamberlune

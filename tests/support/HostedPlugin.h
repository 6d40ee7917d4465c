#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace tamberlune::testing
{
/** Loads the built Tamberlune.vst3 through JUCE's VST3 hosting. */
struct HostedPlugin
{
    static juce::File bundle();
    static juce::PluginDescription description();
    /** A new instance, or nullptr with the error in errorMessage. */
    static std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 48000.0, int blockSize = 512,
                                                              juce::String* errorMessage = nullptr);
    /** The plug-in's state as the host saves it. */
    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin);
    /** A parameter by its name, or nullptr. */
    static juce::AudioProcessorParameter* parameterNamed (juce::AudioProcessor& plugin, const juce::String& name);
};
} // namespace tamberlune::testing

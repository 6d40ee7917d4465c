/*
 * Finds the plug-in bundle at the path fixed at build time, scans it for a description, and builds
 * instances from that description. The last two helpers read the saved state of a loaded instance
 * and look up its parameters by name.
 */
#include "tests/support/HostedPlugin.h"

namespace tamberlune::testing
{
juce::File HostedPlugin::bundle()
{
    return juce::File (TAMBERLUNE_VST3_BUNDLE_PATH);
}

juce::PluginDescription HostedPlugin::description()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());
    // Only the first type the bundle declares is used; an empty description stands for none found.
    return types.isEmpty() ? juce::PluginDescription() : *types[0];
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::create (double sampleRate, int blockSize,
                                                                 juce::String* errorMessage)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (description(), sampleRate, blockSize, error);
    if (errorMessage != nullptr)
        *errorMessage = error;
    return instance;
}

juce::MemoryBlock HostedPlugin::stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

juce::AudioProcessorParameter* HostedPlugin::parameterNamed (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (256) == name)
            return p;
    return nullptr;
}
} // namespace tamberlune::testing

/*
 * Collects the support panel's system summary. makeSupportSystemInfo fills it from the product
 * record, the processor's wrapper type, channel counts, block size and sample rate, the running
 * system and the detected host. wrapperTypeName and channelLayoutName turn the format and the
 * channel counts into the text the panel shows.
 */
#include "editor/SupportSystemInfo.h"

namespace tamberlune
{

juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type)
{
    switch (type)
    {
        case juce::AudioProcessor::wrapperType_VST: return "VST";
        case juce::AudioProcessor::wrapperType_VST3: return "VST3";
        case juce::AudioProcessor::wrapperType_AudioUnit: return "AU";
        case juce::AudioProcessor::wrapperType_AudioUnitv3: return "AUv3";
        case juce::AudioProcessor::wrapperType_AAX: return "AAX";
        case juce::AudioProcessor::wrapperType_Standalone: return "Standalone";
        case juce::AudioProcessor::wrapperType_Unity: return "Unity";
        case juce::AudioProcessor::wrapperType_LV2: return "LV2";
        case juce::AudioProcessor::wrapperType_Undefined:
        // Undefined and any value not listed here fall back to "Unknown".
        default: return "Unknown";
    }
}

juce::String channelLayoutName (int numInputs, int numOutputs)
{
    // The tests run in order, so the larger count decides: (0, 0) gives "Mono", (1, 2) gives
    // "Stereo" and (2, 6) gives "2.6".
    if (numInputs <= 1 && numOutputs <= 1)
        return "Mono";
    if (numInputs <= 2 && numOutputs <= 2)
        return "Stereo";
    return juce::String (numInputs) + "." + juce::String (numOutputs);
}

quarnwell::ui_pro::controls::SupportDiagnosticsPanel::SystemInfo makeSupportSystemInfo (
    const juce::AudioProcessor& processor, const ProductInfo& product)
{
    quarnwell::ui_pro::controls::SupportDiagnosticsPanel::SystemInfo info;
    info.pluginName = product.name;
    info.version = product.version;
    info.format = wrapperTypeName (processor.wrapperType);
    info.architecture = "x64";
    info.pluginType = "Hysteresis / Saturation";
    info.osName = juce::SystemStats::getOperatingSystemName();
    info.cpuName = juce::SystemStats::getCpuModel();
    info.hostName = juce::PluginHostType().getHostDescription();
    // The channel counts are read before channelLayout, which is derived from them.
    info.numInputs = processor.getTotalNumInputChannels();
    info.numOutputs = processor.getTotalNumOutputChannels();
    info.channelLayout = channelLayoutName (info.numInputs, info.numOutputs);
    info.ramMb = juce::SystemStats::getMemorySizeInMegabytes();
    info.bufferSize = processor.getBlockSize();
    info.sampleRate = processor.getSampleRate();
    info.contactUrl = product.supportUrl;
    info.supportEmail = supportEmailAddress;
    info.manualUrl = product.userManualUrl;
    info.quickStartUrl = product.quickStartUrl;
    // Only a path is built here; getChildFile does not create the folders.
    info.configFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Quarnwell")
                            .getChildFile ("Tamberlune");
    return info;
}

} // namespace tamberlune

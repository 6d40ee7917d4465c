// Threads: message thread (the support panel asks when it opens); the names are pure functions.
#pragma once

#include "editor/ProductInfo.h"
#include "ui_pro/controls/SupportDiagnosticsPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tamberlune
{

/** The plug-in format a processor runs under, as the support panel shows it. */
juce::String wrapperTypeName (juce::AudioProcessor::WrapperType type);

/** "Mono" for at most one channel each way, "Stereo" for at most two, else "<in>.<out>". */
juce::String channelLayoutName (int numInputs, int numOutputs);

/** The maker's support address shown on the support panel. */
inline constexpr const char* supportEmailAddress = "support@quarnwell.com";

/** The system summary of the support panel, taken from the processor, the
    running system, the detected host and the product information. */
quarnwell::ui_pro::controls::SupportDiagnosticsPanel::SystemInfo makeSupportSystemInfo (
    const juce::AudioProcessor& processor, const ProductInfo& product);

} // namespace tamberlune

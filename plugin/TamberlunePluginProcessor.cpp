#include "TamberlunePluginProcessor.h"

#include "editor/TamberluneAudioProcessorEditor.h"
#include "ui_pro/style/FontFactory.h"

TamberlunePluginProcessor::TamberlunePluginProcessor() = default;

void TamberlunePluginProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // An instance that is only scanned never gets here, so a scan pays nothing for the text.
    if (! textPreparation.joinable() && ! quarnwell::ui_pro::style::isTextPrepared())
        textPreparation = std::thread ([] { quarnwell::ui_pro::style::prepareText(); });
    TamberluneAudioProcessor::prepareToPlay (newSampleRate, maximumExpectedSamplesPerBlock);
}

TamberlunePluginProcessor::~TamberlunePluginProcessor()
{
    if (textPreparation.joinable())
        textPreparation.join();
}

bool TamberlunePluginProcessor::hasEditor() const
{
    return true;
}

juce::AudioProcessorEditor* TamberlunePluginProcessor::createEditor()
{
    return new TamberluneAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TamberlunePluginProcessor();
}

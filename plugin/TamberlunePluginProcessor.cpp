#include "TamberlunePluginProcessor.h"

#include "editor/TamberluneAudioProcessorEditor.h"
#include "ui_pro/style/FontFactory.h"

TamberlunePluginProcessor::TamberlunePluginProcessor()
{
    if (! quarnwell::ui_pro::style::isTextPrepared())
        textPreparation = std::thread ([] { quarnwell::ui_pro::style::prepareText(); });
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

#include "TamberlunePluginProcessor.h"

#include "editor/TamberluneAudioProcessorEditor.h"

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

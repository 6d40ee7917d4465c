/*
 * Gives the engine's processor the product's editor and, on a prepareToPlay that finds no thread
 * started and the editor text unprepared, prepares that text on a background thread, which the
 * destructor joins.
 */
#include "plugin/TamberlunePluginProcessor.h"

#include "editor/EditorTextPreparation.h"
#include "editor/TamberluneAudioProcessorEditor.h"

TamberlunePluginProcessor::TamberlunePluginProcessor() = default;

void TamberlunePluginProcessor::prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // An instance that is only scanned never gets here, so a scan pays nothing for the text.
    if (! textPreparation.joinable() && ! isEditorTextPrepared())
        textPreparation = std::thread ([] { prepareEditorText(); });
    TamberluneAudioProcessor::prepareToPlay (newSampleRate, maximumExpectedSamplesPerBlock);
}

TamberlunePluginProcessor::~TamberlunePluginProcessor()
{
    // Joining keeps the thread from outliving the instance; a std::thread destroyed while still
    // joinable would call std::terminate.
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

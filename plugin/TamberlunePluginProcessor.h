#pragma once

#include "engine/TamberluneAudioProcessor.h"

#include <thread>

/** The processor the plug-in formats create (through createPluginFilter): the
    engine's processor with the product's editor. The host calls createEditor on
    the message thread; it never fails.

    The first instance of a session to be prepared for playing (prepareToPlay, on
    the host's thread while no block runs) prepares the editor's text (its
    typeface and JUCE's text tables) on a thread of its own, so that opening the
    first editor does not pay for it on the host's click; an editor opened
    sooner waits for it, and an editor of an instance never prepared makes the
    text itself. The thread ends before the instance does. */
class TamberlunePluginProcessor final : public TamberluneAudioProcessor
{
public:
    TamberlunePluginProcessor();
    ~TamberlunePluginProcessor() override;

    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

private:
    std::thread textPreparation;
};

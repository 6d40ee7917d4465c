#pragma once

#include "engine/TamberluneAudioProcessor.h"

/** The processor the plug-in formats create (through createPluginFilter): the
    engine's processor with the product's editor. The host calls createEditor on
    the message thread; it never fails. */
class TamberlunePluginProcessor final : public TamberluneAudioProcessor
{
public:
    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;
};

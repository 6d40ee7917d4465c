/*
 * A gtest fixture that owns a real processor and its editor. On the first processBlock it prepares
 * the processor for stereo at 48 kHz in 256-sample blocks, and it calls releaseResources on
 * teardown only if that preparation happened. The helpers read plain parameter values, set them
 * the way the host does, and reach the core's undo manager.
 */
#pragma once

#include "editor/ProductInfo.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

/** A real processor with its editor, off-screen, and a way to feed it audio. */
class ChromeFixture : public ::testing::Test
{
protected:
    TamberluneAudioProcessor processor;
    std::unique_ptr<TamberluneAudioProcessorEditor> editor { std::make_unique<TamberluneAudioProcessorEditor> (
        processor) };

    ~ChromeFixture() override
    {
        /* The editor is destroyed before releaseResources runs. */
        editor.reset();
        if (prepared)
            processor.releaseResources();
    }

    void prepare (int inputs, int outputs, double sampleRate)
    {
        processor.setPlayConfigDetails (inputs, outputs, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        prepared = true;
    }

    /** One block of a sine on the left channel and its inverse on the right (silence with level 0). */
    void processBlock (float level = 0.0f)
    {
        if (! prepared)
            prepare (2, 2, 48000.0);
        /* The buffer is sized for the larger of the input and output counts, so it is valid for
           both. */
        const int channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, (ch % 2 == 0 ? level : -level) * std::sin (0.05f * (float) i));
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    float parameterValue (const char* id) { return processor.getValueTreeState().getRawParameterValue (id)->load(); }

    void setParameter (const char* id, float plainValue)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        /* setValueNotifyingHost takes a normalised value, so the plain value is converted first. */
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    juce::UndoManager& undoManager() { return processor.getCore().getUndoManager(); }

    static constexpr int blockSize = 256;
    bool prepared = false;
};

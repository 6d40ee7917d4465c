/*
 * A gtest fixture with a real processor and its editor at 1672x868. The first call that processes
 * audio prepares the processor for stereo at 48 kHz in 512-sample blocks, and teardown releases
 * resources only if that happened. processSine keeps its phase between calls, so later blocks
 * continue the same sine. processMaterial keeps one programme-material source and builds a new one
 * only when the requested material changes. Parameter lookups throw on an unknown ID.
 */
#pragma once

#include "editor/CurveView.h"
#include "editor/LaneOuterPanel.h"
#include "editor/ProductControlArea.h"
#include "editor/TamberluneAudioProcessorEditor.h"
#include "engine/TamberluneAudioProcessor.h"
#include "tests/support/ParameterValues.h"
#include "tests/support/ProgrammeMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace tamberlune::testing
{

/** A real processor with its editor open at the design size. */
class EditorContent : public ::testing::Test
{
protected:
    TamberluneAudioProcessor processor;
    TamberluneAudioProcessorEditor editor { processor };

    EditorContent() { editor.setSize (1672, 868); }

    ~EditorContent() override
    {
        if (prepared)
            processor.releaseResources();
    }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        // Throws with the ID instead of returning null, so a misspelled ID fails the test with its
        // name.
        if (p == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *p;
    }

    // getValue is normalised; converting it gives the value in the parameter's own units.
    float plain (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    /** Sets a parameter the way host automation does. */
    void setPlain (const char* id, float value) { test_support::setPlain (processor, id, value); }

    juce::UndoManager& undoManager() { return processor.getCore().getUndoManager(); }
    // The number of steps the undo manager can currently undo.
    int undoSteps() { return undoManager().getUndoDescriptions().size(); }

    /** Runs blocks of a 220 Hz sine through the processor. */
    void processSine (int blocks, float amplitude = 0.4f)
    {
        prepareOnce();
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            // At 48 kHz the phase grows by 2π·220/48000, about 0.0288 rad, per sample; both
            // channels get the same sample.
            for (int i = 0; i < blockSize; ++i, phase += juce::MathConstants<double>::twoPi * 220.0 / sampleRate)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, amplitude * static_cast<float> (std::sin (phase)));
            processor.processBlock (buffer, midi);
        }
    }

    /** Runs blocks of material through the processor, going on from where
        the last blocks of the same material ended. */
    void processMaterial (int blocks, test_support::Material material)
    {
        prepareOnce();
        // A change of material builds a new source, so returning to a material used earlier starts
        // a new source instead of resuming the old one.
        if (! source.has_value() || sourceKind != material)
        {
            source.emplace (material, sampleRate);
            sourceKind = material;
        }
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            source->fill (buffer.getArrayOfWritePointers(), 2, blockSize);
            processor.processBlock (buffer, midi);
        }
    }

private:
    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;

    void prepareOnce()
    {
        if (prepared)
            return;
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        prepared = true;
    }

    bool prepared = false;
    double phase = 0.0;
    std::optional<test_support::ProgrammeMaterial> source;
    // Consulted only once a source exists, because the has_value check decides the first call.
    test_support::Material sourceKind = test_support::Material::silence;
};

} // namespace tamberlune::testing

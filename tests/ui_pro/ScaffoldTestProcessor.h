/*
 * Builds an audio processor whose parameter tree carries the switches, choices and gains that the
 * editor scaffold binds by ID, and returns the ID table that ties scaffold controls to them. The
 * processor does no audio work and keeps no state of its own; its only working part is the value
 * tree state, which the constructor builds from the static layout. Tests and pictures build the
 * processor first and then hand the scaffold its state together with the table from
 * scaffoldTestIds.
 */
#pragma once

// A stand-in processor with the parameters the editor scaffold binds (and a few
// alternatives), and the scaffold's ID table for them: the library's tests and
// pictures bind the scaffold to these, never to a product's parameters.
#include "ui_pro/controls/EffectEditorScaffold.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace quarnwell::ui_pro::testing
{

/** The scaffold's parameters: switches, stereo and lane-mode choices, four gains in dB. */
class ScaffoldTestProcessor : public juce::AudioProcessor
{
public:
    // The tree is built with no undo manager, and its parameters come from createLayout, so every
    // instance has the same IDs and defaults.
    ScaffoldTestProcessor() : state (*this, nullptr, "Parameters", createLayout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // Each ID is also used as the parameter's display name, and every parameter is created
        // with version 1.
        const auto addSwitch = [&] (const char* id, bool on) {
            layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, id, on));
        };
        // Every choice starts at index 0, which is the first entry given.
        const auto addChoice = [&] (const char* id, juce::StringArray choices) {
            layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, id, choices, 0));
        };
        // These switches all start off.
        for (const auto* id : { "bypass", "link", "laneABypass", "laneBBypass", "laneAEnable", "outGainLink",
                                "autoGainIn", "autoGainOut" })
            addSwitch (id, false);
        // The input gain link is the only switch that starts on.
        addSwitch ("inGainLink", true);
        addChoice ("stereoMode", { "Stereo", "Mid/Side" });
        // stereoWidthMode, laneMode and laneAEnable are not named in scaffoldTestIds, so a test
        // has to bind them itself.
        addChoice ("stereoWidthMode", { "Stereo", "Mid/Side", "Wide" });
        addChoice ("laneMode", { "Linked", "Dual", "Linked M/S", "Mid/Side" });
        // Each gain runs from -24 to +24 dB and starts at 0, shown as text with one decimal and "
        // dB", e.g. 3.5 becomes "3.5 dB".
        for (const auto* id : { "inputGain1", "inputGain2", "outputTrim", "outputTrim2" })
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID { id, 1 }, id, juce::NormalisableRange<float> (-24.0f, 24.0f), 0.0f,
                juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (
                    [] (float value, int) { return juce::String (value, 1) + " dB"; })));
        return layout;
    }

    const juce::String getName() const override { return "ScaffoldTest"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // There is no editor here, because the scaffold is built separately around this processor.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

/** The scaffold bound to ScaffoldTestProcessor's parameters: a two-entry stereo-mode
    choice, lane power through the bypass switches, no lane-mode choice. */
inline controls::EffectEditorScaffold::ParameterIds scaffoldTestIds()
{
    // Fields not set here keep the defaults that ParameterIds gives them.
    controls::EffectEditorScaffold::ParameterIds ids;
    ids.masterBypassId = "bypass";
    ids.linkId = "link";
    ids.stereoModeId = "stereoMode";
    // Index 1 of stereoMode's two choices is "Mid/Side", so selecting it puts the scaffold in
    // mid/side.
    ids.midSideChoiceIndex = 1;
    ids.laneABypassId = "laneABypass";
    ids.laneBBypassId = "laneBBypass";
    ids.inGainLinkId = "inGainLink";
    ids.outGainLinkId = "outGainLink";
    ids.autoGainInId = "autoGainIn";
    ids.autoGainOutId = "autoGainOut";
    ids.inputGainAId = "inputGain1";
    ids.inputGainBId = "inputGain2";
    ids.outputTrimAId = "outputTrim";
    ids.outputTrimBId = "outputTrim2";
    return ids;
}

} // namespace quarnwell::ui_pro::testing

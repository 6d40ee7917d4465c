// Threads: message thread only, like every component. Its parameter attachments hear changes
// made on any thread and pass them to the message thread (JUCE's attachments do that).
#pragma once

#include "ui_pro/controls/GlobalIoPanel.h"
#include "ui_pro/controls/InputOutputPanel.h"
#include "ui_pro/controls/LaneStackPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace quarnwell::ui_pro::controls
{

/** A parameter-bound frame for an effect editor with one or two processing
    lanes: the lane column at the left and, in a 260-unit column at the right,
    the "GLOBAL" block over the "INPUT"/"OUTPUT" gain block.

    Every switch and knob of those panels is bound by ID to a parameter of the
    given state; the lane mode, lane colours, single-lane and auto-gain layouts
    and knob accents follow the parameters. A null ID, or one the state does
    not know, leaves its control disabled. The scaffold paints nothing itself. */
class EffectEditorScaffold : public juce::Component
{
public:
    /** The parameters the scaffold binds. Every ID is a parameter ID or null. */
    struct ParameterIds
    {
        const char* masterBypassId = nullptr;
        const char* linkId = nullptr;        // on = one lane
        const char* stereoModeId = nullptr;  // bool, or a choice (see midSideChoiceIndex)
        const char* laneABypassId = nullptr; // lane A power toggle, inverted
        const char* laneBBypassId = nullptr;
        const char* laneAEnableId = nullptr; // lane A power toggle, direct; preferred over the bypass
        const char* laneBEnableId = nullptr;
        const char* inGainLinkId = nullptr;
        const char* outGainLinkId = nullptr;
        const char* autoGainInId = nullptr;
        const char* autoGainOutId = nullptr;
        const char* inputGainAId = nullptr;
        const char* inputGainBId = nullptr;
        const char* outputTrimAId = nullptr;
        const char* outputTrimBId = nullptr;
        int midSideChoiceIndex = 1;             // the mid/side entry of a stereo-mode choice
        const char* laneModeChoiceId = nullptr; // one choice driving both the link and M/S switches
        /** Choice indices for: link on, M/S off; both off; both on; link off, M/S on. */
        std::array<int, 4> laneModeChoiceIndices { 0, 1, 2, 3 };
    };

    /** Fired after the link, M/S, lane-mode, lane power or gain-link state changed. */
    std::function<void()> onLayoutChanged;
    /** Fired after either "AUTO GAIN" toggle changed. */
    std::function<void()> onAutoGainChanged;

    EffectEditorScaffold (juce::AudioProcessorValueTreeState& state, const ParameterIds& ids, juce::Colour accent,
                          juce::Colour secondary, juce::UndoManager* undoManager);
    ~EffectEditorScaffold() override;

    /** Shows a control owned elsewhere in the "GLOBAL" block's slot. */
    void setGlobalExtraControl (juce::Component* control);

    /** Re-reads the parameters after many of them changed at once. */
    void refresh();

    LaneStackPanel& getLaneStack() noexcept { return laneStack; }
    GlobalIoPanel& getGlobalIoPanel() noexcept { return globalIoPanel; }
    InputOutputPanel& getInputOutputPanel() noexcept { return inputOutputPanel; }

    void resized() override;

private:
    juce::RangedAudioParameter* findParameter (const char* id) const;
    /** The parameter, or null after disabling the control that it would drive. */
    juce::RangedAudioParameter* parameterOrDisable (const char* id, juce::Component& control) const;
    /** The current plain value of a parameter; 0 when the ID is null or unknown. */
    float rawValue (const char* id) const;
    void fireLayoutChanged();
    void fireAutoGainChanged();

    void wireBoolButton (const char* id, juce::Button& button, std::unique_ptr<juce::ButtonParameterAttachment>& slot,
                         std::function<void()> onChange);
    void wireLaneEnableButton (const char* id, juce::Button& button, std::unique_ptr<juce::ParameterAttachment>& slot,
                               std::function<void()> onChange, bool inverted);
    void wireMsModeButton();
    void wireLaneModeChoice();
    void wireKnob (const char* id, KnobControl& knob, std::unique_ptr<juce::ParameterAttachment>& slot);
    void syncFromParameters();

    juce::AudioProcessorValueTreeState& valueTreeState;
    ParameterIds ids;
    juce::UndoManager* undoManager;

    LaneStackPanel laneStack;
    GlobalIoPanel globalIoPanel;
    InputOutputPanel inputOutputPanel;

    std::unique_ptr<juce::ButtonParameterAttachment> masterBypassAttachment, linkAttachment, msModeButtonAttachment;
    std::unique_ptr<juce::ParameterAttachment> msModeChoiceAttachment, laneModeAttachment, laneAAttachment,
        laneBAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> inGainLinkAttachment, outGainLinkAttachment;
    std::unique_ptr<juce::ButtonParameterAttachment> autoGainInAttachment, autoGainOutAttachment;
    std::unique_ptr<juce::ParameterAttachment> inputGainAAttachment, inputGainBAttachment;
    std::unique_ptr<juce::ParameterAttachment> outputTrimAAttachment, outputTrimBAttachment;

    bool msModeIsChoice = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorScaffold)
};

} // namespace quarnwell::ui_pro::controls

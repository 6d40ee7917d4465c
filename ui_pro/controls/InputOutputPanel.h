// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/controls/LinkIconButton.h"
#include "ui_pro/controls/OnOffButton.h"
#include "ui_pro/primitives/SectionTitle.h"
#include "ui_pro/primitives/SidePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** The "INPUT" and "OUTPUT" gain rows (260 x 348): per row a title, gain knobs
    for lane A and lane B, a gain-link toggle and an "AUTO GAIN" toggle. The
    child controls are public so that the owner can bind them. */
class InputOutputPanel : public juce::Component
{
public:
    InputOutputPanel (juce::Colour accent, juce::Colour second);
    ~InputOutputPanel() override;

    void setSingleLane (bool shouldBeSingle);
    void setInputAutoGain (bool shouldBeAuto);
    void setOutputAutoGain (bool shouldBeAuto);
    bool isSingleLane() const noexcept { return singleLane; }
    bool isInputAutoGain() const noexcept { return inputAutoGain; }
    bool isOutputAutoGain() const noexcept { return outputAutoGain; }

    void resized() override;

    primitives::SidePanel panel;
    primitives::SectionTitle inputTitle { "INPUT" }, outputTitle { "OUTPUT" };
    juce::Label inputLinkLabel, outputLinkLabel;
    KnobControl inputGainA, inputGainB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainA, outputGainB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    bool singleLane = false;
    bool inputAutoGain = false;
    bool outputAutoGain = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputOutputPanel)
};

} // namespace quarnwell::ui_pro::controls

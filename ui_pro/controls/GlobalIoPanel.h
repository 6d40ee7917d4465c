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

/** The "GLOBAL" block: master bypass, link L/R and M/S switches and a slot for
    one control supplied from outside. Its natural size is 260 x 704; below the
    348-unit "GLOBAL" block it also lays out its own "INPUT" and "OUTPUT" gain
    rows, which lie outside its bounds when it is given only the upper block.
    The child controls are public so that the owner can bind them. */
class GlobalIoPanel : public juce::Component
{
public:
    GlobalIoPanel (juce::Colour accent, juce::Colour second);
    ~GlobalIoPanel() override;

    /** Shows a control owned elsewhere in the slot; nullptr empties it. Never deletes it. */
    void setExtraControl (juce::Component* control);
    juce::Component* getExtraControl() const noexcept { return extraControl.getComponent(); }

    /** Height of the slot, at least 180. */
    void setExtraControlHeight (int height);
    int getExtraControlHeight() const noexcept { return extraControlHeight; }
    juce::Rectangle<int> getExtraControlBounds() const;

    void setSingleLane (bool shouldBeSingle);
    void setInputAutoGain (bool shouldBeAuto);
    void setOutputAutoGain (bool shouldBeAuto);
    bool isSingleLane() const noexcept { return singleLane; }

    void resized() override;

    primitives::SidePanel upperPanel, lowerPanel;
    primitives::SectionTitle globalTitle { "GLOBAL" }, inputTitle { "INPUT" }, outputTitle { "OUTPUT" };
    juce::Label masterBypassLabel, linkLabel, msModeLabel, inputLinkLabel, outputLinkLabel;
    OnOffButton bypassButton;
    LinkIconButton linkButton;
    OnOffButton msModeButton;
    KnobControl inputGainA, inputGainB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainA, outputGainB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    int leftColumnWidth() const;

    // Not owned; forgets the control by itself should its owner delete it first.
    juce::Component::SafePointer<juce::Component> extraControl;
    int extraControlHeight = 180;
    bool singleLane = false;
    bool inputAutoGain = false;
    bool outputAutoGain = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalIoPanel)
};

} // namespace quarnwell::ui_pro::controls

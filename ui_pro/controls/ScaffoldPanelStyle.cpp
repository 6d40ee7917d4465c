/*
 * Applies the shared styling for the captions and gain knob of the global and input/output panels.
 * Both caption styles go through one helper, so they differ only in text, font height and colour.
 */
#include "ui_pro/controls/ScaffoldPanelStyle.h"

#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
// The zero border lets the text use the label's whole area. Refusing clicks for the label and its
// children lets mouse events reach the controls underneath.
void styleCaption (juce::Label& label, float fontHeight, juce::Colour colour)
{
    label.setJustificationType (juce::Justification::centred);
    label.setFont (style::sansFont (fontHeight, true));
    label.setColour (juce::Label::textColourId, colour);
    label.setBorderSize (juce::BorderSize<int> (0));
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

void styleSwitchLabel (juce::Label& label, const juce::String& text)
{
    // No notification is sent, so setting the text here triggers no label listeners.
    label.setText (text, juce::dontSendNotification);
    styleCaption (label, 10.5f, style::palette().textSecondary);
}

void styleLinkLabel (juce::Label& label)
{
    label.setText ("LINK", juce::dontSendNotification);
    styleCaption (label, 11.0f, style::palette().textPrimary);
}

void styleGainKnob (KnobControl& knob)
{
    knob.setLabel ("GAIN");
    knob.setMaxKnobDiameter (60);
}

} // namespace quarnwell::ui_pro::controls

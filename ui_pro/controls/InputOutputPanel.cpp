/*
 * Builds a standalone 260 x 348 panel holding the "INPUT" and "OUTPUT" gain rows. Its layout
 * matches the lower block of GlobalIoPanel. The single-lane and auto-gain setters store their flag
 * and lay out again only on a change, and resized hands each row to GainRowLayout.
 */
#include "ui_pro/controls/InputOutputPanel.h"

#include "ui_pro/controls/GainRowLayout.h"
#include "ui_pro/controls/ScaffoldPanelStyle.h"

namespace quarnwell::ui_pro::controls
{

InputOutputPanel::InputOutputPanel (juce::Colour accent, juce::Colour /*second*/)
    : inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent)
{
    // The background panel takes no clicks, so presses on bare background reach this component and
    // not the panel.
    panel.setInterceptsMouseClicks (false, false);
    styleLinkLabel (inputLinkLabel);
    styleLinkLabel (outputLinkLabel);
    for (auto* knob : { &inputGainA, &inputGainB, &outputGainA, &outputGainB })
        styleGainKnob (*knob);
    inputAutoGainButton.setText ("AUTO GAIN");
    outputAutoGainButton.setText ("AUTO GAIN");

    // The panel is added first, so it lies behind every title, label and control added after it.
    addAndMakeVisible (panel);
    addAndMakeVisible (inputTitle);
    addAndMakeVisible (outputTitle);
    addAndMakeVisible (inputLinkLabel);
    addAndMakeVisible (outputLinkLabel);
    addAndMakeVisible (inputLinkButton);
    addAndMakeVisible (inputGainA);
    addAndMakeVisible (inputGainB);
    addAndMakeVisible (inputAutoGainButton);
    addAndMakeVisible (outputLinkButton);
    addAndMakeVisible (outputGainA);
    addAndMakeVisible (outputGainB);
    addAndMakeVisible (outputAutoGainButton);

    // Setting the size runs resized, which places both rows before the panel is first shown.
    setSize (260, 348);
}

InputOutputPanel::~InputOutputPanel() = default;

void InputOutputPanel::setSingleLane (bool shouldBeSingle)
{
    // An unchanged flag returns at once, here and in both auto-gain setters, so no needless
    // relayout happens.
    if (shouldBeSingle == singleLane)
        return;
    singleLane = shouldBeSingle;
    resized();
}

void InputOutputPanel::setInputAutoGain (bool shouldBeAuto)
{
    if (shouldBeAuto == inputAutoGain)
        return;
    inputAutoGain = shouldBeAuto;
    resized();
}

void InputOutputPanel::setOutputAutoGain (bool shouldBeAuto)
{
    if (shouldBeAuto == outputAutoGain)
        return;
    outputAutoGain = shouldBeAuto;
    resized();
}

void InputOutputPanel::resized()
{
    const int w = getWidth();
    // The rows are 172 units apart, at 12 and 184. A row's knob bottom is 12 + 22 + 4 + 104 = 142
    // and its toggle ends at 174, so the rows do not overlap.
    panel.setBounds (getLocalBounds());
    GainRowLayout { inputTitle, inputLinkLabel, inputLinkButton, inputGainA, inputGainB, inputAutoGainButton }.layout (
        12, w, singleLane, inputAutoGain);
    GainRowLayout { outputTitle, outputLinkLabel, outputLinkButton, outputGainA, outputGainB, outputAutoGainButton }
        .layout (184, w, singleLane, outputAutoGain);
}

} // namespace quarnwell::ui_pro::controls

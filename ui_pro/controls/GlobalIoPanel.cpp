/*
 * Builds the 260 x 704 "GLOBAL" panel, whose lower half repeats the "INPUT"/"OUTPUT" gain rows.
 * The constructor styles and adds the children. Each setter stores a slot height or layout flag
 * and runs resized only when the value changes. resized splits the upper block into a left column,
 * about 61.8% of the inner width, holding the outside control's slot and the master bypass, and a
 * right column holding the link and M/S switches. It then hands the two gain rows to
 * GainRowLayout. The outside control is held through a SafePointer and is placed again on every
 * layout.
 */
#include "ui_pro/controls/GlobalIoPanel.h"

#include "ui_pro/controls/GainRowLayout.h"
#include "ui_pro/controls/ScaffoldPanelStyle.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{

namespace
{
constexpr int blockHeight = 348;
constexpr int minimumExtraHeight = 180;
constexpr int titleTop = 42; // below the "GLOBAL" title
} // namespace

GlobalIoPanel::GlobalIoPanel (juce::Colour accent, juce::Colour /*second*/)
    : bypassButton (accent),
      linkButton (accent),
      msModeButton (accent),
      inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent)
{
    // The background panels take no clicks, so presses on bare background reach this panel and not
    // the panels.
    upperPanel.setInterceptsMouseClicks (false, false);
    lowerPanel.setInterceptsMouseClicks (false, false);
    for (auto* knob : { &inputGainA, &inputGainB, &outputGainA, &outputGainB })
        styleGainKnob (*knob);

    // Children added first lie lowest: the panels go behind the titles, and the titles go behind
    // the controls added later.
    addAndMakeVisible (upperPanel);
    addAndMakeVisible (lowerPanel);
    addAndMakeVisible (globalTitle);
    addAndMakeVisible (inputTitle);
    addAndMakeVisible (outputTitle);

    styleSwitchLabel (masterBypassLabel, "MASTER BYPASS");
    styleSwitchLabel (linkLabel, "LINK L/R");
    styleSwitchLabel (msModeLabel, "M/S MODE");
    addAndMakeVisible (masterBypassLabel);
    addAndMakeVisible (linkLabel);
    addAndMakeVisible (msModeLabel);

    bypassButton.setText ("BYPASS");
    msModeButton.setText ("M/S");
    inputAutoGainButton.setText ("AUTO GAIN");
    outputAutoGainButton.setText ("AUTO GAIN");
    styleLinkLabel (inputLinkLabel);
    styleLinkLabel (outputLinkLabel);

    addAndMakeVisible (bypassButton);
    addAndMakeVisible (linkButton);
    addAndMakeVisible (msModeButton);
    addAndMakeVisible (inputLinkLabel);
    addAndMakeVisible (inputLinkButton);
    addAndMakeVisible (inputGainA);
    addAndMakeVisible (inputGainB);
    addAndMakeVisible (inputAutoGainButton);
    addAndMakeVisible (outputLinkLabel);
    addAndMakeVisible (outputLinkButton);
    addAndMakeVisible (outputGainA);
    addAndMakeVisible (outputGainB);
    addAndMakeVisible (outputAutoGainButton);

    // Setting the natural size runs resized, so every child has bounds before it is first shown.
    setSize (260, 704);
}

GlobalIoPanel::~GlobalIoPanel() = default;

int GlobalIoPanel::leftColumnWidth() const
{
    // For width 260 the inner width is 232, and 232 x 0.618 = 143.4 rounds to 143.
    const int innerWidth = juce::jmax (0, getWidth() - 28);
    return static_cast<int> (std::lround (static_cast<double> (innerWidth) * 0.618));
}

juce::Rectangle<int> GlobalIoPanel::getExtraControlBounds() const
{
    // With the left column at 143 the slot's x is 71 - 71 = 0, and its 170 width runs past the
    // column's end at 157. Its y, 42, equals the t that resized computes: title top 12 + height 22
    // + 8.
    return { leftColumnWidth() / 2 - 71, titleTop, 170, extraControlHeight };
}

void GlobalIoPanel::setExtraControl (juce::Component* control)
{
    // Passing the current control again does nothing, so it is not removed and re-added.
    if (control == extraControl.getComponent())
        return;

    if (extraControl != nullptr)
        removeChildComponent (extraControl.getComponent());

    extraControl = control;
    if (extraControl != nullptr)
    {
        // The slot is wider than its left column: keep the control below the
        // switches, so that presses on their overlapping edges reach the switches.
        addAndMakeVisible (extraControl.getComponent(), getIndexOfChildComponent (&bypassButton));
        extraControl->setBounds (getExtraControlBounds());
    }
}

void GlobalIoPanel::setExtraControlHeight (int height)
{
    // Heights below 180 are raised to 180, so a request for 120 becomes 180; an unchanged result
    // skips the relayout.
    const int newHeight = juce::jmax (minimumExtraHeight, height);
    if (newHeight == extraControlHeight)
        return;
    extraControlHeight = newHeight;
    resized();
}

void GlobalIoPanel::setSingleLane (bool shouldBeSingle)
{
    // An unchanged flag returns early, so repeated calls cost no layout pass; the same holds for
    // both auto-gain setters below.
    if (shouldBeSingle == singleLane)
        return;
    singleLane = shouldBeSingle;
    resized();
}

void GlobalIoPanel::setInputAutoGain (bool shouldBeAuto)
{
    if (shouldBeAuto == inputAutoGain)
        return;
    inputAutoGain = shouldBeAuto;
    resized();
}

void GlobalIoPanel::setOutputAutoGain (bool shouldBeAuto)
{
    if (shouldBeAuto == outputAutoGain)
        return;
    outputAutoGain = shouldBeAuto;
    resized();
}

void GlobalIoPanel::resized()
{
    const int w = getWidth();

    upperPanel.setBounds (0, 0, w, blockHeight);
    globalTitle.setBounds (14, 12, w - 28, 22);
    const int t = globalTitle.getBottom() + 8;

    const int innerWidth = juce::jmax (0, w - 28);
    const int lw = leftColumnWidth();
    const int rw = innerWidth - lw;

    // The divider stands at x lw + 14 (157 at width 260) and runs from t down to 336; jmax keeps
    // its end from rising above its start.
    upperPanel.setDivider (lw + 14, t, juce::jmax (t, 336));

    // The slot's x depends on the width, so the control is re-placed on each resize.
    if (extraControl != nullptr)
        extraControl->setBounds (getExtraControlBounds());

    // The bypass row sits below the slot, so a taller slot pushes it down: with the default 180
    // the label's top is 42 + 180 + 14 = 236.
    masterBypassLabel.setBounds (14, t + extraControlHeight + 14, lw, 14);
    bypassButton.setBounds (lw / 2 - 46, masterBypassLabel.getBottom() + 4, 120, 32);

    // This x centres the 70-wide link and M/S switches in the right column: at width 260, rw is 89
    // and bx is 157 + 44 - 35 = 166.
    const int bx = lw + 14 + rw / 2 - 35;
    linkLabel.setBounds (lw + 14, t, rw, 14);
    linkButton.setBounds (bx, linkLabel.getBottom() + 4, 70, 32);
    msModeLabel.setBounds (lw + 14, linkButton.getBottom() + 34, rw, 14);
    msModeButton.setBounds (bx, msModeLabel.getBottom() + 4, 70, 32);

    // The lower panel starts at 348 + 8 = 356 and is 348 high, so it ends at 704, the natural
    // height.
    lowerPanel.setBounds (0, blockHeight + 8, w, blockHeight);

    // The rows start at 368 and 540, which is 12 and 184 below the lower panel's top, the same
    // offsets InputOutputPanel uses inside its own bounds.
    GainRowLayout { inputTitle, inputLinkLabel, inputLinkButton, inputGainA, inputGainB, inputAutoGainButton }.layout (
        368, w, singleLane, inputAutoGain);
    GainRowLayout { outputTitle, outputLinkLabel, outputLinkButton, outputGainA, outputGainB, outputAutoGainButton }
        .layout (540, w, singleLane, outputAutoGain);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Places the six children of one gain row at fixed offsets from the row's top y and then sets
 * which are shown. The link label and toggle sit at the left, one knob or two knobs sit right of x
 * 70, and the "AUTO GAIN" toggle goes under the knobs.
 */
#include "ui_pro/controls/GainRowLayout.h"

namespace quarnwell::ui_pro::controls
{

void GainRowLayout::layout (int y, int width, bool singleLane, bool autoGain) const
{
    constexpr int knobHeight = 104;
    constexpr int autoGainWidth = 104;

    title.setBounds (12, y, width - 24, 22);
    const int knobTop = title.getBottom() + 4;

    linkLabel.setBounds (14, y + 68, 50, 14);
    linkButton.setBounds (23, linkLabel.getBottom() + 4, 32, 24);

    // The knob area is the width minus the 70-unit left margin and 14 units at the right; a width
    // of 260 gives 176, so each of two knobs is (176 - 4) / 2 = 86 wide and knob B starts at 160.
    const int knobArea = juce::jmax (0, width - 84);
    if (singleLane)
    {
        knobA.setBounds (width / 2 - 45, knobTop, 90, knobHeight);
    }
    else
    {
        const int knobWidth = juce::jmax (0, (knobArea - 4) / 2);
        knobA.setBounds (70, knobTop, knobWidth, knobHeight);
        knobB.setBounds (74 + knobWidth, knobTop, knobWidth, knobHeight);
    }

    // With two lanes and manual gain the toggle centres under the knob area: for width 260 that is
    // (176 - 104) / 2 + 70 = 106. Otherwise it centres in the whole width, at 130 - 52 = 78.
    const int autoGainX =
        (singleLane || autoGain) ? width / 2 - autoGainWidth / 2 : (knobArea - autoGainWidth) / 2 + 70;
    autoGainButton.setBounds (autoGainX, knobTop + 4 + knobHeight, autoGainWidth, 28);

    const bool linkShown = ! singleLane && ! autoGain;
    linkLabel.setVisible (linkShown);
    linkButton.setVisible (linkShown);
    knobA.setVisible (! autoGain);
    knobB.setVisible (linkShown);
    autoGainButton.setVisible (true);
}

} // namespace quarnwell::ui_pro::controls

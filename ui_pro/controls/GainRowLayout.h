// Threads: message thread only (it places components).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** The children of one "INPUT" or "OUTPUT" gain row, which layout places. */
struct GainRowLayout
{
    juce::Component& title;
    juce::Component& linkLabel;
    juce::Component& linkButton;
    juce::Component& knobA;
    juce::Component& knobB;
    juce::Component& autoGainButton;

    /** Places and shows the row at top y of a panel of the given width. With a
        single lane one centred knob remains; with automatic gain the knobs and
        the link controls give way to the centred "AUTO GAIN" toggle. */
    void layout (int y, int width, bool singleLane, bool autoGain) const;
};

} // namespace quarnwell::ui_pro::controls

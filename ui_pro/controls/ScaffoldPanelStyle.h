// Threads: message thread only (it styles components).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

class KnobControl;

/** Styling shared by the children of the global and input/output panels. */

/** A switch caption such as "MASTER BYPASS": centred, bold 10.5, secondary text colour, click-through. */
void styleSwitchLabel (juce::Label& label, const juce::String& text);

/** A gain-row "LINK" caption: centred, bold 11, primary text colour, click-through. */
void styleLinkLabel (juce::Label& label);

/** A gain knob: caption "GAIN", knob diameter up to 60. */
void styleGainKnob (KnobControl& knob);

} // namespace quarnwell::ui_pro::controls

// Threads: message thread only (it moves components between parents).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::overlays
{

/** Makes popup a visible child of host on top of its other children, taking
    it from any other parent first; a popup already on the host stays put. */
void moveToHost (juce::Component& popup, juce::Component& host);

/** Moves popup onto host (as moveToHost), spreads it over the host's whole
    area, brings it to the front and gives it the keyboard focus when it is
    on screen. */
void coverHost (juce::Component& popup, juce::Component& host);

} // namespace quarnwell::ui_pro::overlays

// Threads: message thread only (painting and setting up buttons).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look shared by the library's toggle buttons: a dark inset face that
    lights up in the accent while the button is on, and a wash while it is
    pressed or hovered. */
namespace quarnwell::ui_pro::controls
{

/** Drop shadow, face (lit when on) and rim, painted under the button's content. */
void paintToggleFrame (juce::Graphics& g, juce::Rectangle<float> bounds, bool on, juce::Colour accent);

/** A dark wash while pressed, else a faint light one while hovered, painted over the content. */
void paintToggleWash (juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down);

/** Sets a button up as the library's toggles behave: a click toggles it, and it
    never takes the keyboard focus, which none of them draws, so that no key
    (Tab, then Return or Space) toggles a control the user cannot see aimed at. */
void makeClickToggle (juce::Button& button);

} // namespace quarnwell::ui_pro::controls

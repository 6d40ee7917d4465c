#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look shared by the library's toggle buttons: a dark inset face that
    lights up in the accent while the button is on, and a wash while it is
    pressed or hovered. */
namespace quarnwell::ui_pro::controls
{

/** Drop shadow, face (lit when on) and rim, painted under the button's content. */
void paintToggleFrame (juce::Graphics& g, juce::Rectangle<float> bounds, bool on, juce::Colour accent);

/** A dark wash while pressed, else a faint light one while hovered, painted over the content. */
void paintToggleWash (juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down);

} // namespace quarnwell::ui_pro::controls

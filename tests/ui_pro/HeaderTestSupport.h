#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::testing
{

/** A mouse event at a local position of a component, with the given buttons held. */
inline juce::MouseEvent mouseAt (juce::Component& component, int x, int y,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position ((float) x, (float) y);
    return juce::MouseEvent (source, position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                             position, now, 1, false);
}

/** A left-button release at a local position. */
inline void clickAt (juce::Component& component, int x, int y,
                     juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    component.mouseUp (mouseAt (component, x, y, mods));
}

} // namespace quarnwell::ui_pro::testing

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test_support
{

/** The buttons JUCE reports while the left button is down (and in the mouseUp that releases it). */
inline juce::ModifierKeys leftButton()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
}

/** A mouse event at a local position of a component, as JUCE would send it. */
inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks = 1,
                                 juce::ModifierKeys mods = leftButton())
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position (x, y);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks,
                             false);
}

inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> position, int clicks = 1,
                                 juce::ModifierKeys mods = leftButton())
{
    return mouseAt (component, (float) position.x, (float) position.y, clicks, mods);
}

/** A button release at a local position: what finishes a click on most controls. */
inline void clickAt (juce::Component& component, float x, float y, juce::ModifierKeys mods = leftButton())
{
    component.mouseUp (mouseAt (component, x, y, 1, mods));
}

/** What a user's click does to a button: JUCE flips a toggling button with a synchronous click message. */
inline void click (juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState (! button.getToggleState(), juce::sendNotification);
    else
        button.triggerClick();
}

} // namespace test_support

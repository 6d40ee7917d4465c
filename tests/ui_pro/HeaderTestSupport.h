#pragma once

#include "ui_pro/controls/PresetSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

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

/** A preset selector where the editor's header puts it, in a window-sized top-level component. */
struct SelectorInWindow
{
    std::vector<juce::String> events; // outlives the selector, whose destruction reports a close
    juce::Component window;
    controls::PresetSelector selector;

    SelectorInWindow()
    {
        window.setSize (1672, 868);
        window.addAndMakeVisible (selector);
        selector.setBounds (1108, 18, 286, 32);
        selector.onPresetChosen = [this] (int key) { events.push_back ("chosen " + juce::String (key)); };
        selector.onBrowserClosed = logger ("closed");
    }

    /** A callback that records its name in events. */
    std::function<void()> logger (const char* name)
    {
        return [this, name] { events.push_back (name); };
    }
};

} // namespace quarnwell::ui_pro::testing

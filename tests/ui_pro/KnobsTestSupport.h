#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::testing
{

/** Counts the repaints that reach a component, through a stand-in cached image
    that the component owns while the counter lives. The component must outlive
    the counter; it is made visible and paints nothing of its own meanwhile. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new CountingImage (count));
        count = 0; // installing the image repaints once
    }

    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    int count = 0;

private:
    struct CountingImage : juce::CachedComponentImage
    {
        explicit CountingImage (int& counter) : n (counter) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++n; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++n; return false; }
        void releaseResources() override {}
        int& n;
    };

    juce::Component& component;
};

/** A mouse event at (x, y) of the component, as JUCE would send it. */
inline juce::MouseEvent mouseAt (juce::Component& component, float x, float y, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { x, y }, juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, { x, y }, now, clicks, false };
}

/** What a user's click does to a button: JUCE flips a toggling button with a synchronous click message. */
inline void click (juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState (! button.getToggleState(), juce::sendNotification);
    else
        button.triggerClick();
}

} // namespace quarnwell::ui_pro::testing

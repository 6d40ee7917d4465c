// Threads: message thread only (it places components).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::layout
{

/** The ordered list of child components a bar places at fixed rectangles.
    The strip does not own the components. */
class ItemStrip
{
public:
    struct Item
    {
        juce::Component* component = nullptr;
        juce::Rectangle<int> bounds;
    };

    /** Adds the component (or moves it when already present), makes it a
        visible child of the host if it is not one yet, and applies all bounds. */
    void add (juce::Component& host, juce::Component* component, juce::Rectangle<int> bounds);

    /** Sets every item's component to its stored bounds, in strip order. */
    void apply() const;

    const std::vector<Item>& getItems() const noexcept { return items; }

private:
    std::vector<Item> items;
};

} // namespace quarnwell::ui_pro::layout

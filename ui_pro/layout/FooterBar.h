// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/layout/ItemStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::layout
{

/** The inset strip at the bottom of an editor that carries the footer
    controls at fixed rectangles in the bar's own coordinates. */
class FooterBar : public juce::Component
{
public:
    /** Places a component (not owned) at bounds inside the bar. */
    void addItem (juce::Component* component, juce::Rectangle<int> bounds);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const ItemStrip& getItems() const noexcept { return items; }

private:
    ItemStrip items;

    JUCE_LEAK_DETECTOR (FooterBar)
};

} // namespace quarnwell::ui_pro::layout

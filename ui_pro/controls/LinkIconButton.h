// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** A toggle showing two overlapping chain links; they light up in the accent while on. */
class LinkIconButton : public juce::Button
{
public:
    explicit LinkIconButton (juce::Colour accentColour);
    ~LinkIconButton() override;

    juce::Colour getAccent() const noexcept { return accent; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkIconButton)
};

} // namespace quarnwell::ui_pro::controls

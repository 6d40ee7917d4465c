// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** A toggle with a power symbol that glows in the accent while on. */
class PowerButton : public juce::Button
{
public:
    explicit PowerButton (juce::Colour accentColour);
    ~PowerButton() override;

    void setAccent (juce::Colour newAccent);
    juce::Colour getAccent() const noexcept { return accent; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Path icon;
    juce::Colour accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerButton)
};

} // namespace quarnwell::ui_pro::controls

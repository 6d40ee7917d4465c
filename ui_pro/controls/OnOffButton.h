// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** A toggle with a text: its own caption, or "ON" / "OFF" when the caption is empty. */
class OnOffButton : public juce::Button
{
public:
    explicit OnOffButton (juce::Colour accentColour);
    ~OnOffButton() override;

    /** Replaces the caption; an empty caption shows "ON" / "OFF". */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    /** The text painted for the current state. */
    juce::String getDisplayedText() const;

    juce::Colour getAccent() const noexcept { return accent; }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour accent;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffButton)
};

} // namespace quarnwell::ui_pro::controls

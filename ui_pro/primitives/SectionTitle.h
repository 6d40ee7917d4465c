// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** A bold heading over an engraved double rule. Lets clicks through. */
class SectionTitle : public juce::Component
{
public:
    explicit SectionTitle (juce::String titleText);
    ~SectionTitle() override;

    void paint (juce::Graphics& g) override;

    const juce::String& getText() const noexcept { return text; }

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitle)
};

} // namespace quarnwell::ui_pro::primitives

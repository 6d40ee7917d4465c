// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::controls
{

/** One horizontal segmented bar (24 segments) growing to the right. Shows a linear
    gain in a -48 to +12 dB window; rises at once and falls by at most 36 dB per
    second of wall-clock time. Display only: takes no clicks. */
class SmallMeter : public juce::Component
{
public:
    static constexpr int numSegments = 24;

    SmallMeter();
    ~SmallMeter() override;

    void setLevel (float linear);
    /** The same as setLevel() with the clock reading given, in milliseconds. */
    void setLevelAt (float linear, double nowMs);
    void setColour (juce::Colour newColour);

    float getLevelDb() const noexcept { return levelDb; }
    juce::Colour getColour() const noexcept { return colour; }

    void paint (juce::Graphics& g) override;

private:
    float levelDb = -48.0f;
    double lastUpdateMs = 0.0;
    juce::Colour colour { 0xFF6A7178u };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallMeter)
};

} // namespace quarnwell::ui_pro::controls

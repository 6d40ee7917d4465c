// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/SmallMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quarnwell::ui_pro::controls
{

/** Two labelled small meters, one per row, each with the shown level in dB written
    at its right. Display only: takes no clicks. */
class MeterPair : public juce::Component
{
public:
    MeterPair (juce::String captionA, juce::String captionB);
    ~MeterPair() override;

    void setLevels (float aLinear, float bLinear);
    /** The same as setLevels() with the clock reading given, in milliseconds. */
    void setLevelsAt (float aLinear, float bLinear, double nowMs);
    void setColours (juce::Colour a, juce::Colour b);

    SmallMeter& getMeter (int row) noexcept { return meters[(size_t) (row != 0)]; }
    juce::Label& getCaptionLabel (int row) noexcept { return captionLabels[(size_t) (row != 0)]; }
    float getReadoutDb (int row) const noexcept { return readoutDb[(size_t) (row != 0)]; }

    /** "-" at the floor, otherwise the level with one decimal. */
    static juce::String readoutText (float db);
    /** Where the read-out of the meter with the given bounds is drawn. */
    static juce::Rectangle<int> readoutArea (juce::Rectangle<int> meter);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::array<SmallMeter, 2> meters;
    std::array<juce::Label, 2> captionLabels;
    std::array<float, 2> readoutDb { -60.0f, -60.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterPair)
};

} // namespace quarnwell::ui_pro::controls

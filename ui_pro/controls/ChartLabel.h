#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarnwell::ui_pro::controls
{

/** One text a chart lays out: the box it is drawn into, how it sits there and
    its font. Charts hand their labels out, so that an owner can keep other marks
    off them and tests can check that no two of them collide. Plain value type;
    measuring and drawing run on the message thread like any text layout. */
struct ChartLabel
{
    juce::String text;
    juce::Rectangle<int> box;
    juce::Justification justification { juce::Justification::centred };
    juce::Font font { juce::FontOptions {} };

    /** Width of the whole text in the font. */
    float textWidth() const;
    /** True when the whole text fits the box's width, so it is drawn without an ellipsis. */
    bool fits() const;
    /** What the text covers: its width (at most the box's) by the font's height
        (at most the box's), placed in the box as justified. */
    juce::Rectangle<float> inkBounds() const;
    /** True when the text's ink meets any of the areas. */
    bool touchesAny (const std::vector<juce::Rectangle<float>>& areas) const;
    /** Draws the text in the current colour; one that does not fit ends in an ellipsis. */
    void draw (juce::Graphics& g) const;
};

} // namespace quarnwell::ui_pro::controls

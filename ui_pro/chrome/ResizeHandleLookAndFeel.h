// Threads: message thread only, like every look-and-feel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quarnwell::ui_pro::chrome
{

/** The editor's corner resizer: a dot and two short diagonal strokes in the
    bottom-right corner that brighten on hover and take the accent while dragged. */
class ResizeHandleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging) override;

    /** Idle, hover or drag colour; dragging wins over hover. */
    static juce::Colour handleColour (bool isMouseOver, bool isMouseDragging);

    /** The three strokes in a w x h resizer; the first has zero length and
        marks the corner point. */
    static std::array<juce::Line<float>, 3> strokes (int w, int h);
};

} // namespace quarnwell::ui_pro::chrome

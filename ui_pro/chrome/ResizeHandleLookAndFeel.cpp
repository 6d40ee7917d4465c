/*
 * Paints the editor's corner resizer. handleColour picks a colour from the mouse state, strokes
 * computes three lines anchored at a corner inset from the bottom-right, and drawCornerResizer
 * draws each line with round caps, turning the zero-length first one into a filled dot.
 */
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::chrome
{

juce::Colour ResizeHandleLookAndFeel::handleColour (bool isMouseOver, bool isMouseDragging)
{
    const auto& t = style::resizeHandleTokens();

    // Dragging is checked first, so it overrides hover when both flags are set.
    if (isMouseDragging)
        return t.dragColour;

    return isMouseOver ? t.hoverColour : t.colour;
}

std::array<juce::Line<float>, 3> ResizeHandleLookAndFeel::strokes (int w, int h)
{
    const auto& t = style::resizeHandleTokens();
    const auto cornerX = static_cast<float> (w - t.inset);
    const auto cornerY = static_cast<float> (h - t.inset);

    std::array<juce::Line<float>, 3> lines;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        // Stroke i runs from d = i * spacing left of the corner to d above it. With w = h = 20,
        // inset 4 and spacing 5, stroke 0 collapses to the point (16, 16) and stroke 1 goes from
        // (11, 16) to (16, 11).
        const auto d = static_cast<float> (static_cast<int> (i) * t.spacing);
        lines[i] = { cornerX - d, cornerY, cornerX, cornerY - d };
    }

    return lines;
}

void ResizeHandleLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver,
                                                 bool isMouseDragging)
{
    const auto thickness = style::resizeHandleTokens().thickness;
    g.setColour (handleColour (isMouseOver, isMouseDragging));

    for (const auto& line : strokes (w, h))
    {
        if (line.getLength() <= 0.0f)
        {
            // A zero-length stroke draws nothing, so the corner dot is a
            // filled circle the size of a round cap.
            const auto radius = thickness * 0.5f;
            g.fillEllipse (line.getStartX() - radius, line.getStartY() - radius, thickness, thickness);
            continue;
        }

        juce::Path path;
        path.startNewSubPath (line.getStart());
        path.lineTo (line.getEnd());
        g.strokePath (path,
                      juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

} // namespace quarnwell::ui_pro::chrome

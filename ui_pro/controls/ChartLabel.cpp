/*
 * Measures, places and draws one chart label. inkBounds clips the measured text to the box and
 * justifies it there, and touchesAny tests that rectangle against other marks.
 */
#include "ui_pro/controls/ChartLabel.h"

namespace quarnwell::ui_pro::controls
{

float ChartLabel::textWidth() const
{
    return juce::GlyphArrangement::getStringWidth (font, text);
}

bool ChartLabel::fits() const
{
    // Half a pixel of slack: drawText lays a line out in whole pixels.
    return textWidth() <= (float) box.getWidth() + 0.5f;
}

juce::Rectangle<float> ChartLabel::inkBounds() const
{
    const auto area = box.toFloat();
    const juce::Rectangle<float> ink (juce::jmin (textWidth(), area.getWidth()),
                                      juce::jmin (font.getHeight(), area.getHeight()));
    // A 40-wide text centred in a 100 x 20 box at x 0 gives ink from x 30 to 70.
    return justification.appliedToRectangle (ink, area);
}

bool ChartLabel::touchesAny (const std::vector<juce::Rectangle<float>>& areas) const
{
    const auto ink = inkBounds();
    for (const auto& area : areas)
        if (area.intersects (ink))
            return true;
    return false;
}

void ChartLabel::draw (juce::Graphics& g) const
{
    g.setFont (font);
    g.drawText (text, box, justification, true);
}

} // namespace quarnwell::ui_pro::controls

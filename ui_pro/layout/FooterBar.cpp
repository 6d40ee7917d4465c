/*
 * A footer strip that keeps its controls at fixed rectangles through an ItemStrip, reapplied on
 * each resize. It paints an inset panel with a top line, a faint light line under it, and a
 * hairline border.
 */
#include "ui_pro/layout/FooterBar.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::layout
{

void FooterBar::addItem (juce::Component* component, juce::Rectangle<int> bounds)
{
    items.add (*this, component, bounds);
}

void FooterBar::resized()
{
    items.apply();
}

void FooterBar::paint (juce::Graphics& g)
{
    const auto& t = style::footerBarTokens();
    const auto bounds = getLocalBounds();
    const auto area = bounds.toFloat();
    const auto radius = static_cast<float> (t.cornerRadius);

    primitives::paintInsetPanel (g, area, t.fill, radius);

    g.setColour (t.topLine);
    g.drawHorizontalLine (0, area.getX(), area.getRight());
    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.drawHorizontalLine (1, area.getX(), area.getRight());

    // The border is inset half a pixel; a bar one pixel or less across gets none, since its size
    // would be zero or negative.
    if (area.getWidth() > 1.0f && area.getHeight() > 1.0f)
    {
        g.setColour (t.border);
        g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, area.getWidth() - 1.0f, area.getHeight() - 1.0f,
                                radius, style::strokeTokens().hairline);
    }
}

} // namespace quarnwell::ui_pro::layout

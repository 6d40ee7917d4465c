/*
 * Paints a raised panel with a faint radial sheen, an inner shadow and an optional divider made of
 * two vertical lines. Its paint is kept as a picture by a VisiblePartsImage installed at
 * construction. setDivider asks for a repaint only when one of its three values changes.
 */
#include "ui_pro/primitives/SidePanel.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/VisiblePartsImage.h"
#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::primitives
{

SidePanel::SidePanel()
{
    // Gradients and vignette change only with the size or the divider: keep
    // them as a picture, of the parts that show.
    VisiblePartsImage::install (*this);
}

SidePanel::~SidePanel() = default;

void SidePanel::setDivider (int x, int top, int bottom)
{
    // Resetting the same divider leaves the kept picture as it is.
    if (x == dividerX && top == dividerTop && bottom == dividerBottom)
        return;

    dividerX = x;
    dividerTop = top;
    dividerBottom = bottom;
    repaint();
}

void SidePanel::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    constexpr float radius = 5.0f;

    paintRaisedPanel (g, area, juce::Colour (0xFF181C21u), radius);

    if (! area.isEmpty())
    {
        // Restores the fill afterwards, so the gradient fill does not carry over into
        // paintInnerShadow.
        const juce::Graphics::ScopedSaveState state (g);
        const auto centre = area.getCentre();
        // The edge point lies reach away on both axes, so the sheen's radius is reach times the
        // square root of 2. For example, a 200 by 400 panel gives a reach of 220 and a radius of
        // about 311, clear at its edge.
        const auto reach = 0.55f * juce::jmax (area.getWidth(), area.getHeight());
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.04f), centre, juce::Colour (0x00FFFFFFu),
                                    centre.translated (reach, reach), true);
        sheen.addColour (0.55, juce::Colours::white.withAlpha (0.012f));
        g.setGradientFill (sheen);
        g.fillRect (area);
    }

    paintInnerShadow (g, area, radius, 0.2f);

    // The default dividerX of -1, or an empty span, draws nothing.
    if (dividerX >= 0 && dividerTop < dividerBottom)
    {
        const auto top = static_cast<float> (dividerTop);
        const auto bottom = static_cast<float> (dividerBottom);
        g.setColour (style::palette().textSecondary.withAlpha (0.3f));
        // A dim line at x with a faint highlight one pixel to its right.
        g.drawVerticalLine (dividerX, top, bottom);
        g.setColour (juce::Colours::white.withAlpha (0.04f));
        g.drawVerticalLine (dividerX + 1, top, bottom);
    }
}

} // namespace quarnwell::ui_pro::primitives

/*
 * Paints and sizes a read-out tile from the Look a derived tile supplies. paint takes the look
 * once and draws the inset face, its outline and the caption and value lines in one text column.
 */
#include "ui_pro/controls/ReadoutTile.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{

juce::Rectangle<int> ReadoutTile::getPreferredBounds() const
{
    const auto look = getLook();
    return { 0, 0, look.width, look.height };
}

void ReadoutTile::applyPreferredSize()
{
    const auto look = getLook();
    setSize (look.width, look.height);
}

void ReadoutTile::paint (juce::Graphics& g)
{
    const auto look = getLook();
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    // Inset by half a unit so the hairline outline is crisp; the size is clamped at zero for an
    // empty tile.
    const juce::Rectangle<float> face (static_cast<float> (bounds.getX()) + 0.5f,
                                       static_cast<float> (bounds.getY()) + 0.5f,
                                       static_cast<float> (juce::jmax (bounds.getWidth() - 1, 0)),
                                       static_cast<float> (juce::jmax (bounds.getHeight() - 1, 0)));
    const auto radius = static_cast<float> (look.cornerRadius);

    primitives::paintInsetPanel (g, face, enabled ? look.face : look.faceDisabled, radius);

    g.setColour (look.border);
    g.drawRoundedRectangle (face, radius, style::strokeTokens().hairline);

    // For example a 120-wide column with 8 units of padding leaves 104 for the text.
    const int textWidth = juce::jmax (getTextColumnWidth() - 2 * look.paddingX, 0);
    const int textX = bounds.getX() + look.paddingX;

    g.setFont (style::sansFont (look.labelFontHeight));
    g.setColour (enabled ? look.labelColour : look.textDisabled);
    // Caption and value boxes are 14 and 18 units tall, at the look's labelY and valueY offsets.
    g.drawText (getCaptionText(), textX, bounds.getY() + look.labelY, textWidth, 14, juce::Justification::centredLeft,
                true);

    g.setFont (style::sansFont (look.valueFontHeight));
    g.setColour (enabled ? look.valueColour : look.textDisabled);
    g.drawText (getValueText(), textX, bounds.getY() + look.valueY, textWidth, 18, juce::Justification::centredLeft,
                true);
}

// For example -3 gives 0, 12.5 stays 12.5 and 1500 gives 999.9.
float ReadoutTile::clampAmount (float value)
{
    if (! std::isfinite (value) || ! (value > 0.0f))
        return 0.0f;
    return juce::jmin (value, 999.9f);
}

} // namespace quarnwell::ui_pro::controls

/*
 * The open menu list as an overlay: it keeps only the hovered row and asks its owner for the panel
 * and row rectangles on every event and paint, so hit-testing and drawing always match the owner's
 * current items and scale. A mouse-up outside the panel or the Escape key asks the owner to hide
 * the list, and a mouse-up on a row asks the owner to choose it. Painting draws a near-transparent
 * fill over the whole overlay, then the panel's shadow, background and border, each row by kind,
 * and an inner separator ring.
 */
#include "ui_pro/controls/MenuControl.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{
namespace
{
// Moves each edge inward by inset; width and height stop at zero, e.g. a 10-wide area with inset
// 0.5 becomes 9 wide, and a 0.6-wide one with the same inset becomes 0.
juce::Rectangle<float> shrunk (juce::Rectangle<float> area, float inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax (0.0f, area.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, area.getHeight() - 2.0f * inset) };
}

// Curved joints and rounded ends, used for both the tick and the link arrow.
void strokeMark (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

MenuControl::Popup::Popup (MenuControl& ownerToUse) : owner (ownerToUse)
{
    // Needed so keyPressed receives Escape.
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
}

MenuControl::Popup::~Popup() = default;

// The panel test comes first, so points in the overlay outside the list never reach the row scan.
// Points in gaps between rows also give -1. Rows are not filtered by kind here: a Separator or
// Header index can be returned.
int MenuControl::Popup::rowAt (juce::Point<int> position) const
{
    const auto panel = owner.getListBounds();

    if (! panel.contains (position))
        return -1;

    const auto rows = owner.getRowBounds (panel);

    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].contains (position))
            return (int) i;

    return -1;
}

void MenuControl::Popup::mouseMove (const juce::MouseEvent& event)
{
    const int row = rowAt (event.getPosition());

    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        // Repaints only when the hovered index changes, so moving within one row costs nothing.
        repaint (owner.getListBounds()); // only the panel shows the hover
    }
}

void MenuControl::Popup::mouseExit (const juce::MouseEvent&)
{
    if (hoveredIndex != -1)
    {
        hoveredIndex = -1;
        repaint (owner.getListBounds());
    }
}

void MenuControl::Popup::mouseUp (const juce::MouseEvent& event)
{
    // Either call may delete this popup: nothing of it is touched afterwards.
    if (! owner.getListBounds().contains (event.getPosition()))
    {
        owner.hidePopup();
        return;
    }

    // A release in a gap between rows does nothing, and the list stays open.
    if (const int row = rowAt (event.getPosition()); row >= 0)
        owner.selectItem (row);
}

bool MenuControl::Popup::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false and are passed on, so only Escape is consumed.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    owner.hidePopup();
    return true;
}

void MenuControl::Popup::paint (juce::Graphics& g)
{
    const auto& t = style::menuTokens();
    const auto panel = owner.getListBounds();
    // Half a pixel in, so a thin border stroked along the edge stays inside the panel.
    const auto p = shrunk (panel.toFloat(), 0.5f);
    const float corner = owner.scaled ((float) t.popupCornerRadius);

    // Almost transparent, only so that the overlay takes every click.
    g.fillAll (t.popupShadowEdge);

    g.setColour (t.popupShadow);
    // The shadow is the panel shape moved down by a scaled 2 pixels and drawn first, so the
    // background covers it except along the lower edge.
    g.fillRoundedRectangle (p.translated (0.0f, owner.scaled (2.0f)), corner);

    g.setColour (t.popupBackground);
    g.fillRoundedRectangle (p, corner);
    g.setColour (t.popupBorder);
    g.drawRoundedRectangle (p, corner, style::strokeTokens().hairline);

    const auto rows = owner.getRowBounds (panel);
    const auto& items = owner.getItems();

    // Rows and items are matched by index, relying on getRowBounds giving one rectangle per item
    // in list order.
    for (size_t i = 0; i < rows.size(); ++i)
        paintRow (g, items[i], rows[i], (int) i == hoveredIndex);

    g.setColour (t.separatorColour.withAlpha (0.45f));
    // The ring sits one pixel inside the border, and its radius is one design unit less before
    // scaling, so it follows the outer corners.
    g.drawRoundedRectangle (shrunk (p, 1.0f), owner.scaled ((float) t.popupCornerRadius - 1.0f),
                            style::strokeTokens().hairline);
}

void MenuControl::Popup::paintRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> r, bool hovered) const
{
    const auto& t = style::menuTokens();

    if (item.kind == MenuItem::Separator)
    {
        // A one-pixel line across the vertical middle, e.g. a 9-high row at y gets a line from y +
        // 4 to y + 5, inset a scaled 6 at both ends.
        const int inset = owner.scaledInt (6);
        g.setColour (t.separatorColour);
        g.fillRect (juce::Rectangle<int>::leftTopRightBottom (r.getX() + inset, r.getY() + r.getHeight() / 2,
                                                              r.getRight() - inset, r.getY() + r.getHeight() / 2 + 1));
        return;
    }

    if (item.kind == MenuItem::Header)
    {
        // Headers are drawn in upper case with no hover highlight. Their text width is clamped at
        // zero for very narrow rows.
        const int inset = owner.scaledInt (10);
        g.setColour (t.headerColour);
        g.setFont (style::sansFont (owner.scaled (t.headerFontHeight), true));
        g.drawText (
            item.label.toUpperCase(),
            juce::Rectangle<int> (r.getX() + inset, r.getY(), juce::jmax (r.getWidth() - 2 * inset, 0), r.getHeight()),
            juce::Justification::centredLeft, true);
        return;
    }

    const bool choosable = isItemSelectable (item);

    // Only choosable rows show the hover highlight.
    if (choosable && hovered)
    {
        g.setColour (t.rowHover);
        g.fillRoundedRectangle (shrunk (r.toFloat(), 1.0f), (float) t.rowCornerRadius);
    }

    // A row that cannot be chosen is grey even when it is marked destructive.
    const auto textColour = ! choosable ? t.textDisabled : (item.destructive ? t.destructiveColour : t.textColour);

    const int inset = owner.scaledInt (12);
    const int textX = r.getX() + inset;
    const int w = juce::jmax (r.getWidth() - 2 * inset, 0);
    // A mark column at the right, at most a scaled 28 wide, with an 18-pixel mark centred in it.
    // For example, at scale 1 with a row at x 0, 200 wide and 32 high: textX is 12, w is 176,
    // columnX is 160, markX is 165 and markY is 7.
    const int c = juce::jmin (owner.scaledInt (28), w);
    const int columnX = textX + w - c;
    const int mark = owner.scaledInt (18);
    const int markX = columnX + (c - mark) / 2;
    const int markY = r.getY() + (juce::jmax (r.getHeight(), 0) - mark) / 2;

    // The tick runs from the mark's left middle down to a low point and then up towards the upper
    // right.
    if (item.kind == MenuItem::Toggle && item.checked)
    {
        juce::Path tick;
        tick.startNewSubPath ((float) (markX + 4), (float) (markY + mark / 2));
        tick.lineTo ((float) (markX + 8), (float) (markY + mark - 5));
        tick.lineTo ((float) (markX + mark - 4), (float) (markY + 5));
        g.setColour (choosable ? t.activeColour : t.textDisabled);
        strokeMark (g, tick, 1.7f);
    }
    else if (item.kind == MenuItem::Link)
    {
        const float cx = (float) (markX + mark / 2);
        const float cy = (float) (markY + mark / 2);
        juce::Path arrow;
        // Two sub-paths: the diagonal shaft, then the head's two arms meeting at its tip.
        arrow.startNewSubPath (cx - 5.0f, cy + 4.0f);
        arrow.lineTo (cx + 4.0f, cy - 5.0f);
        arrow.startNewSubPath (cx - 1.0f, cy - 5.0f);
        arrow.lineTo (cx + 4.0f, cy - 5.0f);
        arrow.lineTo (cx + 4.0f, cy);
        g.setColour (choosable ? t.iconColour : t.textDisabled);
        strokeMark (g, arrow, 1.5f);
    }

    // The label stops before the mark column, which is kept free even on rows that have no mark.
    const int textWidth = w - c;
    const auto labelFont = style::sansFont (owner.scaled (t.labelFontHeight));

    if (item.description.isEmpty())
    {
        g.setColour (textColour);
        g.setFont (labelFont);
        g.drawText (item.label, juce::Rectangle<int> (textX, r.getY(), textWidth, r.getHeight()),
                    juce::Justification::centredLeft, true);
        return;
    }

    // Label and description each get a band of about half the row. For example, with a height of
    // 40 the band is 21, the label covers 0 to 21 and the description 19 to 40, so the bands
    // overlap by 2.
    const int bandHeight = juce::jmax (r.getHeight(), 0) - r.getHeight() / 2 + 1;

    g.setColour (textColour);
    g.setFont (labelFont);
    g.drawText (item.label, juce::Rectangle<int> (textX, r.getY(), textWidth, bandHeight),
                juce::Justification::centredLeft, true);

    g.setColour (choosable ? t.descriptionColour : t.textDisabled);
    g.setFont (style::sansFont (owner.scaled (t.descriptionFontHeight)));
    g.drawText (item.description, juce::Rectangle<int> (textX, r.getY() + r.getHeight() / 2 - 1, textWidth, bandHeight),
                juce::Justification::centredLeft, true);
}

} // namespace quarnwell::ui_pro::controls

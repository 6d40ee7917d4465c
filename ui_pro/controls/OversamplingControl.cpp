/*
 * A footer button that shows the oversampling setting and, when allowed, opens a four-row list to
 * choose a quality. The owner's Callbacks supply the live quality, the setter and an optional
 * enable test; refresh polls the quality into currentQuality and factor, and the control is
 * interactive only with both quality callbacks and an enable test that is absent or true.
 * showFactor and showQuality drop the callbacks and pin a fixed display. The popup is a child laid
 * over a host by overlays::coverHost; its list is placed above the button's right edge inside the
 * host, and a chosen row goes back through selectQuality, which sets the quality and closes the
 * popup.
 */
#include "ui_pro/controls/OversamplingControl.h"

#include "ui_pro/overlays/PopupHosting.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
juce::Rectangle<float> halfUnitInside (juce::Rectangle<int> r)
{
    // Inset by half a pixel for one-pixel strokes: (0, 0, 100, 30) becomes (0.5, 0.5, 99, 29).
    return { static_cast<float> (r.getX()) + 0.5f, static_cast<float> (r.getY()) + 0.5f,
             static_cast<float> (juce::jmax (r.getWidth() - 1, 0)),
             static_cast<float> (juce::jmax (r.getHeight() - 1, 0)) };
}

int listHeight (const style::DesignTokens::Oversampling& t)
{
    // Four rows plus padding above and below.
    return 4 * t.rowHeight + 2 * t.popupPadding;
}

/** Lower bound first; the upper bound holds only when it is not below the lower one. */
int keepInside (int value, int lowest, int highest)
{
    // When the range is inverted the lower bound wins: keepInside (5, 10, 3) returns 10.
    value = juce::jmax (value, lowest);
    if (highest >= lowest)
        value = juce::jmin (value, highest);
    return value;
}
} // namespace

//==============================================================================
OversamplingControl::Popup::Popup (OversamplingControl& ownerControl) : owner (ownerControl)
{
    // Focus lets Escape reach keyPressed.
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
}

int OversamplingControl::Popup::rowAt (juce::Point<int> position) const
{
    // Positions are tested directly against the list bounds that getListBounds gives in the host's
    // coordinates.
    const auto panel = owner.getListBounds();
    if (! panel.contains (position))
        return -1;

    for (int i = 0; i < 4; ++i)
        if (getRowBounds (panel, i).contains (position))
            return i;
    // The padding around the rows belongs to no row.
    return -1;
}

void OversamplingControl::Popup::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.getPosition());
    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        repaint (owner.getListBounds()); // only the panel changes, not the whole host
    }
}

void OversamplingControl::Popup::mouseExit (const juce::MouseEvent&)
{
    // Only a row that was highlighted needs clearing.
    const bool wasRow = hoveredIndex >= 0;
    hoveredIndex = -1;
    if (wasRow)
        repaint (owner.getListBounds());
}

void OversamplingControl::Popup::mouseUp (const juce::MouseEvent& e)
{
    // Both calls below may delete this popup: nothing is touched afterwards.
    if (! owner.getListBounds().contains (e.getPosition()))
    {
        // A release outside the list closes it.
        owner.hidePopup();
        return;
    }

    const int row = rowAt (e.getPosition());
    // The row index maps through getRowOrder to a quality; a release on the padding does nothing.
    if (row >= 0)
        owner.selectQuality (getRowOrder()[static_cast<size_t> (row)]);
}

bool OversamplingControl::Popup::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so they travel on to other handlers.
    if (key != juce::KeyPress::escapeKey)
        return false;

    owner.hidePopup();
    return true;
}

void OversamplingControl::Popup::paint (juce::Graphics& g)
{
    const auto& t = style::oversamplingTokens();
    const auto panel = owner.getListBounds();
    const auto p = halfUnitInside (panel);
    const auto radius = static_cast<float> (t.popupCornerRadius);

    // The whole popup area is tinted, not only the panel.
    g.fillAll (t.popupShadowEdge);

    g.setColour (t.popupShadow);
    // Shadow is the panel shape shifted down two pixels.
    g.fillRoundedRectangle (p.translated (0.0f, 2.0f), radius);

    g.setColour (t.popupBackground);
    g.fillRoundedRectangle (p, radius);
    g.setColour (t.popupBorder);
    g.drawRoundedRectangle (p, radius, 1.0f);

    g.setFont (style::sansFont (t.rowFontHeight));
    const auto order = getRowOrder();

    for (int i = 0; i < 4; ++i)
    {
        const auto quality = order[static_cast<size_t> (i)];
        const auto r = getRowBounds (panel, i);
        // Compared with the cached quality, which refresh keeps current.
        const bool current = static_cast<int> (quality) == owner.getCurrentQuality();
        const bool hovered = i == hoveredIndex;

        if (current || hovered)
        {
            // Highlight inset one pixel inside the row.
            const juce::Rectangle<float> fill (static_cast<float> (r.getX() + 1), static_cast<float> (r.getY() + 1),
                                               static_cast<float> (juce::jmax (r.getWidth() - 2, 0)),
                                               static_cast<float> (juce::jmax (r.getHeight() - 2, 0)));
            g.setColour (current ? t.rowSelected : t.rowHover);
            g.fillRoundedRectangle (fill, static_cast<float> (t.rowCornerRadius));
        }

        const int rowHeight = juce::jmax (r.getHeight(), 0);
        // Twelve pixels of inset on each side, and up to 18 pixels at the right kept for the dot:
        // a 200-pixel row leaves 158 pixels for text.
        const int inner = juce::jmax (r.getWidth() - 24, 0);
        const int mark = juce::jmin (18, inner);

        g.setColour (current ? juce::Colours::white : t.labelColour);
        g.drawText (rowText (quality), r.getX() + 12, r.getY(), inner - mark, rowHeight,
                    juce::Justification::centredLeft, true);

        if (current)
        {
            g.setColour (juce::Colours::white);
            // A 6-pixel dot centred in the reserved mark area marks the current choice.
            g.fillEllipse (static_cast<float> (r.getX() + 12 + inner - mark + (mark - 6) / 2),
                           static_cast<float> (r.getY() + (rowHeight - 6) / 2), 6.0f, 6.0f);
        }
    }
}

//==============================================================================
OversamplingControl::OversamplingControl()
{
    const auto& t = style::oversamplingTokens();
    setSize (t.width, t.height);
}

OversamplingControl::~OversamplingControl()
{
    // Closing here still calls onClose when the popup was open.
    hidePopup();
}

void OversamplingControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    // New callbacks may disallow the popup, then refresh reads their quality.
    hidePopup();
    refresh();
}

void OversamplingControl::clearCallbacks()
{
    // Without callbacks the control is not interactive and refresh would change nothing, so only a
    // repaint follows.
    callbacks = Callbacks {};
    hidePopup();
    repaint();
}

void OversamplingControl::refresh()
{
    if (callbacks.getQuality)
    {
        const int quality = static_cast<int> (callbacks.getQuality());
        // Called on every display tick: only a new choice needs a new picture.
        if (quality == currentQuality && qualityToFactor (quality) == factor)
            return;
        // The factor follows the quality, so a new mapping also counts as a change.
        currentQuality = quality;
        factor = qualityToFactor (currentQuality);
    }

    repaint();
    // The open list repaints too, so its current-row mark moves.
    if (popup != nullptr)
        popup->repaint (getListBounds());
}

bool OversamplingControl::isInteractive() const
{
    // A missing isEnabled counts as enabled.
    return callbacks.getQuality && callbacks.setQuality && (! callbacks.isEnabled || callbacks.isEnabled());
}

int OversamplingControl::getDisplayedFactor() const
{
    // Reads the live quality when it can, else the stored factor.
    return callbacks.getQuality ? qualityToFactor (static_cast<int> (callbacks.getQuality())) : factor;
}

bool OversamplingControl::selectQuality (OversamplingQuality quality)
{
    // Refreshing first compares against the live quality, not a stale cache.
    refresh();

    if (! isInteractive() || static_cast<int> (quality) == currentQuality)
        return false;

    // The cache is updated right after the setter so the next refresh sees no change.
    callbacks.setQuality (quality);
    currentQuality = static_cast<int> (quality);
    factor = qualityToFactor (quality);
    // Deletes the popup, which may be the caller.
    hidePopup();
    repaint();
    return true;
}

void OversamplingControl::showPopup()
{
    refresh();

    // A control that became non-interactive also closes any open list.
    if (! isInteractive())
    {
        hidePopup();
        return;
    }

    if (popupOpen)
        return;

    popupOpen = true;
    // An existing popup is reused.
    if (popup == nullptr)
        popup = std::make_unique<Popup> (*this);

    auto* host = getPopupHost();
    // With no parent the control hosts its own popup.
    if (host == nullptr)
        host = this;

    overlays::coverHost (*popup, *host);

    if (onOpen)
        onOpen();
    repaint();
}

void OversamplingControl::hidePopup()
{
    // Nothing is open and nothing is held, so onClose and the repaint are skipped.
    if (! popupOpen && popup == nullptr)
        return;

    const bool wasOpen = popupOpen;
    popupOpen = false;
    popup.reset();

    // onClose follows only a real close.
    if (wasOpen && onClose)
        onClose();
    repaint();
}

void OversamplingControl::setPopupOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        showPopup();
    else
        hidePopup();
}

void OversamplingControl::togglePopup()
{
    setPopupOpen (! popupOpen);
}

void OversamplingControl::showFactor (int newFactor)
{
    // At least 1: 0 or a negative number shows as 1.
    factor = juce::jmax (newFactor, 1);
    // Dropping callbacks stops refresh from overriding the pinned value.
    callbacks = Callbacks {};
    hidePopup();
    repaint();
}

void OversamplingControl::showQuality (OversamplingQuality quality)
{
    currentQuality = static_cast<int> (quality);
    factor = qualityToFactor (quality);
    callbacks = Callbacks {};
    hidePopup();
    repaint();
}

juce::Rectangle<int> OversamplingControl::getPreferredBounds() const
{
    const auto& t = style::oversamplingTokens();
    return { 0, 0, t.width, t.height };
}

juce::Component* OversamplingControl::getPopupHost() const
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return nullptr;
    // The grandparent is preferred, the parent used when there is none.
    if (auto* grandParent = parent->getParentComponent())
        return grandParent;
    return parent;
}

juce::Rectangle<int> OversamplingControl::getListBounds() const
{
    const auto& t = style::oversamplingTokens();
    const auto* host = getPopupHost();

    // Without a host the canvas size from the tokens is the area and the control's own bounds are
    // the anchor.
    const auto area = host != nullptr
                          ? host->getLocalBounds()
                          : juce::Rectangle<int> (0, 0, style::tokens().canvas.width, style::tokens().canvas.height);
    const auto anchor = host != nullptr ? host->getLocalArea (this, getLocalBounds()) : getBounds();

    const int width = t.popupWidth;
    const int height = listHeight (t);
    // The list's right edge lines up with the button's, kept inside the margins.
    const int x =
        keepInside (anchor.getRight() - width, area.getX() + t.popupMargin, area.getRight() - t.popupMargin - width);
    // Above the button by popupGap; when it does not fit the top margin wins: anchor y 50, gap 4,
    // height 120 and margin 8 give −74, moved down to 8.
    const int y = keepInside (anchor.getY() - t.popupGap - height, area.getY() + t.popupMargin,
                              area.getBottom() - t.popupMargin - height);
    return { x, y, width, height };
}

juce::Rectangle<int> OversamplingControl::getRowBounds (juce::Rectangle<int> panel, int rowIndex)
{
    const auto& t = style::oversamplingTokens();
    // Rows stack from the top padding, each the full inner width.
    return { panel.getX() + t.popupPadding, panel.getY() + t.popupPadding + t.rowHeight * rowIndex,
             juce::jmax (panel.getWidth() - 2 * t.popupPadding, 0), t.rowHeight };
}

void OversamplingControl::paintChevron (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    // The centre sits in the area less four pixels on each side.
    const float cx = static_cast<float> (area.getX() + 4 + juce::jmax (area.getWidth() - 8, 0) / 2);
    const float cy = static_cast<float> (area.getY() + juce::jmax (area.getHeight(), 0) / 2);

    juce::Path chevron;
    // An eight-pixel wide, four-pixel high chevron whose middle point is highest, so it points up.
    chevron.startNewSubPath (cx - 4.0f, cy + 2.0f);
    chevron.lineTo (cx, cy - 2.0f);
    chevron.lineTo (cx + 4.0f, cy + 2.0f);

    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (style::oversamplingTokens().chevronThickness,
                                                 juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void OversamplingControl::setHovered (bool hovered)
{
    if (hovered == buttonHovered)
        return;
    buttonHovered = hovered;
    repaint();
}

void OversamplingControl::mouseMove (const juce::MouseEvent& e)
{
    // Hover follows the pointer's position inside the bounds.
    setHovered (getLocalBounds().contains (e.getPosition()));
}

void OversamplingControl::mouseExit (const juce::MouseEvent&)
{
    setHovered (false);
}

void OversamplingControl::mouseUp (const juce::MouseEvent& e)
{
    // A release outside the button does nothing, so sliding off cancels the click.
    if (! getLocalBounds().contains (e.getPosition()))
        return;

    if (popupOpen)
        hidePopup();
    else
        showPopup();
}

void OversamplingControl::paint (juce::Graphics& g)
{
    const auto& t = style::oversamplingTokens();
    const auto b = getLocalBounds();
    const auto f = halfUnitInside (b);
    const auto radius = static_cast<float> (t.cornerRadius);
    const bool enabled = isEnabled();
    const bool interactive = isInteractive();
    // Highlighted while hovered or open, only when enabled.
    const bool highlighted = enabled && (buttonHovered || popupOpen);

    primitives::paintInsetPanel (g, f, highlighted ? t.faceHover : (enabled ? t.face : t.faceDisabled), radius);
    if (highlighted)
        primitives::paintFocusGlow (g, f, t.glowColour, radius, 0.3f);

    g.setColour (popupOpen ? t.borderActive : t.border);
    g.drawRoundedRectangle (f, radius, 1.0f);

    int textWidth = juce::jmax (b.getWidth() - 2 * t.paddingX, 0);
    // Space for the chevron is kept only when it is drawn.
    if (interactive)
        textWidth -= juce::jmin (textWidth, t.chevronWidth);

    g.setFont (style::sansFont (t.labelFontHeight));
    g.setColour (enabled ? t.labelColour : t.textDisabled);
    g.drawText (getCaptionText(), b.getX() + t.paddingX, b.getY() + t.labelY, textWidth, 14,
                juce::Justification::centredLeft, true);

    g.setFont (style::sansFont (t.valueFontHeight));
    g.setColour (enabled ? t.valueColour : t.textDisabled);
    g.drawText (getValueText(), b.getX() + t.paddingX, b.getY() + t.valueY, textWidth, 18,
                juce::Justification::centredLeft, true);

    if (interactive)
    {
        // The chevron column never exceeds the button's width.
        const int c = juce::jmin (t.chevronWidth, b.getWidth());
        paintChevron (g, { b.getRight() - c, b.getY(), c, b.getHeight() }, enabled ? t.chevronColour : t.textDisabled);
    }
}

} // namespace quarnwell::ui_pro::controls

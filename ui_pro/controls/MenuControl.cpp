/*
 * Implements a menu button that opens a popup list of rows. The button paints a three-bar icon and
 * opens or closes the popup on mouse release. The popup is created when it opens, placed over the
 * top-level component, and deleted on every close. Row sizes and the list's placement come from
 * the menu tokens times the scale. selectItem runs the owner's callback, then closes or repaints
 * the popup depending on its answer.
 */
#include "ui_pro/controls/MenuControl.h"

#include "ui_pro/overlays/PopupHosting.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
// Rows that carry a label and can be chosen; headers and separators are not among them.
bool isTextRow (int kind)
{
    return kind == MenuItem::Action || kind == MenuItem::Link || kind == MenuItem::Toggle || kind == MenuItem::Plain;
}
} // namespace

MenuControl::MenuControl()
{
    const auto& t = style::menuTokens();
    setSize (t.width, t.height);
}

// Closing here removes the popup from the host it was placed on, and still calls onClose if the
// popup was open.
MenuControl::~MenuControl()
{
    hidePopup();
}

// Labels are trimmed, and a text row left with an empty label shows "Untitled". An empty list
// closes an open popup; otherwise an existing popup repaints.
void MenuControl::setItems (std::vector<MenuItem> newItems)
{
    for (auto& item : newItems)
    {
        item.label = item.label.trim();

        if (item.label.isEmpty() && isTextRow (item.kind))
            item.label = "Untitled";
    }

    items = std::move (newItems);

    if (popupOpen && items.empty())
        hidePopup();
    else if (popup != nullptr)
        popup->repaint();

    repaint();
}

void MenuControl::setScale (float newScale)
{
    // Non-finite scales become 1, others are clamped to 0.25..4, and a change of 0.001 or less is
    // ignored.
    const float value = std::isfinite (newScale) ? juce::jlimit (0.25f, 4.0f, newScale) : 1.0f;

    if (std::abs (value - scale) <= 0.001f)
        return;

    scale = value;

    if (popup != nullptr)
        popup->repaint();

    repaint();
}

void MenuControl::setPopupOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        showPopup();
    else
        hidePopup();
}

void MenuControl::showPopup()
{
    if (popupOpen)
        return;

    popupOpen = true;

    if (popup == nullptr)
        popup = std::make_unique<Popup> (*this);

    overlays::coverHost (*popup, *getTopLevelComponent());

    if (onOpen)
        onOpen();

    repaint();
}

void MenuControl::hidePopup()
{
    // The popup is reset even when the flag is already off; onClose fires only on a real change
    // from open to closed.
    if (! popupOpen && popup == nullptr)
        return;

    const bool wasOpen = popupOpen;
    popupOpen = false;
    popup.reset(); // a component leaves its parent when deleted

    if (wasOpen && onClose)
        onClose();

    repaint();
}

bool MenuControl::isItemSelectable (const MenuItem& item)
{
    return item.enabled && isTextRow (item.kind) && item.id.trim().isNotEmpty()
           && (item.kind != MenuItem::Link || item.url.trim().isNotEmpty());
}

bool MenuControl::selectItem (int index)
{
    if (index < 0 || index >= (int) items.size() || ! isItemSelectable (items[(size_t) index]) || ! onItemSelected)
        return false;

    // The owner may replace the rows or delete this control while it handles the choice.
    const MenuItem chosen = items[(size_t) index];
    const auto callback = onItemSelected;
    const SafePointer<MenuControl> alive (this);
    const bool keepOpen = callback (chosen);

    // If the control was deleted inside the callback, touching members would be invalid, so it
    // returns at once; the choice still counts as made.
    if (alive == nullptr)
        return true;

    // A false answer closes the popup; true keeps it open and repaints it.
    if (! keepOpen)
        hidePopup();
    else if (popup != nullptr)
        popup->repaint();

    return true;
}

bool MenuControl::selectItemById (const juce::String& id)
{
    // Only the first row with an exactly equal id is tried.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return selectItem ((int) i);

    return false;
}

// An unparented control has no host; otherwise the top-level component is both the popup's parent
// and its placement area.
juce::Component* MenuControl::getPopupHost() const
{
    if (getParentComponent() == nullptr)
        return nullptr;

    return getTopLevelComponent();
}

int MenuControl::getRowHeight (const MenuItem& item) const
{
    const auto& t = style::menuTokens();

    if (item.kind == MenuItem::Separator)
        return scaledInt (t.separatorRowHeight);
    if (item.kind == MenuItem::Header)
        return scaledInt (t.headerRowHeight);
    return scaledInt (t.rowHeight);
}

int MenuControl::getContentHeight() const
{
    int height = 2 * scaledInt (style::menuTokens().popupPadding);

    for (const auto& item : items)
        height += getRowHeight (item);

    return height;
}

juce::Rectangle<int> MenuControl::getListBounds() const
{
    const auto& t = style::menuTokens();
    const auto* host = getPopupHost();
    const auto& canvas = style::tokens().canvas;

    const auto area =
        host != nullptr ? host->getLocalBounds() : juce::Rectangle<int> (0, 0, canvas.width, canvas.height);
    // The control's bounds are converted into host coordinates unless its parent already is the
    // host.
    const auto anchor = (host == nullptr || getParentComponent() == host)
                            ? getBounds()
                            : host->getLocalArea (getParentComponent(), getBounds());

    const int width = scaledInt (t.popupWidth);
    const int content = getContentHeight();
    // The height is raised to the minimum or capped at the maximum; the minimum is tested first,
    // so it wins if the two cross.
    const int height = content < scaledInt (t.popupMinHeight) ? scaledInt (t.popupMinHeight)
                                                              : juce::jmin (content, scaledInt (t.popupMaxHeight));
    const int margin = scaledInt (t.popupMargin);

    // Clamps to the lower bound first; when the area is too small, the upper bound falls below it
    // and is skipped, so the margin wins.
    auto keepInside = [] (int value, int lower, int upper)
    {
        value = juce::jmax (value, lower);
        return upper >= lower ? juce::jmin (value, upper) : value;
    };

    // The popup's right edge aligns with the control's, and it opens below it after a gap: anchor
    // right 500, width 220, area 0..600 and margin 8 give x 280, within 8..372.
    const int x = keepInside (anchor.getRight() - width, area.getX() + margin, area.getRight() - margin - width);
    const int y = keepInside (anchor.getBottom() + scaledInt (t.popupGap), area.getY() + margin,
                              area.getBottom() - margin - height);
    return { x, y, width, height };
}

std::vector<juce::Rectangle<int>> MenuControl::getRowBounds (juce::Rectangle<int> panel) const
{
    const int padding = scaledInt (style::menuTokens().popupPadding);
    const int width = juce::jmax (panel.getWidth() - 2 * padding, 0);
    int y = panel.getY() + padding;

    std::vector<juce::Rectangle<int>> rows;
    rows.reserve (items.size());

    for (const auto& item : items)
    {
        const int height = getRowHeight (item);
        rows.emplace_back (panel.getX() + padding, y, width, height);
        y += height;
    }

    return rows;
}

void MenuControl::mouseMove (const juce::MouseEvent& event)
{
    const bool hovered = getLocalBounds().contains (event.getPosition());

    if (hovered != buttonHovered)
    {
        buttonHovered = hovered;
        repaint();
    }
}

void MenuControl::mouseExit (const juce::MouseEvent&)
{
    if (buttonHovered)
    {
        buttonHovered = false;
        repaint();
    }
}

void MenuControl::mouseUp (const juce::MouseEvent& event)
{
    // Releasing outside the control, after a press dragged off it, does not toggle.
    if (getLocalBounds().contains (event.getPosition()))
        togglePopup();
}

void MenuControl::paint (juce::Graphics& g)
{
    const auto& t = style::menuTokens();
    const auto radius = (float) t.cornerRadius;
    const auto b = getLocalBounds();
    const juce::Rectangle<float> face ((float) b.getX() + 0.5f, (float) b.getY() + 0.5f,
                                       juce::jmax (0.0f, (float) b.getWidth() - 1.0f),
                                       juce::jmax (0.0f, (float) b.getHeight() - 1.0f));

    const bool enabled = isEnabled();
    const bool highlighted = enabled && (buttonHovered || popupOpen);

    primitives::paintInsetPanel (g, face, ! enabled ? t.faceDisabled : (highlighted ? t.faceHover : t.face), radius);
    g.setColour (popupOpen ? t.borderActive : t.border);
    g.drawRoundedRectangle (face, radius, style::strokeTokens().hairline);

    if (popupOpen)
        primitives::paintFocusGlow (g, face, t.activeColour, radius, 0.4f);

    // Three bars with two gaps between them, centred on both axes; each bar is offset by its
    // height plus one gap.
    const int barsHeight = 3 * t.iconBarHeight + 2 * t.iconBarGap;
    const int left = b.getX() + b.getWidth() / 2 - t.iconWidth / 2;
    const int top = b.getY() + b.getHeight() / 2 - barsHeight / 2;

    g.setColour (! enabled ? t.textDisabled : (popupOpen ? t.activeColour : t.iconColour));

    for (int bar = 0; bar < 3; ++bar)
        g.fillRoundedRectangle ((float) left, (float) (top + bar * (t.iconBarHeight + t.iconBarGap)),
                                (float) t.iconWidth, (float) t.iconBarHeight, 1.0f);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Implements the header's copy and paste buttons on top of CommandButtonPair: button 1 runs the
 * copy callback and button 2 the paste callback. refreshEnabledState caches enabled flags from the
 * callbacks and repaints only when either flag changes, and only left-button releases count as
 * clicks. The icons are drawn at fixed offsets around each button's centre: two overlapping sheets
 * for copy, and a board with a clip and two lines for paste.
 */
#include "ui_pro/controls/CopyPasteControl.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{
namespace
{
constexpr int controlWidth = 44;
constexpr int controlHeight = 32;
// Buttons are 20 wide at x 0 and x 24, leaving a 4-pixel gap inside the 44-pixel width that
// buttonAt maps to 0.
constexpr int buttonWidth = 20;
constexpr int secondButtonX = 24;
constexpr float sheetLine = 1.4f;

// An action counts as allowed only when it is set. An empty predicate then allows it, and
// otherwise the predicate decides. For example, copy set with canCopy empty is enabled, while
// canCopy set with copy empty is disabled.
bool allowed (const std::function<void()>& action, const std::function<bool()>& predicate)
{
    return action && (! predicate || predicate());
}
} // namespace

CopyPasteControl::CopyPasteControl()
{
    setSize (controlWidth, controlHeight);
    // Also repaints on mouse enter, exit, press and release, on top of the base class's hover
    // repaints.
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
    // With no callbacks set yet, both actions are empty, so both flags come out false.
    refreshEnabledState();
}

CopyPasteControl::~CopyPasteControl() = default;

void CopyPasteControl::setCallbacks (Callbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refreshEnabledState();
}

void CopyPasteControl::refreshEnabledState()
{
    const bool canCopy = allowed (callbacks.copy, callbacks.canCopy);
    const bool canPaste = allowed (callbacks.paste, callbacks.canPaste);
    // Asked on every display tick: only a change of state needs a new picture.
    if (canCopy == copyEnabled && canPaste == pasteEnabled)
        return;
    copyEnabled = canCopy;
    pasteEnabled = canPaste;
    repaint();
}

juce::Rectangle<int> CopyPasteControl::getButtonBounds (int which) const
{
    // Any value other than 1 maps to the second button's rectangle.
    return { which == 1 ? 0 : secondButtonX, 0, buttonWidth, controlHeight };
}

bool CopyPasteControl::acceptsClick (const juce::MouseEvent& event) const
{
    // Only releases whose modifiers report the left button count; right and middle clicks are
    // ignored.
    return event.mods.isLeftButtonDown();
}

void CopyPasteControl::runAction (int which)
{
    const auto& action = which == 1 ? callbacks.copy : callbacks.paste;

    if (action)
    {
        const auto copy = action; // the action may replace the callbacks
        copy();
    }
}

void CopyPasteControl::paintIcon (juce::Graphics& g, int which, juce::Rectangle<int> area, juce::Colour colour) const
{
    const float cx = (float) (area.getX() + area.getWidth() / 2);
    const float cy = (float) (area.getY() + area.getHeight() / 2);

    g.setColour (colour);

    if (which == 1)
    {
        // The back sheet is outlined 3 pixels up and left of the front one. The front is then
        // filled in the icon colour, hollowed with the overlay background and outlined again, so
        // its edge sits on top.
        const juce::Rectangle<float> front (cx - 4.0f, cy - 4.0f, 12.0f, 13.0f);
        g.drawRoundedRectangle ({ cx - 7.0f, cy - 7.0f, 12.0f, 13.0f }, 2.0f, sheetLine);
        g.fillRoundedRectangle (front, 2.0f);
        g.setColour (style::palette().overlayBackground);
        g.fillRoundedRectangle ({ cx - 2.0f, cy - 2.0f, 8.0f, 9.0f }, 1.5f);
        g.setColour (colour);
        g.drawRoundedRectangle (front, 2.0f, sheetLine);
        return;
    }

    // Paste draws a board outline, a clip across its top edge and two lines of text, the second
    // one shorter.
    g.drawRoundedRectangle ({ cx - 6.0f, cy - 6.0f, 12.0f, 14.0f }, 1.8f, sheetLine);
    g.fillRoundedRectangle ({ cx - 3.0f, cy - 8.0f, 6.0f, 4.0f }, 1.0f);
    g.fillRect (juce::Rectangle<float> (cx - 3.5f, cy - 1.0f, 7.0f, 1.0f));
    g.fillRect (juce::Rectangle<float> (cx - 3.5f, cy + 2.0f, 5.0f, 1.0f));
}

} // namespace quarnwell::ui_pro::controls

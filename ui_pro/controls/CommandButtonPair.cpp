/*
 * Supplies the shared hit test, hover tracking, click dispatch and face painting for a control of
 * two buttons numbered 1 and 2; subclasses provide geometry, enabled flags, actions and icons
 * through virtual calls. Mouse moves update hoveredButton and repaint only on change. A release
 * the subclass accepts is mapped by buttonAt to a button and handed to triggerButton, which
 * refreshes the enabled state around the action. paint draws both buttons through
 * paintCommandButton, which layers the face, an inner fill, the border and the icon.
 */
#include "ui_pro/controls/CommandButtonPair.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{
namespace
{
// Insets every side, clamping so that a rectangle narrower than twice the inset collapses to zero
// size instead of going negative.
juce::Rectangle<float> shrunk (juce::Rectangle<int> area, float inset)
{
    return { (float) area.getX() + inset, (float) area.getY() + inset,
             juce::jmax (0.0f, (float) area.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, (float) area.getHeight() - 2.0f * inset) };
}
} // namespace

CommandButtonPair::CommandButtonPair() = default;
CommandButtonPair::~CommandButtonPair() = default;

// Button 1 is tested first, so if a subclass's rectangles overlap, the overlap belongs to button
// 1.
int CommandButtonPair::buttonAt (juce::Point<int> position) const
{
    if (getButtonBounds (1).contains (position))
        return 1;
    if (getButtonBounds (2).contains (position))
        return 2;
    return 0;
}

void CommandButtonPair::triggerButton (int which)
{
    // Refreshing first makes the enabled check use the callbacks' current answer.
    refreshEnabledState();

    if (isButtonEnabled (which))
    {
        // The action may destroy this component; the SafePointer is then null, and the second
        // refresh is skipped.
        const SafePointer<CommandButtonPair> alive (this);
        runAction (which);

        if (alive == nullptr)
            return;
    }

    // Runs after the action, or after a refused click, so the flags reflect whatever the action
    // changed.
    refreshEnabledState();
}

void CommandButtonPair::mouseMove (const juce::MouseEvent& event)
{
    const int button = buttonAt (event.getPosition());

    if (button != hoveredButton)
    {
        hoveredButton = button;
        repaint();
    }
}

void CommandButtonPair::mouseExit (const juce::MouseEvent&)
{
    if (hoveredButton != 0)
    {
        hoveredButton = 0;
        repaint();
    }
}

void CommandButtonPair::mouseUp (const juce::MouseEvent& event)
{
    if (! acceptsClick (event))
        return;

    const int button = buttonAt (event.getPosition());

    if (button != 0)
        triggerButton (button);
}

void CommandButtonPair::paint (juce::Graphics& g)
{
    paintCommandButton (g, getButtonBounds (1), 1, isButtonEnabled (1));
    paintCommandButton (g, getButtonBounds (2), 2, isButtonEnabled (2));
}

void CommandButtonPair::paintCommandButton (juce::Graphics& g, juce::Rectangle<int> area, int which, bool enabled) const
{
    const auto& t = style::undoRedoTokens();
    const auto& palette = style::palette();
    const auto radius = (float) t.cornerRadius;
    const bool highlighted = enabled && hoveredButton == which;

    // The accent highlight shows only when the button is hovered and enabled; a disabled button
    // never highlights.
    primitives::paintButtonFace (g, area.toFloat(), highlighted, palette.accent, radius);

    // An unhighlighted face is covered by a slightly translucent inset fill. Its radius shrinks by
    // the same 1-pixel inset so the corners stay concentric.
    if (! highlighted)
    {
        g.setColour ((enabled ? t.face : t.faceDisabled).withAlpha (0.92f));
        g.fillRoundedRectangle (shrunk (area, 1.0f), radius - 1.0f);
    }

    g.setColour (enabled ? t.border : palette.borderPressed);
    g.drawRoundedRectangle (shrunk (area, 0.5f), radius, style::strokeTokens().hairline);

    const auto iconColour = ! enabled ? t.iconDisabled : (highlighted ? t.iconHover : t.iconColour);
    paintIcon (g, which, area, iconColour);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Paints the link toggle: the shared toggle frame, two overlapping rings centred in the bounds and
 * lit in the accent while on, then the hover and press wash on top.
 */
#include "ui_pro/controls/LinkIconButton.h"

#include "ui_pro/controls/ToggleButtonFrame.h"
#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

LinkIconButton::LinkIconButton (juce::Colour accentColour) : juce::Button ("Link"), accent (accentColour)
{
    makeClickToggle (*this);
}

LinkIconButton::~LinkIconButton() = default;

void LinkIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    paintToggleFrame (g, bounds, on, accent);

    const float w = bounds.getWidth(), h = bounds.getHeight();
    // The rings scale with the button but are capped at 16 by 10, and they overlap by 35% of their
    // width: a 40 by 20 button gives 12.8 by 10 rings, 21.1 wide together.
    const float ringWidth = juce::jmin (0.32f * w, 16.0f);
    const float ringHeight = juce::jmin (0.55f * h, 10.0f);
    const float overlap = 0.35f * ringWidth;
    const float left = bounds.getX() + w / 2.0f - (2.0f * ringWidth - overlap) / 2.0f;
    const float top = bounds.getY() + h / 2.0f - ringHeight / 2.0f;

    g.setColour (on ? accent : style::palette().textPrimary);
    g.drawEllipse (left, top, ringWidth, ringHeight, 1.6f);
    g.drawEllipse (left + ringWidth - overlap, top, ringWidth, ringHeight, 1.6f);

    paintToggleWash (g, bounds, highlighted, down);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Paints a power toggle whose icon is a path built once in the constructor and scaled at paint
 * time into an inset of the button. The shared frame helper draws first and the wash helper last,
 * so the wash lies over the icon.
 */
#include "ui_pro/controls/PowerButton.h"

#include "ui_pro/controls/ToggleButtonFrame.h"

namespace quarnwell::ui_pro::controls
{

PowerButton::PowerButton (juce::Colour accentColour) : juce::Button ("Power"), accent (accentColour)
{
    makeClickToggle (*this);

    // Drawn in a 24 x 24 box: a ring open at the top and the stroke through its gap.
    icon.addCentredArc (12.0f, 12.0f, 9.6f, 9.6f, 0.0f, 0.6974336f, 5.5857515f, true);
    // Starting a new subpath keeps the vertical stroke separate from the arc instead of joining it
    // to the arc's end.
    icon.startNewSubPath (12.0f, 12.0f);
    icon.lineTo (12.0f, -1.2000003f);
}

PowerButton::~PowerButton() = default;

void PowerButton::setAccent (juce::Colour newAccent)
{
    // An unchanged colour returns early and skips the repaint.
    if (newAccent == accent)
        return;
    accent = newAccent;
    repaint();
}

void PowerButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    paintToggleFrame (g, bounds, on, accent);

    // The same 22% of the width comes off every side, e.g. a 40 x 40 button leaves a 22.4 x 22.4
    // icon area; a very small button leaves an empty area and gets no icon.
    const auto iconArea = bounds.reduced (0.22f * bounds.getWidth());
    if (! iconArea.isEmpty())
    {
        // Scaling a copy keeps the stored 24-unit path unchanged, so repeated paints never
        // compound the scaling.
        auto shape = icon;
        shape.applyTransform (shape.getTransformToScaleToFit (iconArea, true));
        const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
        const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;

        if (on)
        {
            // While on, a wider translucent stroke goes under the main stroke to make the glow.
            g.setColour (accent.withAlpha (0.3f));
            g.strokePath (shape, juce::PathStrokeType (3.4f, joint, cap));
        }
        g.setColour (on ? accent : juce::Colour (0xFF4A535Bu));
        g.strokePath (shape, juce::PathStrokeType (1.6f, joint, cap));
    }

    paintToggleWash (g, bounds, highlighted, down);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Paints the shared toggle look in two passes around a button's own content: paintToggleFrame goes
 * underneath and paintToggleWash on top, both with one corner radius so the layers line up.
 * makeClickToggle sets the matching behaviour.
 */
#include "ui_pro/controls/ToggleButtonFrame.h"

#include "ui_pro/primitives/PaintingPrimitives.h"

namespace quarnwell::ui_pro::controls
{

namespace
{
constexpr float cornerRadius = 4.0f;
}

void paintToggleFrame (juce::Graphics& g, juce::Rectangle<float> bounds, bool on, juce::Colour accent)
{
    g.setColour (juce::Colour (0x55000000u));
    // The shadow is the face's own shape moved down one pixel, so only a strip of it shows below
    // the face.
    g.fillRoundedRectangle (bounds.translated (0.0f, 1.0f), cornerRadius);

    primitives::paintButtonFace (g, bounds, on, accent, cornerRadius);

    g.setColour (juce::Colour (0xFF1A2228u));
    // The rim is inset half a pixel so the 1 px stroke lies inside bounds, and jmax keeps its size
    // from going negative when bounds are under a pixel.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), cornerRadius, 1.0f);
}

void paintToggleWash (juce::Graphics& g, juce::Rectangle<float> bounds, bool highlighted, bool down)
{
    if (down)
        g.setColour (juce::Colour (0x33000000u));
    else if (highlighted)
        g.setColour (juce::Colour (0x12FFFFFFu));
    else
        return;

    g.fillRoundedRectangle (bounds, cornerRadius);
}

void makeClickToggle (juce::Button& button)
{
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (false);
}

} // namespace quarnwell::ui_pro::controls

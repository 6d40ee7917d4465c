/*
 * A toggle button that paints a shared frame, centred text in the accent colour when on, and a
 * hover and press wash over both; makeClickToggle sets up its click behaviour.
 */
#include "ui_pro/controls/OnOffButton.h"

#include "ui_pro/controls/ToggleButtonFrame.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

namespace quarnwell::ui_pro::controls
{

OnOffButton::OnOffButton (juce::Colour accentColour) : juce::Button ("OnOff"), accent (accentColour)
{
    makeClickToggle (*this);
}

OnOffButton::~OnOffButton() = default;

void OnOffButton::setText (const juce::String& newText)
{
    // An unchanged caption needs no repaint.
    if (newText == text)
        return;
    text = newText;
    repaint();
}

juce::String OnOffButton::getDisplayedText() const
{
    if (text.isNotEmpty())
        return text;
    // An empty caption falls back to the state words.
    return getToggleState() ? "ON" : "OFF";
}

void OnOffButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    paintToggleFrame (g, bounds, on, accent);

    g.setColour (on ? accent : style::palette().textPrimary);
    g.setFont (style::sansFont (14.0f, true));
    g.drawText (getDisplayedText(), bounds, juce::Justification::centred, true);

    // The wash comes last so it lies over the frame and the text.
    paintToggleWash (g, bounds, highlighted, down);
}

} // namespace quarnwell::ui_pro::controls

#pragma once

#include <juce_graphics/juce_graphics.h>

/** The surface material shared by every component: dark rounded faces lit
    from the top left, inner shadows, corner vignettes, hairline highlights and
    a faint tiled grain. Each function paints into the given rectangle (caller
    coordinates) and does nothing when the rectangle is empty. */
namespace quarnwell::ui_pro::primitives
{

/** Reduces the clip region to a rounded rectangle. Wrap the call in a saved
    graphics state so that the clip does not outlive the caller's painting. */
void clipToRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

void paintRaisedPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerRadius);
void paintInsetPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerRadius);
void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);
void paintEdgeHighlight (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float alpha);
void paintInnerShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength);
void paintFocusGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float cornerRadius,
                     float amount);
void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float amount);
void paintKnobFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);
void paintButtonFace (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, juce::Colour accent,
                      float cornerRadius);
void paintMeterTrack (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

/** Tiles the shared grain texture over the area at the given opacity. */
void paintGrain (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float opacity);

} // namespace quarnwell::ui_pro::primitives

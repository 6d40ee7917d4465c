// Threads: the thread that owns the Graphics context (the message thread for components).
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The surface material shared by every component: dark rounded faces lit
    from the top left, inner shadows, corner vignettes, hairline highlights and
    a faint tiled grain. Each function paints into the given rectangle (caller
    coordinates) and does nothing when the rectangle is empty. */
namespace quarnwell::ui_pro::primitives
{

/** Reduces the clip region to a rounded rectangle. Wrap the call in a saved
    graphics state so that the clip does not outlive the caller's painting. */
void clipToRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

/** Fills a rounded rectangle with a linear gradient. One that runs straight
    down through opaque colours, drawn at a whole device scale, is filled a
    row at a time in plain colours (fillRowsRoundedRectangle): the same look
    as a gradient fill, at a fraction of its cost. */
void fillGradientRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                                   const juce::ColourGradient& gradient);

/** Fills a rounded rectangle a row at a time, each row a unit tall from a
    whole y, in the opaque colour colourAt (y) gives: a gradient that runs
    straight down, at the cost of plain fills. Rows meet exactly on device
    pixels at whole device scales (and whole device offsets); at others, a
    pixel split between two rows lets a little of what lay beneath show. */
void fillRowsRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                               const std::function<juce::Colour (float)>& colourAt);

/** The colour at height y of a gradient that runs straight down. */
juce::Colour colourAtHeight (const juce::ColourGradient& gradient, float y);

/** True when g draws at a whole device scale, where the rows of
    fillRowsRoundedRectangle meet exactly on device pixels. */
bool rowsMeetOnPixels (juce::Graphics& g);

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

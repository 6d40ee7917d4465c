#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::primitives
{

/** Draws a picture a component keeps of itself into g, its top left at g's
    origin, at pixelsPerUnitX and pixelsPerUnitY of its pixels per unit of
    g's coordinates (the scales it was built at). A picture built at the
    resolution it is drawn at (to within half a pixel across it) is copied
    pixel for pixel to the nearest device pixel, as a paint of the component
    straight onto the device covers it: resampling it for the fraction of a
    pixel by which the component sits off the device's pixel grid would cost
    several times the copy and blur it. Any other picture is resampled as
    usual. Whatever thread paints into g. */
void drawPicture (juce::Graphics& g, const juce::Image& picture, float pixelsPerUnitX, float pixelsPerUnitY);

} // namespace quarnwell::ui_pro::primitives

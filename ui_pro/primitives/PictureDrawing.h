#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarnwell::ui_pro::primitives
{

/** Draws a picture a component keeps of itself over the area (0, 0, width,
    height) of g. A picture built at the resolution it is drawn at (its size
    the area's size on the device, rounded) is copied pixel for pixel to the
    nearest device pixel, as a paint of the component straight onto the
    device covers it: resampling it for the fraction of a pixel by which the
    component sits off the device's pixel grid would cost several times the
    copy and blur it. Any other picture is stretched over the area and
    resampled as usual. Whatever thread paints into g. */
void drawPicture (juce::Graphics& g, const juce::Image& picture, int width, int height);

} // namespace quarnwell::ui_pro::primitives

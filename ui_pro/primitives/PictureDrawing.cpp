#include "PictureDrawing.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{

void drawPicture (juce::Graphics& g, const juce::Image& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return;

    const auto deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto builtAtDeviceSize = [deviceScale] (int pixels, int units)
    { return std::abs (static_cast<float> (pixels) - static_cast<float> (units) * deviceScale) <= 0.501f; };

    const juce::Graphics::ScopedSaveState saved (g);
    if (deviceScale > 0.0f && builtAtDeviceSize (picture.getWidth(), width)
        && builtAtDeviceSize (picture.getHeight(), height))
    {
        // One picture pixel per device pixel makes the device transform a
        // translation: JUCE copies the picture, at the quick resampling
        // quality to the nearest whole pixel.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / deviceScale), false);
        return;
    }
    g.drawImageTransformed (
        picture,
        juce::AffineTransform::scale (static_cast<float> (width) / static_cast<float> (picture.getWidth()),
                                      static_cast<float> (height) / static_cast<float> (picture.getHeight())),
        false);
}

} // namespace quarnwell::ui_pro::primitives

#include "ui_pro/primitives/PictureDrawing.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{

void drawPicture (juce::Graphics& g, const juce::Image& picture, float pixelsPerUnitX, float pixelsPerUnitY)
{
    if (picture.isNull() || pixelsPerUnitX <= 0.0f || pixelsPerUnitY <= 0.0f)
        return;

    // How far the picture's far edge lands from where a copy would put it.
    const auto deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto atDeviceResolution = [deviceScale] (int pixels, float pixelsPerUnit)
    { return std::abs (deviceScale / pixelsPerUnit - 1.0f) * static_cast<float> (pixels) <= 0.5f; };

    const juce::Graphics::ScopedSaveState saved (g);
    if (deviceScale > 0.0f && atDeviceResolution (picture.getWidth(), pixelsPerUnitX)
        && atDeviceResolution (picture.getHeight(), pixelsPerUnitY))
    {
        // One picture pixel per device pixel makes the device transform a
        // translation: JUCE copies the picture, at the quick resampling
        // quality to the nearest whole pixel.
        // Only the part the clip shows: JUCE cuts the clip's gaps out of an
        // edge table as large as the picture drawn.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        const auto shown = (g.getClipBounds().toFloat() * deviceScale)
                               .getSmallestIntegerContainer()
                               .getIntersection (picture.getBounds());
        if (shown.isEmpty())
            return;
        if (shown == picture.getBounds())
        {
            g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / deviceScale), false);
            return;
        }
        g.drawImageTransformed (
            picture.getClippedImage (shown),
            juce::AffineTransform::translation ((float) shown.getX(), (float) shown.getY()).scaled (1.0f / deviceScale),
            false);
        return;
    }
    g.drawImageTransformed (picture, juce::AffineTransform::scale (1.0f / pixelsPerUnitX, 1.0f / pixelsPerUnitY),
                            false);
}

} // namespace quarnwell::ui_pro::primitives

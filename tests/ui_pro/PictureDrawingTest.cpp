/*
 * Checks that drawPicture copies a picture built at the device's resolution pixel for pixel, and
 * resamples a picture built at any other resolution. Stripes of single black and white columns
 * turn any blending into a grey pixel. Those grey pixels are counted over the drawn area, away
 * from its antialiased edges.
 */
#include "ui_pro/primitives/PictureDrawing.h"

#include <gtest/gtest.h>

namespace primitives = quarnwell::ui_pro::primitives;

namespace
{
/** Columns one pixel wide, black and white in turn: any resampling blends them. */
juce::Image stripes (int width, int height)
{
    // RGB and cleared, so every pixel is opaque and either pure black or pure white.
    juce::Image picture (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixelAt (x, y, x % 2 == 0 ? juce::Colours::black : juce::Colours::white);
    return picture;
}

// Counts the pixels in the area that are neither pure black nor pure white, that is, pixels
// blended by resampling.
int blendedPixels (const juce::Image& target, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = target.getPixelAt (x, y);
            n += p != juce::Colours::black && p != juce::Colours::white ? 1 : 0;
        }
    return n;
}
} // namespace

TEST (PictureDrawing, APictureAtTheDevicesResolutionIsCopiedToTheNearestPixelAndAnyOtherIsResampled)
{
    struct Case
    {
        const char* name;
        float deviceScale;
        float pictureScale; // the picture's pixels per unit of the area
        // True when the picture must land without any blended pixel.
        bool copied;
    };
    constexpr int width = 30, height = 20;
    constexpr float offsetX = 10.4f, offsetY = 7.3f;

    for (const auto& c : { Case { "unscaled, off the grid", 1.0f, 1.0f, true },
                           Case { "scaled by 1.5, built at 1.5", 1.5f, 1.5f, true },
                           Case { "scaled by 1.9931, built at that scale", 1.9931f, 1.9931f, true },
                           Case { "unscaled, built at half the resolution", 1.0f, 0.5f, false } })
    {
        SCOPED_TRACE (c.name);
        // In the 1.9931 case the picture is 60 by 40, so drawPicture receives ratios of 2.0
        // against a device scale of 1.9931, and the case still expects a copy.
        const auto picture =
            stripes (juce::roundToInt (width * c.pictureScale), juce::roundToInt (height * c.pictureScale));
        juce::Image target (juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType());
        {
            juce::Graphics g (target);
            // The offset is applied after the scale, so it is in device pixels and stays
            // fractional at every scale.
            g.addTransform (juce::AffineTransform::scale (c.deviceScale).translated (offsetX, offsetY));
            g.setColour (juce::Colours::black);
            primitives::drawPicture (g, picture, static_cast<float> (picture.getWidth()) / width,
                                     static_cast<float> (picture.getHeight()) / height);
        }

        // Inside the drawn area, off its antialiased edges.
        const auto inside = juce::Rectangle<float> (offsetX, offsetY, width * c.deviceScale, height * c.deviceScale)
                                .getSmallestIntegerContainer()
                                .reduced (2);
        if (c.copied)
        {
            EXPECT_EQ (blendedPixels (target, inside), 0);
            // The device pixel at the rounded offset (10, 7) must hold the picture's first column,
            // which shows the copy was snapped to the nearest pixel.
            EXPECT_EQ (target.getPixelAt (juce::roundToInt (offsetX), juce::roundToInt (offsetY)),
                       picture.getPixelAt (0, 0));
        }
        else
        {
            // At half the resolution each picture pixel spans two device pixels, so blended pixels
            // must appear.
            EXPECT_GT (blendedPixels (target, inside), 0);
        }
    }
}

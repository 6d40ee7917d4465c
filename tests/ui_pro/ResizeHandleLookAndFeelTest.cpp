/*
 * Checks the corner resize grip in three ways: the colour chosen for each hover and drag
 * combination, the stroke lines worked out from the component size, and that drawing an 18 by 18
 * grip marks the corner dot and diagonals while the far corners stay clear.
 */
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"

#include <gtest/gtest.h>

using quarnwell::ui_pro::chrome::ResizeHandleLookAndFeel;

TEST (ResizeHandleLookAndFeel, ColourByMouseState)
{
    struct Case
    {
        bool over, dragging;
        juce::uint32 argb;
    };

    // Both dragging rows expect the same value, so dragging decides the colour whether or not the
    // mouse is over the grip.
    for (const auto& c : { Case { false, false, 0x887F8A92u }, Case { true, false, 0xB09AA6AEu },
                           Case { false, true, 0x99F67F2Du }, Case { true, true, 0x99F67F2Du } })
        EXPECT_EQ (ResizeHandleLookAndFeel::handleColour (c.over, c.dragging).getARGB(), c.argb)
            << "over " << c.over << " dragging " << c.dragging;
}

TEST (ResizeHandleLookAndFeel, StrokesRunFromTheCornerPoint)
{
    // At 18 by 18 the corner point is (15, 15), three in from each edge. The strokes start 0, 5
    // and 10 units back from it, so the first one is a zero-length dot.
    const auto strokes = ResizeHandleLookAndFeel::strokes (18, 18);
    const juce::Line<float> expected[] = { { 15, 15, 15, 15 }, { 10, 15, 15, 10 }, { 5, 15, 15, 5 } };

    for (size_t i = 0; i < strokes.size(); ++i)
        EXPECT_EQ (strokes[i], expected[i]) << i;

    const auto wide = ResizeHandleLookAndFeel::strokes (40, 24);
    // At 40 by 24 the corner is (37, 21), and the third stroke reaches 10 back along each axis:
    // from (27, 21) to (37, 11).
    EXPECT_EQ (wide[2], juce::Line<float> (27, 21, 37, 11));
}

TEST (ResizeHandleLookAndFeel, DrawsTheCornerDotAndTheDiagonals)
{
    ResizeHandleLookAndFeel lookAndFeel;
    juce::Image image (juce::Image::ARGB, 18, 18, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        // The last two flags are passed as not-over and dragging, so the dot should take the
        // dragging colour, whose red is above its blue.
        lookAndFeel.drawCornerResizer (g, 18, 18, false, true);
    }

    const auto dot = image.getPixelAt (14, 14); // the pixel covering the corner point (15, 15)
    EXPECT_GT (dot.getAlpha(), 0);
    EXPECT_GT (dot.getRed(), dot.getBlue());
    EXPECT_GT (image.getPixelAt (12, 12).getAlpha(), 0); // on the middle stroke
    EXPECT_GT (image.getPixelAt (9, 10).getAlpha(), 0);  // on the outer stroke
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (17, 2).getAlpha(), 0);
}

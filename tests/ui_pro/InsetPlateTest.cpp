/*
 * Checks InsetPlate's speckles and its painting. For a 200 x 100 plate the speckle count and the
 * first four positions and alphas must match fixed values. On a 1000 x 1000 plate every speckle
 * must stay inside a 4-unit margin with alpha in a fixed band, and two calls must give the same
 * result. Painting must give a distinct centre colour for each style from 0 to 4, fall back to
 * style 0 for an unknown style, and draw nothing when the plate has zero width.
 */
#include "ui_pro/primitives/InsetPlate.h"

#include <gtest/gtest.h>

namespace primitives = quarnwell::ui_pro::primitives;

TEST (InsetPlate, SpecklesSitOnTheirHashedCells)
{
    const auto speckles = primitives::InsetPlate::specklesFor ({ 0, 0, 200, 100 });
    ASSERT_EQ (speckles.size(), 12u);

    struct Golden
    {
        float x, y, alpha;
    };

    // These are exact outputs of the current cell hashing, so any change to the hash, grid, margin
    // or alpha formula breaks them.
    const Golden golden[] = { { 108.25f, 4.5f, 0.049892857f },
                              { 186.5f, 4.0f, 0.038107143f },
                              { 4.25f, 15.25f, 0.038107143f },
                              { 56.0f, 15.5f, 0.034178571f } };

    for (size_t i = 0; i < std::size (golden); ++i)
    {
        EXPECT_FLOAT_EQ (speckles[i].area.getX(), golden[i].x) << i;
        EXPECT_FLOAT_EQ (speckles[i].area.getY(), golden[i].y) << i;
        EXPECT_NEAR (speckles[i].alpha, golden[i].alpha, 1.0e-6f) << i;
        // Every speckle is one unit wide.
        EXPECT_EQ (speckles[i].area.getWidth(), 1.0f);
    }
}

TEST (InsetPlate, SpecklesStayInsideTheMarginAndAreStableAcrossCalls)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 1000.0f, 1000.0f);
    const auto speckles = primitives::InsetPlate::specklesFor (area);

    // About 3 cells in 32 on a 13 x 11 grid.
    EXPECT_GT (speckles.size(), 400u);
    EXPECT_LT (speckles.size(), 800u);

    for (const auto& s : speckles)
    {
        // A speckle may start at 4 but must start before 997, so the margin holds on both sides.
        ASSERT_GE (s.area.getX(), 4.0f);
        ASSERT_GE (s.area.getY(), 4.0f);
        ASSERT_LT (s.area.getX(), 997.0f);
        ASSERT_LT (s.area.getY(), 997.0f);
        // The band is 0.55 * 0.055 = 0.03025 up to (0.5 + 0.55) * 0.055 = 0.05775, plus 1e-6 of
        // slack; the golden alphas above, 0.034 to 0.050, lie inside it.
        ASSERT_GE (s.alpha, 0.55f * 0.055f - 1.0e-6f);
        ASSERT_LE (s.alpha, (7.0f / 14.0f + 0.55f) * 0.055f + 1.0e-6f);
    }

    // A second call on the same area must give the same count and the same first and last
    // positions, so the speckles depend on the area alone.
    const auto again = primitives::InsetPlate::specklesFor (area);
    ASSERT_EQ (again.size(), speckles.size());
    EXPECT_EQ (again.front().area, speckles.front().area);
    EXPECT_EQ (again.back().area, speckles.back().area);

    // An 8 x 8 plate leaves no room inside the margin, so no speckles are produced.
    EXPECT_TRUE (primitives::InsetPlate::specklesFor ({ 0, 0, 8, 8 }).empty());
}

TEST (InsetPlate, StylesPaintDistinctlyAndEmptyPlatesPaintNothing)
{
    auto render = [] (int style, juce::Rectangle<float> area)
    {
        juce::Image image (juce::Image::ARGB, 120, 80, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        primitives::paintInsetPlate (g, area, style, juce::Colour (0xFFF67F2D));
        return image;
    };

    const juce::Rectangle<float> area (10, 10, 100, 60);
    std::vector<juce::Colour> centres;
    for (int style = 0; style <= 4; ++style)
        centres.push_back (render (style, area).getPixelAt (60, 40));

    // Every pair of styles is compared, so the five centre colours must all differ.
    for (size_t a = 0; a < centres.size(); ++a)
        for (size_t b = a + 1; b < centres.size(); ++b)
            EXPECT_NE (centres[a], centres[b]) << "styles " << a << " and " << b;

    // An unknown style takes style 0's body colours.
    const auto unknown = render (7, area);
    EXPECT_EQ (unknown.getPixelAt (60, 40).getARGB(), 0xFF14191Cu);

    // A plate of zero width must leave even the pixel on its left edge fully transparent.
    const auto empty = render (0, { 10, 10, 0, 60 });
    EXPECT_EQ (empty.getPixelAt (10, 40).getAlpha(), 0);
}

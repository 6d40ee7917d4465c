/*
 * Tests three surface primitives by painting them into images with paintOf and checking single
 * pixels or whole pictures with sameImages. RootBackground is checked for opacity, its corner
 * colour, leaving covered areas transparent, and a picture kept for the whole process that must
 * still match each window's own size, covers and build order. SectionTitle is checked for ignoring
 * the mouse and for where its rule lands. SidePanel is checked for drawing its divider only for a
 * usable span.
 */
#include "tests/support/ComponentImages.h"
#include "ui_pro/primitives/RootBackground.h"
#include "ui_pro/primitives/SectionTitle.h"
#include "ui_pro/primitives/SidePanel.h"

#include <gtest/gtest.h>

namespace primitives = quarnwell::ui_pro::primitives;

using test_support::paintOf;
using test_support::sameImages;

TEST (RootBackground, OpaqueWithTheDeepColourOutsideItsRoundedCorners)
{
    primitives::RootBackground background;
    background.setSize (300, 200);
    EXPECT_TRUE (background.isOpaque());

    const auto image = paintOf (background);
    // The two far corners lie outside the rounded shape, so they read the flat deep colour rather
    // than the fill inside.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF050708u);
    EXPECT_EQ (image.getPixelAt (299, 199).getARGB(), 0xFF050708u);
    EXPECT_EQ (image.getPixelAt (150, 100).getAlpha(), 255);
    EXPECT_NE (image.getPixelAt (150, 40), image.getPixelAt (150, 180)) << "lighter at the top";
}

TEST (RootBackground, LeavesOutTheAreasCoveredAboveIt)
{
    primitives::RootBackground background;
    background.setSize (300, 200);
    const auto whole = paintOf (background);

    // A 100 by 80 cover at (40, 30) spans pixels 40 to 139 across and 30 to 109 down. Both of its
    // corner pixels must be empty, while (39, 30) and (140, 110), just outside it, match the
    // uncovered picture.
    background.setCoveredAreas (juce::RectangleList<int> (juce::Rectangle<int> (40, 30, 100, 80)));
    const auto partial = paintOf (background);
    EXPECT_EQ (partial.getPixelAt (40, 30).getAlpha(), 0);
    EXPECT_EQ (partial.getPixelAt (139, 109).getAlpha(), 0);
    EXPECT_EQ (partial.getPixelAt (39, 30), whole.getPixelAt (39, 30));
    EXPECT_EQ (partial.getPixelAt (140, 110), whole.getPixelAt (140, 110));

    // An empty list must bring back the full picture, so an earlier cover does not linger.
    background.setCoveredAreas ({});
    EXPECT_TRUE (sameImages (paintOf (background), whole));
}

TEST (RootBackground, WindowsOfOtherSizesOrCoversPaintTheirOwnPicture)
{
    // The picture is kept once for the process: each window must still get
    // the one for its own size and covered areas, in whatever order they paint.
    primitives::RootBackground plain, covered, wider;
    plain.setSize (300, 200);
    covered.setSize (300, 200);
    wider.setSize (320, 200);
    covered.setCoveredAreas (juce::RectangleList<int> (juce::Rectangle<int> (40, 30, 100, 80)));

    // Each window paints once. The repaints then come in a mixed order, plain after covered and
    // plain again, so a picture kept for one size or cover is never handed to another.
    const auto plainPicture = paintOf (plain);
    const auto coveredPicture = paintOf (covered);
    const auto widerPicture = paintOf (wider);
    EXPECT_EQ (coveredPicture.getPixelAt (60, 50).getAlpha(), 0);
    // The wider window's last pixel, at x 319, must still get the corner colour for its own
    // 320-pixel width.
    EXPECT_EQ (widerPicture.getPixelAt (319, 199).getARGB(), 0xFF050708u);

    EXPECT_TRUE (sameImages (paintOf (plain), plainPicture));
    EXPECT_TRUE (sameImages (paintOf (covered), coveredPicture));
    EXPECT_TRUE (sameImages (paintOf (plain), plainPicture));
    EXPECT_TRUE (sameImages (paintOf (wider), widerPicture));
}

TEST (SectionTitle, RulesSitAtTheBottomAndClicksPassThrough)
{
    primitives::SectionTitle title ("SHAPER");
    // Both flags start true, so the checks below show that getInterceptsMouseClicks really wrote
    // false.
    bool self = true, children = true;
    title.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    struct Case
    {
        int height, ruleY;
    };

    // For a 24-tall title the rule sits on row 18; for a 4-tall one it sits on row 0. The row
    // below must hold the other value, so the rule is one pixel high.
    for (const auto& c : { Case { 24, 18 }, Case { 4, 0 } })
    {
        title.setSize (120, c.height);
        const auto image = paintOf (title);
        EXPECT_EQ (image.getPixelAt (60, c.ruleY).getARGB(), 0xFF3A4650u) << "height " << c.height;
        EXPECT_EQ (image.getPixelAt (60, c.ruleY + 1).getARGB(), 0xFF000000u) << "height " << c.height;
    }
}

TEST (SidePanel, DrawsItsDividerOnlyWhenPlacedAndNotEmpty)
{
    primitives::SidePanel panel;
    panel.setSize (200, 120);
    const auto plain = paintOf (panel);

    // setDivider takes an x and then a top and a bottom. A span that is empty or reversed must
    // paint exactly as having no divider.
    panel.setDivider (100, 60, 60);
    EXPECT_TRUE (sameImages (plain, paintOf (panel))) << "top == bottom";

    panel.setDivider (100, 80, 20);
    EXPECT_TRUE (sameImages (plain, paintOf (panel))) << "top > bottom";

    panel.setDivider (100, 20, 100);
    const auto divided = paintOf (panel);
    // With the span running from 20 to 100, row 60 inside it changes, while row 110 below it keeps
    // the plain pixel.
    EXPECT_NE (divided.getPixelAt (100, 60), plain.getPixelAt (100, 60));
    EXPECT_EQ (divided.getPixelAt (100, 110), plain.getPixelAt (100, 110));

    // A negative x removes the divider again.
    panel.setDivider (-1, 20, 100);
    EXPECT_TRUE (sameImages (plain, paintOf (panel))) << "removed";
}

TEST (RootBackground, APictureBuiltInBandsHasThePixelsOfOneBuiltAtOnce)
{
    // A window whose size rested builds its background a band of rows at a
    // time; rows built once are not built again. Cases: the window's own
    // pixels, and a scale that splits pixels between bands.
    for (const float scale : { 1.0f, 1.37f })
    {
        SCOPED_TRACE (scale);
        primitives::RootBackground background;
        background.setSize (317, 203);
        const auto paint = [&background, scale] (juce::Rectangle<int> band)
        { return test_support::paintOfAreaAt (background, scale, band); };

        // Bands of 37 rows start at 0, 37, 74, 111, 148 and 185, six in all; the last one reaches
        // past the 203-row bottom. At scale 1.37 a band edge such as 37 × 1.37 = 50.69 falls
        // inside a pixel.
        for (int top = 0; top < 203; top += 37)
            paint ({ 0, top, 317, 37 });
        // This full-area paint reuses the rows the bands already built, so it returns the banded
        // picture.
        const auto inBands = paint (background.getLocalBounds());

        // Three other sizes push the banded picture out of those kept.
        for (const int width : { 100, 101, 102 })
        {
            primitives::RootBackground other;
            other.setSize (width, 50);
            paintOf (other);
        }
        // With the banded picture pushed out, this paint builds the whole picture at once, and it
        // must match the banded one pixel for pixel.
        EXPECT_TRUE (sameImages (inBands, paint (background.getLocalBounds())));
    }
}

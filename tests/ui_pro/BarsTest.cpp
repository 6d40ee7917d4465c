/*
 * Checks the header and footer bars, first through one shared item-strip routine and then through
 * each bar's own defaults, fixed areas and painted pixels. checkItemStrip is a template, so both
 * bar types must offer addItem and getItems next to the usual juce::Component child API. The
 * header tests call static area functions on a bar rectangle, then compare images rendered by
 * paintOf. The footer test reads single pixels from its painted face.
 */
#include "tests/support/ComponentImages.h"
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"

#include <gtest/gtest.h>

namespace layout = quarnwell::ui_pro::layout;
using test_support::paintOf;

namespace
{
template <typename Bar>
void checkItemStrip (Bar& bar)
{
    juce::Component first, second;
    // Item rectangles are in the bar's own coordinates, and all of them fit inside 400 by 60.
    bar.setBounds (0, 0, 400, 60);

    // addItem makes the component a child, shows it and gives it the rectangle, as the next three
    // checks confirm.
    bar.addItem (&first, { 10, 10, 50, 20 });
    bar.addItem (&second, { 70, 10, 40, 20 });
    EXPECT_EQ (first.getParentComponent(), &bar);
    EXPECT_TRUE (first.isVisible());
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (10, 10, 50, 20));

    // Adding again moves the component and keeps its place in the strip and z-order.
    bar.addItem (&first, { 200, 12, 60, 24 });
    // The entry for first is updated in place instead of appended, so the list still holds 2
    // items.
    ASSERT_EQ (bar.getItems().getItems().size(), 2u);
    EXPECT_EQ (bar.getItems().getItems()[0].component, &first);
    EXPECT_EQ (bar.getItems().getItems()[0].bounds, juce::Rectangle<int> (200, 12, 60, 24));
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (200, 12, 60, 24));
    // Child indices 0 and 1 show that re-adding first did not move it in the z-order.
    EXPECT_EQ (bar.getIndexOfChildComponent (&first), 0);
    EXPECT_EQ (bar.getIndexOfChildComponent (&second), 1);

    // An existing child is not added a second time.
    juce::Component alreadyChild;
    bar.addAndMakeVisible (alreadyChild);
    // The count is taken with alreadyChild already owned, so any second addChild by addItem would
    // raise it.
    const int children = bar.getNumChildComponents();
    bar.addItem (&alreadyChild, { 300, 5, 20, 20 });
    EXPECT_EQ (bar.getNumChildComponents(), children);
    EXPECT_EQ (alreadyChild.getBounds(), juce::Rectangle<int> (300, 5, 20, 20));

    // A null item is stored but never placed; resized re-applies the bounds.
    bar.addItem (nullptr, { 0, 0, 1, 1 });
    // second is moved by hand, so getting back its stored rectangle can only come from the bar
    // re-applying item bounds.
    second.setBounds (0, 0, 5, 5);
    // The width changes from 400 to 500 so that JUCE actually calls resized; an unchanged size
    // would not. The null entry must be passed over during this pass.
    bar.setBounds (0, 0, 500, 60);
    EXPECT_EQ (second.getBounds(), juce::Rectangle<int> (70, 10, 40, 20));

    // Detaches the local components before they are destroyed at return.
    bar.removeAllChildren();
}

} // namespace

TEST (HeaderBar, ItemStrip)
{
    layout::HeaderBar header;
    checkItemStrip (header);
}

TEST (FooterBar, ItemStrip)
{
    layout::FooterBar footer;
    checkItemStrip (footer);
}

TEST (HeaderBar, DefaultsAndFixedAreas)
{
    layout::HeaderBar header;
    EXPECT_EQ (header.getBrandText(), "QUARNWELL");
    EXPECT_EQ (header.getTitleText(), "Quarnwell");
    EXPECT_TRUE (header.getSubtitleText().isEmpty());
    EXPECT_EQ (header.getStatusText(), "Default");
    EXPECT_TRUE (header.hasLogo());

    // 1672 by 68 are the canvas width and header height pinned in DesignTokensTest.
    const juce::Rectangle<int> bar (0, 0, 1672, 68);
    // The 30-pixel logo is centred vertically: (68 - 30) / 2 = 19, and for the tall bar (120 - 30)
    // / 2 = 45.
    EXPECT_EQ (layout::HeaderBar::logoArea (bar), juce::Rectangle<int> (29, 19, 30, 30));
    EXPECT_EQ (layout::HeaderBar::brandArea (bar), juce::Rectangle<int> (68, 0, 190, 68));
    // The title column is centred on the bar: 576 + 520 / 2 = 836 = 1672 / 2. The subtitle row
    // starts at 40 = 8 + 32, right under the title.
    EXPECT_EQ (layout::HeaderBar::titleArea (bar), juce::Rectangle<int> (576, 8, 520, 32));
    EXPECT_EQ (layout::HeaderBar::subtitleArea (bar), juce::Rectangle<int> (576, 40, 520, 20));

    // Title and subtitle keep their rows whatever the bar's height.
    const juce::Rectangle<int> tall (0, 0, 1000, 120);
    EXPECT_EQ (layout::HeaderBar::titleArea (tall).getY(), 8);
    EXPECT_EQ (layout::HeaderBar::subtitleArea (tall).getY(), 40);
    EXPECT_EQ (layout::HeaderBar::logoArea (tall), juce::Rectangle<int> (29, 45, 30, 30));
}

TEST (HeaderBar, PaintsLogoAndUpperCaseSubtitle)
{
    layout::HeaderBar header;
    header.setBounds (0, 0, 1672, 68);
    header.setTitleText ("Tamberlune");

    header.setSubtitleText ("magnetic colour");
    const auto lower = paintOf (header);
    header.setSubtitleText ("MAGNETIC COLOUR");
    const auto upper = paintOf (header);

    bool identical = true;
    // The loops cover the subtitle area (x 576 to 1095, y 40 to 59) and stop at the first pixel
    // that differs.
    for (int y = 40; y < 60 && identical; ++y)
        for (int x = 576; x < 1096 && identical; ++x)
            identical = lower.getPixelAt (x, y) == upper.getPixelAt (x, y);
    EXPECT_TRUE (identical) << "the subtitle is drawn in upper case";

    // The logo's orange ring shows inside its square.
    int warmPixels = 0;
    // Scans the 30 by 30 logo square given by logoArea.
    for (int y = 19; y < 49; ++y)
        for (int x = 29; x < 59; ++x)
        {
            const auto c = upper.getPixelAt (x, y);
            // A pixel counts when red is above 150 and exceeds blue by more than 60; more than 40
            // of the 900 pixels must pass.
            warmPixels += (c.getRed() > 150 && c.getRed() > c.getBlue() + 60) ? 1 : 0;
        }
    EXPECT_GT (warmPixels, 40);
}

TEST (FooterBar, PaintsAnOpaqueInsetFace)
{
    layout::FooterBar footer;
    footer.setBounds (0, 0, 1648, 56);
    const auto image = paintOf (footer);
    // The centre pixel is fully opaque, so the face is filled rather than left see-through.
    EXPECT_EQ (image.getPixelAt (800, 30).getAlpha(), 255);
    // 0xFF252D34 is the footer border value pinned in DesignTokensTest.
    EXPECT_EQ (image.getPixelAt (800, 0).getARGB(), 0xFF252D34u); // the rim over the top line
    // The bottom row of the 56-pixel bar, y 55, carries the same border colour.
    EXPECT_EQ (image.getPixelAt (800, 55).getARGB(), 0xFF252D34u);
}

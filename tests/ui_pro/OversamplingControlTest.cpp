/*
 * Tests OversamplingControl, a footer tile that shows the oversampling factor and, once given
 * read, apply and enabled callbacks, opens a list popup in its host for choosing one of four
 * qualities. The fixture nests the tile in a strip inside a host, so the tests can check that the
 * popup is attached to the host rather than to the strip. The fixture's callbacks stand in for an
 * owner, recording each applied quality and counting opens and closes. The tests run from the
 * mapping helpers, through the tile with and without callbacks, to popup placement, mouse and key
 * handling, closing on destruction, hover repaints and painted marks.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/OversamplingControl.h"

#include <gtest/gtest.h>

namespace controls = quarnwell::ui_pro::controls;
using controls::OversamplingControl;
using controls::OversamplingQuality;
using test_support::countPixelsNear;
using test_support::mouseAt;
using test_support::paintOf;
using test_support::RepaintCounter;
using test_support::sameImages;

namespace
{
/** An editor-like host holding a footer strip that holds the tile. */
struct OversamplingFixture : ::testing::Test
{
    juce::Component host, strip;
    OversamplingControl control;
    // Plays the owner's stored quality as an int; 1 is Design (factor 2) in the table of the first
    // test.
    int ownerQuality = 1;
    // Returned by the third callback; tests flip it while the list is open to see choices refused.
    bool enabled = true;
    // Each quality passed to the apply callback, in order, so tests can tell a refused choice from
    // an accepted one.
    std::vector<OversamplingQuality> applied;
    int opened = 0, closed = 0;

    void SetUp() override
    {
        host.setBounds (0, 0, 800, 400);
        strip.setBounds (0, 340, 800, 60);
        host.addAndMakeVisible (strip);
        strip.addAndMakeVisible (control);
        // The strip sits at y 340 in the host, so the tile is at (600, 348, 72, 44) in host space,
        // the first placement case of StaysInsideItsHost.
        control.setTopLeftPosition (600, 8);
        control.onOpen = [this] { ++opened; };
        control.onClose = [this] { ++closed; };
    }

    void TearDown() override
    {
        // Closes any popup before the children are removed.
        control.hidePopup();
        strip.removeAllChildren();
        host.removeAllChildren();
    }

    void connect()
    {
        // The callbacks go in the order read, apply, enabled. Apply writes the choice back into
        // ownerQuality, so the next read sees it: after choosing Mix the control reports quality 2
        // and "4x".
        control.setCallbacks ({ [this] { return static_cast<OversamplingQuality> (ownerQuality); },
                                [this] (OversamplingQuality q)
                                {
                                    applied.push_back (q);
                                    ownerQuality = static_cast<int> (q);
                                },
                                [this] { return enabled; } });
    }

    // Only a release is sent; (30, 20) lies inside the 72 x 44 tile.
    void clickTile() { control.mouseUp (mouseAt (control, { 30, 20 })); }

    /** Releases the mouse over the centre of a list row (an index into the row order). */
    void clickRow (int row)
    {
        auto* popup = control.getPopup();
        ASSERT_NE (popup, nullptr);
        // The popup covers the host from its origin, so list bounds taken in host space serve as
        // popup coordinates unchanged.
        const auto r = OversamplingControl::getRowBounds (control.getListBounds(), row);
        popup->mouseUp (mouseAt (*popup, r.getCentre()));
    }
};
} // namespace

// Qualities 0 to 3 map to factors 1, 2, 4 and 8. The out-of-range -1 and 4 fall back to factor 2
// with an empty name, which is why row text is checked only for named cases.
TEST (OversamplingQuality, NamesFactorsAndRowOrder)
{
    const struct
    {
        int quality, factor;
        const char *name, *row;
    } cases[] = { { 0, 1, "Live", "Live (1x)" },
                  { 1, 2, "Design", "Design (2x)" },
                  { 2, 4, "Mix", "Mix (4x)" },
                  { 3, 8, "Master", "Master (8x)" },
                  { -1, 2, "", "" },
                  { 4, 2, "", "" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (controls::qualityToFactor (c.quality), c.factor) << c.quality;
        EXPECT_EQ (controls::qualityName (static_cast<OversamplingQuality> (c.quality)), c.name) << c.quality;
        if (*c.name != 0)
        {
            EXPECT_EQ (controls::rowText (static_cast<OversamplingQuality> (c.quality)), c.row);
        }
    }

    // Rows run from highest to lowest factor, so row 0 is Master and row 1 is Mix in the clickRow
    // calls below.
    const auto order = controls::getRowOrder();
    EXPECT_EQ (order[0], OversamplingQuality::Master);
    EXPECT_EQ (order[1], OversamplingQuality::Mix);
    EXPECT_EQ (order[2], OversamplingQuality::Design);
    EXPECT_EQ (order[3], OversamplingQuality::Live);
}

TEST_F (OversamplingFixture, WithoutCallbacksTheTileOnlyShows)
{
    // With no callbacks the tile reads quality 1 and shows a factor of 2.
    EXPECT_EQ (control.getSummaryText(), "OS:\n2x");
    EXPECT_EQ (control.getLocalBounds(), juce::Rectangle<int> (0, 0, 72, 44));
    EXPECT_FALSE (control.isInteractive());

    clickTile();
    // Neither a click nor a direct request opens the list while the tile is not interactive.
    control.setPopupOpen (true);
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (control.getPopup(), nullptr);
    EXPECT_EQ (opened, 0);

    // Reading alone is not enough to choose.
    control.setCallbacks ({ [] { return OversamplingQuality::Master; }, {}, {} });
    EXPECT_EQ (control.getValueText(), "8x");
    EXPECT_FALSE (control.isInteractive());
    // A read callback alone shows a value but cannot apply one, so selectQuality reports failure.
    EXPECT_FALSE (control.selectQuality (OversamplingQuality::Live));

    // A quality outside the four shows 2x.
    control.setCallbacks ({ [] { return static_cast<OversamplingQuality> (7); }, {}, {} });
    EXPECT_EQ (control.getValueText(), "2x");
}

TEST_F (OversamplingFixture, ClickingTheTileOpensTheListOverTheHost)
{
    // 3 is Master, the top row.
    ownerQuality = 3;
    connect();
    EXPECT_EQ (control.getValueText(), "8x");
    ASSERT_TRUE (control.isInteractive());

    clickTile();
    ASSERT_TRUE (control.isPopupOpen());
    auto* popup = control.getPopup();
    ASSERT_NE (popup, nullptr);
    // The list is added to the host, covers the host's whole area and is its last child, so it
    // lies above the strip.
    EXPECT_EQ (popup->getParentComponent(), &host);
    EXPECT_EQ (popup->getBounds(), host.getLocalBounds());
    EXPECT_EQ (host.getIndexOfChildComponent (popup), host.getNumChildComponents() - 1);
    EXPECT_TRUE (popup->getWantsKeyboardFocus());
    EXPECT_EQ (opened, 1);

    control.showPopup(); // already open
    EXPECT_EQ (opened, 1);

    // The top row is Master; padding and the outside are not rows.
    const auto panel = control.getListBounds();
    EXPECT_EQ (popup->rowAt (OversamplingControl::getRowBounds (panel, 0).getCentre()), 0);
    // A point two pixels inside the panel's corner is padding, not a row, so rowAt gives -1 as it
    // does outside the panel.
    EXPECT_EQ (popup->rowAt (panel.getTopLeft() + juce::Point<int> (2, 2)), -1);
    EXPECT_EQ (popup->rowAt ({ 5, 5 }), -1);

    popup->mouseMove (mouseAt (*popup, OversamplingControl::getRowBounds (panel, 2).getCentre()));
    EXPECT_EQ (popup->getHoveredIndex(), 2);
    popup->mouseExit (mouseAt (*popup, { 0, 0 }));
    EXPECT_EQ (popup->getHoveredIndex(), -1);

    // Clicking the tile's place again lands on the popup, outside the panel: it closes.
    clickTile();
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (closed, 1);
}

TEST_F (OversamplingFixture, ChoosingARow)
{
    ownerQuality = 3;
    connect();
    control.showPopup();

    // Row 0 is Master, the current quality, so nothing is applied and the list stays open.
    clickRow (0); // the current quality: nothing happens
    EXPECT_TRUE (control.isPopupOpen());
    EXPECT_TRUE (applied.empty());

    clickRow (1); // Mix
    ASSERT_EQ (applied.size(), 1u);
    EXPECT_EQ (applied[0], OversamplingQuality::Mix);
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (control.getPopup(), nullptr);
    EXPECT_EQ (closed, 1);
    EXPECT_EQ (control.getCurrentQuality(), 2);
    EXPECT_EQ (control.getValueText(), "4x");

    // Padding inside the panel does nothing; Escape closes and is consumed, other keys pass.
    control.showPopup();
    auto* popup = control.getPopup();
    popup->mouseUp (mouseAt (*popup, control.getListBounds().getTopLeft() + juce::Point<int> (2, 2)));
    EXPECT_TRUE (control.isPopupOpen());
    // A false return means the key was not consumed and is left for others.
    EXPECT_FALSE (popup->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (popup->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (closed, 2);
    EXPECT_EQ (applied.size(), 1u);
}

TEST_F (OversamplingFixture, ChoosingIsRefusedWhileTheOwnerSaysNo)
{
    connect();
    control.showPopup();
    // Turned off after opening, so the refusal is tested while the list is on screen.
    enabled = false;

    clickRow (0);
    EXPECT_TRUE (applied.empty());
    EXPECT_TRUE (control.isPopupOpen());

    // A disabled owner makes showPopup close the list it finds open.
    control.showPopup(); // closes instead of opening
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (closed, 1);

    enabled = true;
    EXPECT_TRUE (control.selectQuality (OversamplingQuality::Live));
    // The second call fails because the apply callback already set ownerQuality to Live.
    EXPECT_FALSE (control.selectQuality (OversamplingQuality::Live));
    EXPECT_EQ (applied.size(), 1u);
}

TEST_F (OversamplingFixture, DisplayOnlySettersDropTheCallbacksAndCloseTheList)
{
    connect();
    control.showPopup();
    // Factor 0 is shown as "1x"; the callbacks are dropped, so the tile stops being interactive.
    control.showFactor (0);
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (closed, 1);
    EXPECT_FALSE (control.isInteractive());
    EXPECT_EQ (control.getValueText(), "1x");

    control.showQuality (OversamplingQuality::Mix);
    EXPECT_EQ (control.getValueText(), "4x");
    EXPECT_EQ (control.getCurrentQuality(), 2);

    connect();
    control.showPopup();
    control.clearCallbacks();
    EXPECT_FALSE (control.isPopupOpen());
    EXPECT_EQ (closed, 2);
}

TEST_F (OversamplingFixture, DestructionClosesAnOpenList)
{
    int closes = 0;
    {
        OversamplingControl local;
        strip.addAndMakeVisible (local);
        local.setCallbacks ({ [] { return OversamplingQuality::Design; }, [] (OversamplingQuality) {}, {} });
        local.onClose = [&closes] { ++closes; };
        local.showPopup();
        // Two children: the strip and the popup the local tile added to the host.
        ASSERT_EQ (host.getNumChildComponents(), 2);
    }
    EXPECT_EQ (closes, 1);
    // Leaving the scope destroyed the tile; the close was reported once and the popup is gone from
    // the host.
    EXPECT_EQ (host.getNumChildComponents(), 1);
}

// The list is 180 x 168 and sits 8 above the tile with right edges aligned, kept 12 inside the
// host. For a tile at (600, 348, 72, 44): x = 672 - 180 = 492 and y = 348 - 8 - 168 = 172. When
// the host is too small, the top-left margin is applied last.
TEST (OversamplingControlList, StaysInsideItsHost)
{
    const struct
    {
        juce::Rectangle<int> host, tileInHost;
        juce::Rectangle<int> expected;
    } cases[] = {
        { { 0, 0, 800, 400 }, { 600, 348, 72, 44 }, { 492, 172, 180, 168 } }, // above the tile, right edges aligned
        { { 0, 0, 800, 400 }, { 600, 20, 72, 44 }, { 492, 12, 180, 168 } },   // near the top: 12 below the top edge
        { { 0, 0, 800, 400 }, { 760, 348, 40, 44 }, { 608, 172, 180, 168 } }, // near the right: 12 inside
        { { 0, 0, 800, 400 }, { 0, 348, 72, 44 }, { 12, 172, 180, 168 } },    // near the left: 12 inside
        { { 0, 0, 150, 100 }, { 10, 50, 72, 44 }, { 12, 12, 180, 168 } },     // too small: the top-left margin wins
    };

    for (const auto& c : cases)
    {
        juce::Component host, strip;
        OversamplingControl control;
        host.setBounds (c.host);
        strip.setBounds (c.host.withZeroOrigin());
        host.addAndMakeVisible (strip);
        strip.addAndMakeVisible (control);
        control.setBounds (c.tileInHost);
        EXPECT_EQ (control.getListBounds(), c.expected) << c.tileInHost.toString();
        strip.removeAllChildren();
        host.removeAllChildren();
    }

    // Without a parent the design canvas is the area.
    OversamplingControl alone;
    alone.setTopLeftPosition (1640, 5);
    // The tile's right edge at 1712 lies past the 1672-wide area, so the list is held 12 inside:
    // 1672 - 12 - 180 = 1480.
    EXPECT_EQ (alone.getListBounds(), juce::Rectangle<int> (1672 - 12 - 180, 12, 180, 168));
    EXPECT_EQ (alone.getPopupHost(), nullptr);
}

TEST_F (OversamplingFixture, HoverLightsTheTileAndRepaintsOnlyOnAChange)
{
    const auto plain = paintOf (control);
    {
        RepaintCounter probe (control);
        control.mouseMove (mouseAt (control, { 10, 10 }));
        control.mouseMove (mouseAt (control, { 20, 30 }));
        // Two moves inside the tile change the hover state once, so there is one repaint.
        EXPECT_EQ (probe.count(), 1);
    }
    EXPECT_GT (paintOf (control).getPixelAt (36, 40).getPerceivedBrightness(),
               plain.getPixelAt (36, 40).getPerceivedBrightness());
    {
        RepaintCounter probe (control);
        control.mouseExit (mouseAt (control, { 100, 10 }));
        control.mouseExit (mouseAt (control, { 100, 10 }));
        // The second exit finds the tile already unlit and asks for no repaint.
        EXPECT_EQ (probe.count(), 1);
    }
    EXPECT_TRUE (sameImages (paintOf (control), plain));
}

TEST_F (OversamplingFixture, PaintsTheChevronOnlyWhileInteractiveAndMarksTheCurrentRow)
{
    const juce::Colour chevron (0xFF8F9AA3);
    const juce::Rectangle<int> chevronColumn (58, 0, 14, 44);
    // The chevron colour is looked for in the rightmost 14 columns of the tile; with no callbacks
    // none should appear.
    EXPECT_EQ (countPixelsNear (paintOf (control), chevronColumn, chevron, 20), 0);

    ownerQuality = 3;
    connect();
    EXPECT_GT (countPixelsNear (paintOf (control), chevronColumn, chevron, 20), 0);

    control.showPopup();
    const auto image = paintOf (*control.getPopup());
    const auto top = OversamplingControl::getRowBounds (control.getListBounds(), 0);
    // A row has 12 padding on each side, and the 18-wide mark area sits at the right end of the
    // inner width. The 6-pixel dot is centred in that area, which gives the centre point below.
    const int inner = top.getWidth() - 24, mark = 18;
    const juce::Point<int> dotCentre (top.getX() + 12 + inner - mark + (mark - 6) / 2 + 3,
                                      top.getY() + (top.getHeight() - 6) / 2 + 3);
    // The top row is Master, the current quality, so its dot is painted at full brightness.
    EXPECT_EQ (image.getPixelAt (dotCentre.x, dotCentre.y).getBrightness(), 1.0f);

    // The other rows carry no dot.
    const auto second = OversamplingControl::getRowBounds (control.getListBounds(), 1);
    // The same x at the second row's centre height shows no dot there.
    EXPECT_LT (image.getPixelAt (dotCentre.x, second.getCentreY()).getBrightness(), 0.5f);
}

/*
 * Drives the slide-in overlay with a hand-moved clock to check its whole life cycle. A panel
 * slides in from the right with eased progress and dims the background in step with it. It slides
 * out again on hide, on Escape or on a click on the dim layer, and it waits in a queue while
 * another panel leaves. The fixture counts onShown and onHidden events in order. Several cases
 * delete panels at awkward moments and check that the overlay hides and stops calling back.
 */
#include "tests/support/ComponentImages.h"
#include "ui_pro/overlays/SlideInOverlay.h"

#include <gtest/gtest.h>

#include <memory>

using quarnwell::ui_pro::overlays::SlideInOverlay;
using test_support::paintOf;

namespace
{
/** An overlay whose animation clock the test moves by hand. */
class ClockedOverlay : public SlideInOverlay
{
public:
    // The clock starts at 1000 ms rather than 0, so the code cannot depend on time starting from
    // zero.
    double nowMs = 1000.0;

    /** Moves the clock on and runs one animation step. */
    void advance (double ms)
    {
        nowMs += ms;
        // The timer callback is called directly, so each advance gives exactly one animation frame
        // at the new time.
        timerCallback();
    }

protected:
    double getCurrentTimeMs() const override { return nowMs; }
};

struct SlideInOverlayFixture : ::testing::Test
{
    juce::Component editor;
    ClockedOverlay overlay;
    juce::Component p, q;
    // Each event is 's' for shown or 'h' for hidden, paired with the panel it was reported for.
    std::vector<std::pair<char, juce::Component*>> events;

    void SetUp() override
    {
        editor.setBounds (0, 0, 400, 200);
        // The overlay is added hidden and sized to the editor, 400 by 200, so slide offsets are
        // worked out against a width of 400.
        editor.addChildComponent (overlay);
        overlay.setBounds (editor.getLocalBounds());
        overlay.onShown = [this] (juce::Component* c) { events.emplace_back ('s', c); };
        overlay.onHidden = [this] (juce::Component* c) { events.emplace_back ('h', c); };
    }

    // Children are removed before the fixture's members are destroyed, so the editor does not
    // outlive parts of its own child list.
    void TearDown() override { editor.removeAllChildren(); }

    void openFully (juce::Component& panel)
    {
        overlay.show (&panel);
        // 250 ms is past the 200 ms opening, so the panel ends fully in.
        overlay.advance (250.0);
    }
};
} // namespace

TEST_F (SlideInOverlayFixture, StartsHiddenAndSlidesAPanelInFromTheRight)
{
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());

    // Showing nothing and then hiding must leave the overlay hidden and still.
    overlay.show (nullptr);
    overlay.hide();
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isVisible());

    overlay.show (&p);
    EXPECT_EQ (p.getParentComponent(), &overlay);
    EXPECT_TRUE (p.isVisible());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isAnimating());
    // At progress 0 the panel sits one full width to the right, just outside the overlay.
    EXPECT_EQ (p.getBounds(), juce::Rectangle<int> (400, 0, 400, 200));

    // Opening lasts 200 ms with progress 1 - (1 - t)^3. At 50 ms t is 0.25, giving 1 - 0.75^3; at
    // 100 ms t is 0.5, giving 0.875.
    const struct
    {
        double atMs;
        float progress;
    } steps[] = { { 50.0, 1.0f - 0.75f * 0.75f * 0.75f }, { 100.0, 0.875f }, { 150.0, 1.0f - 0.25f * 0.25f * 0.25f } };
    double elapsed = 0.0;
    for (const auto& step : steps)
    {
        overlay.advance (step.atMs - elapsed);
        elapsed = step.atMs;
        EXPECT_NEAR (overlay.getProgress(), step.progress, 1e-5f) << step.atMs;
        // The panel's x is the remaining fraction of the width, cut to an int, e.g. 0.125 * 400 =
        // 50 at 100 ms.
        EXPECT_EQ (p.getX(), static_cast<int> ((1.0f - overlay.getProgress()) * 400.0f));
    }
    EXPECT_TRUE (events.empty());

    // 200 ms in all ends the opening, and only then does onShown fire, once.
    overlay.advance (50.0);
    EXPECT_FLOAT_EQ (overlay.getProgress(), 1.0f);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_EQ (p.getBounds(), overlay.getLocalBounds());
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0], std::make_pair ('s', &p));

    // Showing the fully open panel again changes nothing.
    overlay.show (&p);
    EXPECT_FALSE (overlay.isAnimating());
}

TEST_F (SlideInOverlayFixture, HidingHalfWayReversesFromTheReachedProgress)
{
    overlay.show (&p);
    // The last frame lands at 90 ms and the clock then moves to 100 ms with no frame. Hide reads
    // progress at the current time, 0.875, and not at the last frame.
    overlay.advance (90.0);
    overlay.nowMs += 10.0; // no frame at the moment of the reversal
    overlay.hide();
    EXPECT_NEAR (overlay.getProgress(), 0.875f, 1e-5f);
    EXPECT_FALSE (overlay.isOpening());

    // Closing from 0.875 takes 160 ms on the same easing: halfway, at 80 ms, progress is 0.875
    // times 1 - 0.875.
    overlay.advance (80.0);
    EXPECT_NEAR (overlay.getProgress(), 0.875f * (1.0f - 0.125f), 1e-5f);
    overlay.advance (79.0);
    EXPECT_GT (overlay.getProgress(), 0.0f);
    EXPECT_TRUE (events.empty());

    overlay.advance (1.0); // 160 ms after the reversal
    EXPECT_FLOAT_EQ (overlay.getProgress(), 0.0f);
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_FALSE (p.isVisible());
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getCurrentPanel(), nullptr);
    // When the slide-out ends the panel is hidden and the overlay forgets it, but the panel
    // remains a child.
    EXPECT_EQ (p.getParentComponent(), &overlay); // hidden, still a child
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0], std::make_pair ('h', &p));
}

TEST_F (SlideInOverlayFixture, ShowingTheSamePanelWhileItSlidesInRestartsFromTheReachedProgress)
{
    overlay.show (&p);
    overlay.advance (100.0);
    // Showing the same panel while it opens starts a new 200 ms opening from the progress it has
    // reached, and adds no second onShown.
    overlay.show (&p);
    EXPECT_TRUE (overlay.isAnimating());
    // Halfway through the new opening the eased value is 0.875 of the gap left: 0.875 + 0.125 *
    // 0.875.
    overlay.advance (100.0); // half of a new 200 ms opening from 0.875
    EXPECT_NEAR (overlay.getProgress(), 0.875f + 0.125f * 0.875f, 1e-5f);
    overlay.advance (100.0);
    EXPECT_FLOAT_EQ (overlay.getProgress(), 1.0f);
    ASSERT_EQ (events.size(), 1u);
}

TEST_F (SlideInOverlayFixture, AnotherPanelWaitsForTheCurrentOneToLeave)
{
    openFully (p);
    // A second panel is queued and the current one starts closing. Its onHidden comes before the
    // queued panel's onShown.
    overlay.show (&q);
    EXPECT_EQ (overlay.getQueuedPanel(), &q);
    EXPECT_EQ (overlay.getCurrentPanel(), &p);
    EXPECT_FALSE (overlay.isOpening());

    // From fully open, 200 ms finishes the close, and the queued panel then starts opening in the
    // same frame.
    overlay.advance (200.0); // p leaves, q starts
    EXPECT_EQ (overlay.getCurrentPanel(), &q);
    EXPECT_EQ (overlay.getQueuedPanel(), nullptr);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isOpening());
    EXPECT_FALSE (p.isVisible());
    overlay.advance (200.0);

    const std::vector<std::pair<char, juce::Component*>> expected { { 's', &p }, { 'h', &p }, { 's', &q } };
    EXPECT_EQ (events, expected);
}

TEST_F (SlideInOverlayFixture, APanelDeletedWhileQueuedIsNotShown)
{
    openFully (p);
    auto doomed = std::make_unique<juce::Component>();
    // A queued panel deleted before its turn is dropped, so the overlay ends hidden.
    overlay.show (doomed.get());
    doomed.reset();
    overlay.advance (200.0);
    EXPECT_EQ (overlay.getCurrentPanel(), nullptr);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (overlay.isAnimating());
}

TEST_F (SlideInOverlayFixture, TheHiddenHandlerMayDeleteThePanel)
{
    auto owned = std::make_unique<juce::Component>();
    // onHidden deletes the panel while the overlay is still handling the end of the slide-out, so
    // the overlay must not touch it after the call.
    overlay.onHidden = [&owned] (juce::Component* c)
    {
        if (c == owned.get())
            owned.reset();
    };
    openFully (*owned);
    overlay.hide();
    overlay.advance (200.0);
    EXPECT_EQ (owned, nullptr);
    // The deleted panel also leaves the overlay's child list.
    EXPECT_EQ (overlay.getNumChildComponents(), 0);
}

TEST_F (SlideInOverlayFixture, DeletingThePanelTakesTheDimLayerWithIt)
{
    // The owner may delete its panel at any moment: while it slides in, while
    // it is open and while it slides out. The dim layer must not stay behind
    // taking every click.
    struct Case
    {
        const char* when;
        double openMs;
        bool hideFirst;
    };
    // The three cases delete the panel 50 ms into the opening, fully open at 250 ms, and 50 ms
    // into the slide-out.
    for (const auto& c :
         { Case { "sliding in", 50.0, false }, Case { "open", 250.0, false }, Case { "sliding out", 250.0, true } })
    {
        SCOPED_TRACE (c.when);
        events.clear();
        auto owned = std::make_unique<juce::Component>();
        overlay.show (owned.get());
        overlay.advance (c.openMs);
        if (c.hideFirst)
        {
            overlay.hide();
            overlay.advance (50.0);
        }
        ASSERT_TRUE (overlay.isVisible());
        const auto eventsBefore = events;

        // Deleting the panel has to stop the animation, zero the progress and hide the overlay at
        // once, with no timer frame needed.
        owned.reset();
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_FALSE (overlay.isAnimating());
        EXPECT_EQ (overlay.getCurrentPanel(), nullptr);
        EXPECT_EQ (overlay.getProgress(), 0.0f);
        // The dim layer must paint nothing now that progress is 0.
        EXPECT_EQ (paintOf (overlay).getPixelAt (10, 10).getAlpha(), 0);

        overlay.advance (300.0); // a late timer tick changes nothing
        EXPECT_FALSE (overlay.isVisible());
        EXPECT_EQ (events, eventsBefore) << "no callback for a panel that is gone";
    }

    // A panel waiting behind the deleted one slides in, and the overlay works on.
    auto owned = std::make_unique<juce::Component>();
    openFully (*owned);
    overlay.show (&q);
    // Deleting the open panel lets the queued one start opening at once, without waiting for a
    // slide-out.
    owned.reset();
    EXPECT_EQ (overlay.getCurrentPanel(), &q);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isOpening());
    overlay.advance (250.0);
    EXPECT_EQ (overlay.getProgress(), 1.0f);
    overlay.hide();
    overlay.advance (200.0);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (SlideInOverlayFixture, EscapeAndClicksOnTheDimmedAreaHide)
{
    openFully (p);
    // Keys other than Escape are not consumed and do not start a close.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('x'), &overlay));
    EXPECT_FALSE (overlay.isAnimating());
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &overlay));
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isOpening());

    overlay.advance (200.0);
    openFully (p);
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // A mouse-down on the overlay itself, at (5, 5) on the dim layer, starts the slide-out just as
    // Escape does.
    overlay.mouseDown (juce::MouseEvent (source, { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &overlay, &overlay,
                                         now, { 5.0f, 5.0f }, now, 1, false));
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_FALSE (overlay.isOpening());
}

TEST_F (SlideInOverlayFixture, DimsTheBackgroundWithTheProgress)
{
    juce::Component transparentPanel;
    // A child with no painting of its own lets the dim layer show through at (10, 10).
    overlay.show (&transparentPanel);
    EXPECT_EQ (paintOf (overlay).getPixelAt (10, 10).getAlpha(), 0);

    overlay.advance (100.0);
    const auto half = paintOf (overlay).getPixelAt (10, 10);
    // The dim is black, with alpha 0.55 times progress: 0.55 * 0.875 at 100 ms and 0.55 when fully
    // in.
    EXPECT_NEAR (half.getFloatAlpha(), 0.55f * 0.875f, 0.01f);
    EXPECT_EQ (half.getRed(), 0);

    overlay.advance (100.0);
    EXPECT_NEAR (paintOf (overlay).getPixelAt (10, 10).getFloatAlpha(), 0.55f, 0.01f);
}

TEST (SlideInOverlay, DestructionReleasesTheCurrentPanel)
{
    juce::Component panel;
    {
        SlideInOverlay overlay;
        overlay.setBounds (0, 0, 100, 100);
        overlay.show (&panel);
        ASSERT_EQ (panel.getParentComponent(), &overlay);
    }
    // Destroying the overlay removes the panel from it, without deleting the panel.
    EXPECT_EQ (panel.getParentComponent(), nullptr);
}

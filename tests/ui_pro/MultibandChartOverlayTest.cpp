#include "tests/ui_pro/ChartsTestSupport.h"
#include "ui_pro/controls/MultibandChartOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quarnwell::ui_pro::controls::DraggableCrossoverHandle;
using quarnwell::ui_pro::controls::MultibandChartOverlay;
using Band = MultibandChartOverlay::Band;
namespace support = quarnwell::ui_pro::charts_testing;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

struct OverlayFixture : ::testing::Test
{
    OverlayFixture()
    {
        overlay.setBounds (0, 0, 400, 200);
        overlay.setVisible (true);
    }

    int lowX() { return overlay.getHandle (0).getHandleX(); }
    int highX() { return overlay.getHandle (1).getHandleX(); }

    void click (juce::Component& c, int x, int y)
    {
        c.mouseDown (support::mouseAt (c, x, y));
        c.mouseUp (support::mouseAt (c, x, y));
    }

    void drag (juce::Component& c, juce::Point<int> from, juce::Point<int> to)
    {
        c.mouseDown (support::mouseAt (c, from.x, from.y));
        c.mouseDrag (support::mouseAt (c, to.x, to.y));
        c.mouseUp (support::mouseAt (c, to.x, to.y));
    }

    MultibandChartOverlay overlay;
};
} // namespace

TEST_F (OverlayFixture, StartsCollapsedAtTheEndStops)
{
    EXPECT_FLOAT_EQ (overlay.getLowCrossover(), 20.0f);
    EXPECT_FLOAT_EQ (overlay.getHighCrossover(), 20000.0f);
    EXPECT_EQ (lowX(), 0);
    EXPECT_EQ (highX(), 399);
    EXPECT_EQ (overlay.getHandle (1).getIndex(), 1);
    EXPECT_EQ (overlay.getHandle (0).getBounds(), juce::Rectangle<int> (0, 9, 400, 182));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (MultibandChartOverlay::FrequencyTag::textFor (overlay.getTag (i).getFrequency()), "Create band");
    EXPECT_EQ (overlay.getTag (0).getBounds(), juce::Rectangle<int> (-11, 15, 22, 74));
    EXPECT_EQ (overlay.getTag (1).getBounds(), juce::Rectangle<int> (388, 15, 22, 74));
    EXPECT_EQ (overlay.getSelectedBand(), 1);
    EXPECT_EQ (overlay.getBandColour (1), juce::Colour (0xFFF67F2Du));

    // No highlight; only the Mid band (the whole width) has a mix line and box.
    juce::Image picture (juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    {
        juce::Graphics g (picture);
        overlay.paint (g);
    }
    EXPECT_FALSE (support::anyPainted (picture, { 20, 40, 100, 140 }));
    EXPECT_EQ (overlay.mixBoxBounds (1, 0, 399), juce::Rectangle<float> (167.5f, 0.0f, 64.0f, 18.0f));
    EXPECT_TRUE (support::anyPainted (picture, { 170, 2, 58, 14 }));
    EXPECT_FALSE (support::anyPainted (picture, { 0, 0, 60, 7 })); // Low's box would sit here, above the mix line
}

TEST_F (OverlayFixture, CrossoversKeepAnOctaveAndAHalfApart)
{
    struct Case
    {
        float low, high, expectedLow, expectedHigh;
    };
    // Both handles are placed from open ranges, whatever they showed before; then
    // the spacing rule holds the low one below high / sqrt 2 and the high one above
    // the result times sqrt 2.
    const Case cases[] = {
        { 5000.0f, 200.0f, 141.42136f, 200.0f }, // from the end stops: the high one wins
        { 100.0f, 200.0f, 100.0f, 200.0f },
        { 1000.0f, 4000.0f, 1000.0f, 4000.0f }, // both move up past each other's old place
        { 100.0f, 200.0f, 100.0f, 200.0f },     // and back down (B -> A)
        { 500.0f, 1000.0f, 500.0f, 1000.0f },
        { 900.0f, 1000.0f, 707.10678f, 1000.0f }, // low is held at high / sqrt 2
        { 1000.0f, 20000.0f, 1000.0f, 20000.0f },
        { 1000.0f, 1200.0f, 848.52814f, 1200.0f }, // too close: the low one gives way
        { 19000.0f, 19500.0f, 13788.582f, 19500.0f },
        { 10.0f, 90000.0f, 20.0f, 20000.0f },
        { notANumber, notANumber, 20.0f, 28.28427f },
    };
    for (const auto& c : cases)
    {
        overlay.setCrossovers (c.low, c.high);
        EXPECT_NEAR (overlay.getLowCrossover(), c.expectedLow, 0.01f) << c.low << ", " << c.high;
        EXPECT_NEAR (overlay.getHighCrossover(), c.expectedHigh, 0.01f) << c.low << ", " << c.high;
        EXPECT_FLOAT_EQ (overlay.getTag (0).getFrequency(), overlay.getLowCrossover());
        EXPECT_EQ (overlay.getTag (1).getX(), highX() - 11);
    }
}

TEST (MultibandChartOverlay, TagText)
{
    struct Case
    {
        float hz;
        const char* text;
    };
    for (const auto& c : { Case { 20.0f, "Create band" }, Case { 20.5f, "Create band" }, Case { 20.6f, "21 Hz" },
                           Case { 250.0f, "250 Hz" }, Case { 999.6f, "1000 Hz" }, Case { 1000.0f, "1.00 kHz" },
                           Case { 2345.0f, "2.35 kHz" }, Case { 12000.0f, "12.0 kHz" }, Case { 19999.4f, "20.0 kHz" },
                           Case { 19999.5f, "Create band" } })
        EXPECT_EQ (MultibandChartOverlay::FrequencyTag::textFor (c.hz), c.text) << c.hz;
}

TEST_F (OverlayFixture, MixBoxesFollowAndEditTheMix)
{
    overlay.setCrossovers (200.0f, 2000.0f);
    std::vector<std::pair<Band, float>> changes;
    overlay.onMixChanged = [&] (Band b, float mix) { changes.emplace_back (b, mix); };
    int selections = 0;
    overlay.onBandSelected = [&] (Band) { ++selections; };

    EXPECT_FLOAT_EQ (overlay.mixBoxBounds (1, lowX(), highX()).getY(), 0.0f);
    overlay.setBandMix (1, 0.0f);
    EXPECT_FLOAT_EQ (overlay.mixBoxBounds (1, lowX(), highX()).getY(), 182.0f);

    struct Case
    {
        int y;
        float expected;
    };
    for (const auto& c :
         { Case { 100, 50.0f }, Case { 5, 100.0f }, Case { 191, 0.0f }, Case { 250, 0.0f }, Case { 54, 75.274727f } })
    {
        const auto box = overlay.mixBoxBounds (1, lowX(), highX()).toNearestInt().getCentre();
        drag (overlay, box, { box.x, c.y });
        EXPECT_NEAR (overlay.getBandMix (1), c.expected, 1.0e-3f) << c.y;
    }
    EXPECT_EQ (selections, 0); // pressing in a box never selects
    ASSERT_FALSE (changes.empty());
    EXPECT_EQ (changes[0], std::make_pair (Band::Mid, 50.0f));

    // After mouse-up a drag no longer edits.
    const auto count = changes.size();
    overlay.mouseDrag (support::mouseAt (overlay, 200, 150));
    EXPECT_EQ (changes.size(), count);

    // Out-of-range and non-finite values from outside.
    struct SetCase
    {
        int band;
        float percent, stored;
    };
    for (const auto& c : { SetCase { 0, -5.0f, 0.0f }, SetCase { 0, 150.0f, 100.0f }, SetCase { 2, notANumber, 0.0f },
                           SetCase { 2, 42.5f, 42.5f } })
    {
        overlay.setBandMix (c.band, c.percent);
        EXPECT_FLOAT_EQ (overlay.getBandMix (c.band), c.stored);
    }
    overlay.setBandMix (3, 50.0f);
    overlay.setBandMix (-1, 50.0f);
    EXPECT_FLOAT_EQ (overlay.getBandMix (3), 0.0f);
    EXPECT_EQ (overlay.getBandColour (3), juce::Colour());
}

TEST_F (OverlayFixture, ClicksSelectBandsAndMarginsLetClicksThrough)
{
    overlay.setCrossovers (200.0f, 2000.0f);
    overlay.setBandMix (0, 0.0f);
    overlay.setBandMix (1, 0.0f);
    overlay.setBandMix (2, 0.0f); // boxes at the bottom, out of the way
    std::vector<Band> selected;
    overlay.onBandSelected = [&] (Band b) { selected.push_back (b); };

    struct Case
    {
        int x;
        int selectedBand;
    };
    for (const auto& c : { Case { 20, 0 }, Case { lowX(), 1 }, Case { highX(), 1 }, Case { highX() + 1, 2 },
                           Case { 399, 2 }, Case { lowX() - 1, 0 } })
    {
        click (overlay, c.x, 100);
        EXPECT_EQ (overlay.getSelectedBand(), c.selectedBand) << c.x;
    }
    EXPECT_EQ (selected, (std::vector<Band> { Band::Low, Band::Mid, Band::High, Band::Low }));

    EXPECT_FALSE (overlay.hitTest (100, 3));
    EXPECT_TRUE (overlay.hitTest (100, 9));
    EXPECT_TRUE (overlay.hitTest (100, 190));
    const auto box = overlay.mixBoxBounds (2, lowX(), highX()).toNearestInt();
    EXPECT_TRUE (overlay.hitTest (box.getCentreX(), 195)); // the box reaches into the bottom margin
    EXPECT_FALSE (overlay.hitTest (box.getX() - 2, 195));

    // The handles take clicks only on their strips.
    auto& handle = overlay.getHandle (0);
    EXPECT_TRUE (handle.hitTest (lowX() - 6, 50));
    EXPECT_TRUE (handle.hitTest (lowX() + 5, 50));
    EXPECT_FALSE (handle.hitTest (lowX() + 6, 50));
    EXPECT_EQ (overlay.getComponentAt (lowX() + 20, 100), &overlay);
    EXPECT_EQ (overlay.getComponentAt (lowX(), 120), &handle);
    EXPECT_EQ (overlay.getComponentAt (lowX(), 40), &overlay.getTag (0));
    EXPECT_EQ (overlay.getComponentAt (lowX() + 20, 3), nullptr);
}

TEST_F (OverlayFixture, DraggingAHandleOrItsTagMovesTheCrossover)
{
    overlay.setCrossovers (200.0f, 2000.0f);
    std::vector<juce::String> events;
    overlay.onCrossoverDragStarted = [&] { events.push_back ("start"); };
    overlay.onCrossoverDragEnded = [&] { events.push_back ("end"); };
    overlay.onLowCrossoverChanged = [&] (float hz)
    { events.push_back ("low " + juce::String (juce::roundToInt (hz))); };
    overlay.onHighCrossoverChanged = [&] (float hz)
    { events.push_back ("high " + juce::String (juce::roundToInt (hz))); };

    auto& handle = overlay.getHandle (0);
    const float target = handle.frequencyForX (100);
    handle.mouseDown (support::mouseAt (handle, lowX() + 3, 60));
    EXPECT_TRUE (handle.isDragging());
    handle.mouseDrag (support::mouseAt (handle, 100, 60));
    handle.mouseUp (support::mouseAt (handle, 100, 60));
    EXPECT_FALSE (handle.isDragging());
    EXPECT_FLOAT_EQ (overlay.getLowCrossover(), target);
    EXPECT_EQ (lowX(), 100);
    EXPECT_EQ (overlay.getTag (0).getX(), 89);
    EXPECT_FLOAT_EQ (overlay.getTag (0).getFrequency(), target);
    EXPECT_EQ (events,
               (std::vector<juce::String> { "start", "low " + juce::String (juce::roundToInt (target)), "end" }));

    // Dragging the low handle past the high one stops at high / sqrt 2.
    events.clear();
    drag (handle, { lowX(), 60 }, { 399, 60 });
    EXPECT_NEAR (overlay.getLowCrossover(), 2000.0f / std::sqrt (2.0f), 0.01f);
    EXPECT_NEAR (overlay.getHandle (1).getFrequencyRange().allowedLow, overlay.getLowCrossover() * std::sqrt (2.0f),
                 0.01f);

    // A press beside the strip does nothing.
    events.clear();
    drag (handle, { lowX() + 6, 60 }, { 10, 60 });
    EXPECT_TRUE (events.empty());

    // The tag moves the handle by exactly the pointer's movement and leaves its idle look.
    auto& tag = overlay.getTag (1);
    const int before = highX();
    tag.mouseDown (support::mouseAt (tag, 4, 30));
    tag.mouseDrag (support::mouseAt (tag, 4 + 40, 30));
    EXPECT_FALSE (overlay.getHandle (1).isDragging());
    tag.mouseUp (support::mouseAt (tag, 44, 30));
    EXPECT_NEAR (overlay.getHighCrossover(), 20.0f * std::pow (1000.0f, (float) (before + 40) / 400.0f), 0.01f);
    EXPECT_EQ (events.front(), "start");
    EXPECT_TRUE (events[1].startsWith ("high "));
    EXPECT_EQ (events.back(), "end");
}

TEST_F (OverlayFixture, SettersRepaintOnlyOnChangeAndNeverCallBack)
{
    overlay.setCrossovers (200.0f, 2000.0f);
    int callbacks = 0;
    overlay.onLowCrossoverChanged = overlay.onHighCrossoverChanged = [&] (float) { ++callbacks; };
    overlay.onMixChanged = [&] (Band, float) { ++callbacks; };
    overlay.onBandSelected = [&] (Band) { ++callbacks; };

    support::RepaintCounter probe (overlay);
    overlay.setBandMix (1, 100.0f);
    overlay.setSelectedBand (1);
    EXPECT_EQ (probe.count(), 0);

    overlay.setBandMix (1, 60.0f);
    EXPECT_GT (probe.count(), 0);
    probe.reset();
    overlay.setSelectedBand (2);
    EXPECT_GT (probe.count(), 0);
    probe.reset();
    overlay.setCrossovers (200.0f, 2000.0f);
    EXPECT_GT (probe.count(), 0);
    probe.reset();
    overlay.setBandColours (juce::Colours::red, juce::Colours::green, juce::Colours::blue);
    EXPECT_GT (probe.count(), 0);
    EXPECT_EQ (overlay.getBandColour (2), juce::Colours::blue);
    EXPECT_EQ (callbacks, 0);
}

// A tag at an end stop reaches past the overlay's edge (it paints unclipped):
// its repaints stopped at the overlay's bounds, and the half beyond stayed on
// the window (and in the window's kept pictures) after it moved or changed.
TEST_F (OverlayFixture, ATagRepaintsWhereItReachesPastTheOverlay)
{
    juce::Component chart;
    chart.setBounds (0, 0, 440, 220);
    chart.addAndMakeVisible (overlay);
    overlay.setTopLeftPosition (20, 10);
    const auto atEndStop = chart.getLocalArea (&overlay.getTag (0), overlay.getTag (0).getLocalBounds());
    ASSERT_LT (atEndStop.getX(), overlay.getX());

    support::RepaintCounter probe (chart);
    overlay.setCrossovers (400.0f, 20000.0f);
    EXPECT_TRUE (probe.areas().containsRectangle (atEndStop)) << "where the tag was";
    const auto moved = chart.getLocalArea (&overlay.getTag (0), overlay.getTag (0).getLocalBounds());
    EXPECT_TRUE (probe.areas().containsRectangle (moved)) << "where it went";
}

TEST (DraggableCrossoverHandle, RangesClampingAndGestures)
{
    DraggableCrossoverHandle handle;
    EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (0, 0, 12, 200));
    EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);
    handle.setSize (1000, 100);

    handle.setIndex (1);
    EXPECT_FLOAT_EQ (handle.getFrequency(), 2500.0f);
    handle.setIndex (0);
    EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);

    // Degenerate ranges are repaired; allowed bounds are clamped into them and put in order.
    struct RangeCase
    {
        DraggableCrossoverHandle::FrequencyRange in, out;
    };
    for (const auto& c :
         { RangeCase { { 0.0f, -1.0f, 5.0f, 1.0e6f }, { 20.0f, 20000.0f, 20.0f, 20000.0f } },
           RangeCase { { 100.0f, 50.0f, 3000.0f, 200.0f }, { 100.0f, 100000.0f, 200.0f, 3000.0f } },
           RangeCase { { notANumber, notANumber, notANumber, notANumber }, { 20.0f, 20000.0f, 20.0f, 20000.0f } } })
    {
        handle.setFrequencyRange (c.in);
        const auto r = handle.getFrequencyRange();
        EXPECT_FLOAT_EQ (r.minimum, c.out.minimum);
        EXPECT_FLOAT_EQ (r.maximum, c.out.maximum);
        EXPECT_FLOAT_EQ (r.allowedLow, c.out.allowedLow);
        EXPECT_FLOAT_EQ (r.allowedHigh, c.out.allowedHigh);
    }

    // Mapping: 20 Hz at x = 0, 20 kHz at x = width - 1, logarithmic in between.
    EXPECT_EQ (handle.xForFrequency (20.0f), 0);
    EXPECT_EQ (handle.xForFrequency (20000.0f), 999);
    EXPECT_EQ (handle.xForFrequency (632.5f), 500);
    EXPECT_EQ (handle.xForFrequency (5.0f), 0);
    EXPECT_NEAR (handle.frequencyForX (999), 20000.0f, 0.05f);
    EXPECT_NEAR (handle.frequencyForX (2000), 20000.0f, 0.05f);
    EXPECT_FLOAT_EQ (handle.frequencyForX (-5), 20.0f);

    handle.setAllowedRange (5000.0f, 1000.0f);
    EXPECT_FLOAT_EQ (handle.getFrequency(), 1000.0f);
    struct ClampCase
    {
        float in, out;
    };
    for (const auto& c : { ClampCase { 10.0f, 1000.0f }, ClampCase { 3000.0f, 3000.0f }, ClampCase { 9000.0f, 5000.0f },
                           ClampCase { notANumber, 1000.0f } })
        EXPECT_FLOAT_EQ (handle.clampToAllowedRange (c.in), c.out) << c.in;

    handle.setFrequency (3000.0f);
    const int x = handle.getHandleX();
    EXPECT_EQ (handle.getKnobBounds(), juce::Rectangle<int> (x - 6, 0, 12, 100));
    EXPECT_EQ (handle.getLineBounds(), juce::Rectangle<int> (x - 1, 0, 2, 100));

    std::vector<juce::String> events;
    handle.onDragStart = [&] { events.push_back ("start"); };
    handle.onFrequencyChanged = [&] (float hz) { events.push_back (juce::String (juce::roundToInt (hz))); };
    handle.onDragEnd = [&] { events.push_back ("end"); };
    EXPECT_FLOAT_EQ (handle.applyFrequencyGesture (8000.0f), 5000.0f);
    EXPECT_FLOAT_EQ (handle.applyFrequencyGesture (5000.0f), 5000.0f); // unchanged: no change reported
    EXPECT_EQ (events, (std::vector<juce::String> { "start", "5000", "end", "start", "end" }));
}

TEST_F (OverlayFixture, TagsAndMixBoxesMoveTheLeastWayOffKeepClearAreas)
{
    overlay.setCrossovers (250.0f, 2500.0f);
    const auto tag0 = overlay.getTag (0).getBounds(), tag1 = overlay.getTag (1).getBounds();
    const auto lowBox = overlay.mixBoxBounds (0, lowX(), highX());
    EXPECT_EQ (tag0, juce::Rectangle<int> (lowX() - 11, 15, 22, 74)); // where they sit with nothing to avoid
    EXPECT_EQ (lowBox.getY(), 0.0f);

    struct Case
    {
        const char* what;
        juce::Rectangle<float> area;
        juce::Rectangle<int> expectedTag0;
        juce::Rectangle<float> expectedLowBox;
    };
    const Case cases[] = {
        // A label left of the low tag: the tag slides right, still on its handle line.
        { "beside the tag", { (float) tag0.getX() - 20, 40, 26, 10 }, tag0.withX (tag0.getX() + 6), lowBox },
        // A label across the tag's whole reach sideways: the tag moves below it.
        { "across the tag", { (float) tag0.getX() - 30, 20, 80, 10 }, tag0.withY (30), lowBox },
        // A button over the top of the low band's box: the box moves along the band
        // when that is shorter than down along its mix line.
        { "over the box", lowBox.withTrimmedRight (20).translated (0, -12), tag0, lowBox.withY (6) },
        { "beside the box", lowBox.withWidth (10).translated (-6, 0), tag0, lowBox.withX (lowBox.getX() + 4) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        overlay.setKeepClearAreas ({ c.area });
        EXPECT_EQ (overlay.getTag (0).getBounds(), c.expectedTag0);
        EXPECT_EQ (overlay.getTag (1).getBounds(), tag1);
        EXPECT_EQ (overlay.mixBoxBounds (0, lowX(), highX()), c.expectedLowBox);
        for (const auto& box : overlay.getShownMixBoxes())
            EXPECT_FALSE (box.intersects (c.area)) << box.toString();
        EXPECT_FALSE (overlay.getTag (0).getBounds().toFloat().intersects (c.area));
    }

    // A tag standing aside still drags its handle by exactly the pointer's movement.
    overlay.setKeepClearAreas ({ cases[0].area });
    auto& tag = overlay.getTag (0);
    ASSERT_EQ (tag.getHandleOffset(), lowX() - tag.getX());
    const int before = lowX();
    tag.mouseDown (support::mouseAt (tag, 3, 30));
    tag.mouseDrag (support::mouseAt (tag, 3 + 25, 30));
    tag.mouseUp (support::mouseAt (tag, 3 + 25, 30));
    EXPECT_NEAR (overlay.getLowCrossover(), 20.0f * std::pow (1000.0f, (float) (before + 25) / 400.0f), 0.01f);
    overlay.setCrossovers (250.0f, 2500.0f);

    // Nowhere to go: the tag stays where it would be without the area.
    overlay.setKeepClearAreas ({ overlay.getLocalBounds().toFloat() });
    EXPECT_EQ (overlay.getTag (0).getBounds(), tag0);
    overlay.setKeepClearAreas ({});
    EXPECT_EQ (overlay.getTag (0).getBounds(), tag0);
}

TEST_F (OverlayFixture, TagsStayInsideALowOverlayAndReportWhenMarksMove)
{
    int moves = 0;
    overlay.onMarksMoved = [&moves] { ++moves; };

    overlay.setSize (400, 75); // shorter than the tag's usual 15 + 74
    EXPECT_EQ (overlay.getTag (0).getBounds(), juce::Rectangle<int> (-11, 1, 22, 74));
    EXPECT_EQ (moves, 1);

    overlay.setCrossovers (20.0f, 20000.0f); // unchanged: no report
    EXPECT_EQ (moves, 1);
    overlay.setBandMix (1, 40.0f);
    EXPECT_EQ (moves, 2);
    overlay.setKeepClearAreas ({ { -20.0f, 0.0f, 20.0f, 75.0f } }); // a level scale left of the plot
    EXPECT_EQ (overlay.getTag (0).getBounds(), juce::Rectangle<int> (0, 1, 22, 74));
    EXPECT_EQ (moves, 3);
}

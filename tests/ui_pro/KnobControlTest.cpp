/*
 * Exercises KnobControl through its public setters, direct mouse-handler calls and its paint
 * output. Layout rectangles come from computeLayout, which is checked against fixed numbers for
 * the stacked and compact styles. Callback order is captured as strings by CallbackLog and
 * compared whole, so a missing, extra or reordered start, value, end or double event fails the
 * test. Painting is read back pixel by pixel, either through paintOf or by calling paint on a
 * larger unclipped image.
 */
#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"
#include "ui_pro/controls/KnobControl.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using quarnwell::ui_pro::controls::KnobControl;
using test_support::mouseAt;
using test_support::paintOf;
using test_support::RepaintCounter;
using test_support::sameImages;

namespace
{
/** Records the knob's callbacks in order. */
struct CallbackLog
{
    // Installs all four callbacks when constructed. Values are formatted to three decimals, so
    // 0.75 is logged as "value 0.750".
    explicit CallbackLog (KnobControl& knob)
    {
        knob.onDragStart = [this] { events.push_back ("start"); };
        knob.onValueChange = [this] (float v) { events.push_back ("value " + juce::String (v, 3).toStdString()); };
        knob.onDragEnd = [this] { events.push_back ("end"); };
        knob.onDoubleClick = [this] { events.push_back ("double"); };
    }

    std::vector<std::string> events;
};
} // namespace

TEST (KnobControl, StartsAtHalfWithTheTokenSize)
{
    KnobControl knob;
    // These defaults are the baseline that the repaint and layout tests below rely on.
    EXPECT_EQ (knob.getWidth(), 86);
    EXPECT_EQ (knob.getHeight(), 96);
    EXPECT_EQ (knob.getValue(), 0.5f);
    EXPECT_EQ (knob.getLabel(), "KNOB");
    EXPECT_EQ (knob.getAccentRole(), 16);
    EXPECT_EQ (knob.getDisplayedValueText(), "50%");
}

TEST (KnobControl, ClampsValuesAndShowsTheRoundedPercentage)
{
    struct Case
    {
        float in, stored;
        const char* text;
    };
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // NaN and both infinities are stored as 0, and values outside 0 to 1 are clamped. The text
    // rounds halves to even: 0.125 gives 12.5, shown as "12%", and 0.375 gives 37.5, shown as
    // "38%"; 0.994 gives 99.4, shown as "99%".
    const Case cases[] = {
        { 1.5f, 1.0f, "100%" },    { std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%" },
        { inf, 0.0f, "0%" },       { -inf, 0.0f, "0%" },
        { -0.25f, 0.0f, "0%" },    { 0.125f, 0.125f, "12%" }, // halves go to the even percentage
        { 0.375f, 0.375f, "38%" }, { 0.994f, 0.994f, "99%" },
    };

    for (const auto& c : cases)
    {
        KnobControl knob;
        knob.setValue (c.in);
        EXPECT_EQ (knob.getValue(), c.stored) << c.in;
        EXPECT_EQ (knob.getDisplayedValueText(), c.text) << c.in;
    }
}

TEST (KnobControl, SettersRepaintOnlyOnChangeExceptTheValueText)
{
    KnobControl knob;
    RepaintCounter repaints (knob);

    struct Step
    {
        const char* what;
        std::function<void()> apply;
        int repaints;
    };
    // Steps run in order on one knob, so each expected count depends on the state the earlier
    // steps left. setValueText repaints even when the text is unchanged. A font height of 0 or NaN
    // and negative gaps are ignored without a repaint. A label gap of 0 counts as a change, so the
    // default label gap is not 0.
    const Step steps[] = {
        { "same value", [&] { knob.setValue (0.5f); }, 0 },
        { "new value", [&] { knob.setValue (0.7f); }, 1 },
        { "value clamped to the current", [&] { knob.setValue (0.7f); }, 0 },
        { "same label", [&] { knob.setLabel ("KNOB"); }, 0 },
        { "new label", [&] { knob.setLabel ("DRIVE"); }, 1 },
        { "value text", [&] { knob.setValueText ("3 dB"); }, 1 },
        { "same value text", [&] { knob.setValueText ("3 dB"); }, 1 },
        { "same accent", [&] { knob.setAccentRole (16); }, 0 },
        { "new accent", [&] { knob.setAccentRole (19); }, 1 },
        { "same layout", [&] { knob.setLayoutStyle (1); }, 0 },
        { "same diameter", [&] { knob.setMaxKnobDiameter (0); }, 0 },
        { "same visibility",
          [&]
          {
              knob.setLabelVisible (true);
              knob.setValueVisible (true);
          },
          0 },
        { "invalid text styles",
          [&]
          {
              knob.setLabelTextStyle ({ 0.0f, juce::Colours::red });
              knob.setValueTextStyle ({ std::numeric_limits<float>::quiet_NaN(), juce::Colours::red });
          },
          0 },
        { "negative gaps",
          [&]
          {
              knob.setLabelGap (-1);
              knob.setValueGap (-3);
          },
          0 },
        { "valid gap", [&] { knob.setLabelGap (0); }, 1 },
    };

    for (const auto& step : steps)
    {
        repaints.reset();
        step.apply();
        EXPECT_EQ (repaints.count(), step.repaints) << step.what;
    }
    // Once set, the value text replaces the percentage.
    EXPECT_EQ (knob.getDisplayedValueText(), "3 dB");
    EXPECT_EQ (knob.getLabelTextStyle().fontHeight, 11.0f) << "an invalid style is ignored";
}

TEST (KnobControl, LaysOutCaptionKnobAndValue)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        const char* what;
        int w, h;
        std::function<void (KnobControl&)> setUp;
        R caption, knob, value;
    };
    // In the stacked style the caption, gap, knob, gap and value rows are centred vertically in an
    // 82-wide inner area (86 minus 2 on each side). At the token size they are 16 + 5 + 54 + 1 +
    // 18 = 94 tall, starting at y 1. With a 42 knob and gaps of 2 and 0 they are 78 tall, starting
    // at (96 - 78) / 2 = 9. Without a caption they are 73 tall, starting at 11. At a height of 30
    // the knob shrinks to 1 x 1 and the rows start at 0. The compact styles put the value in a
    // 42-wide column on the right; a width of 4 leaves no inner width and every rectangle is
    // empty.
    const Case cases[] = {
        { "stacked, token size",
          86,
          96,
          [] (KnobControl&) {},
          { 2, 1, 82, 16 },
          { 16, 22, 54, 54 },
          { 2, 77, 82, 18 } },
        { "stacked, small knob with tight gaps",
          86,
          96,
          [] (KnobControl& k)
          {
              k.setMaxKnobDiameter (42);
              k.setLabelGap (2);
              k.setValueGap (0);
          },
          { 2, 9, 82, 16 },
          { 22, 27, 42, 42 },
          { 2, 69, 82, 18 } },
        { "stacked, no caption",
          86,
          96,
          [] (KnobControl& k) { k.setLabelVisible (false); },
          {},
          { 16, 11, 54, 54 },
          { 2, 66, 82, 18 } },
        { "stacked, too low for a knob",
          86,
          30,
          [] (KnobControl&) {},
          { 2, 0, 82, 16 },
          { 42, 21, 1, 1 },
          { 2, 23, 82, 18 } },
        { "compact, value row only, ignores the maximum",
          120,
          60,
          [] (KnobControl& k)
          {
              k.setLayoutStyle (0);
              k.setLabelVisible (false);
              k.setMaxKnobDiameter (30);
          },
          {},
          { 11, 3, 54, 54 },
          { 76, 0, 42, 60 } },
        { "compact with caption",
          120,
          60,
          [] (KnobControl& k) { k.setLayoutStyle (2); },
          { 2, 0, 116, 16 },
          { 19, 21, 39, 39 },
          { 76, 21, 42, 39 } },
        { "no inner width", 4, 96, [] (KnobControl&) {}, {}, {}, {} },
    };

    for (const auto& c : cases)
    {
        KnobControl knob;
        c.setUp (knob);
        knob.setSize (c.w, c.h);
        const auto layout = knob.computeLayout();
        EXPECT_EQ (layout.caption, c.caption) << c.what;
        EXPECT_EQ (layout.knob, c.knob) << c.what;
        EXPECT_EQ (layout.value, c.value) << c.what;
    }
}

TEST (KnobControl, DragsCoverTheRangeIn140UnitsAndStopAtTheEnds)
{
    KnobControl knob;
    CallbackLog log (knob);

    // Starting at y 100, 140 units of travel cover the whole range: 35 up adds 0.25, giving 0.75,
    // and 70 up reaches 1.
    knob.mouseDown (mouseAt (knob, 40, 100));
    knob.mouseDrag (mouseAt (knob, 40, 65));  // 35 up: +0.25
    knob.mouseDrag (mouseAt (knob, 40, 30));  // 70 up: the top
    // The value is already clamped at 1 and does not change, so no callback fires. The same holds
    // for the later drag to 400 once the value is at 0.
    knob.mouseDrag (mouseAt (knob, 40, 10));  // further up: nothing new
    knob.mouseDrag (mouseAt (knob, 40, 170)); // 70 down from the start: the bottom
    knob.mouseDrag (mouseAt (knob, 40, 400));
    knob.mouseUp (mouseAt (knob, 40, 400));
    knob.mouseDrag (mouseAt (knob, 40, 0)); // no longer dragging

    // Only value changes are logged between start and end, and nothing is logged after mouseUp.
    const std::vector<std::string> expected { "start", "value 0.750", "value 1.000", "value 0.000", "end" };
    EXPECT_EQ (log.events, expected);
    EXPECT_EQ (knob.getValue(), 0.0f);
}

TEST (KnobControl, ClicksAndDoubleClicksPairEveryStartWithAnEnd)
{
    {
        KnobControl knob;
        CallbackLog log (knob);
        knob.mouseDown (mouseAt (knob, 40, 50));
        knob.mouseUp (mouseAt (knob, 40, 50));
        // A press with no movement still reports start and end but no value.
        EXPECT_EQ (log.events, (std::vector<std::string> { "start", "end" })) << "a click changes nothing";
        EXPECT_EQ (knob.getValue(), 0.5f);
    }
    {
        KnobControl knob;
        CallbackLog log (knob);
        // JUCE's order: down, up, down, double click, up.
        knob.mouseDown (mouseAt (knob, 40, 50));
        knob.mouseUp (mouseAt (knob, 40, 50));
        knob.mouseDown (mouseAt (knob, 40, 50, 2));
        knob.mouseDoubleClick (mouseAt (knob, 40, 50, 2));
        knob.mouseUp (mouseAt (knob, 40, 50, 2));
        // The double-click event arrives while the second press is down, yet "double" is logged
        // after that press's "end".
        EXPECT_EQ (log.events, (std::vector<std::string> { "start", "end", "start", "end", "double" }));
    }
    {
        KnobControl knob;
        CallbackLog log (knob);
        knob.onDoubleClick = nullptr;
        knob.mouseDown (mouseAt (knob, 40, 50, 2));
        knob.mouseDoubleClick (mouseAt (knob, 40, 50, 2));
        knob.mouseUp (mouseAt (knob, 40, 50, 2));
        // Without a handler the double click leaves no trace, and the press still pairs its start
        // with an end.
        EXPECT_EQ (log.events, (std::vector<std::string> { "start", "end" })) << "no handler: ignored";
    }
}

TEST (KnobControl, PaintsTheValueArcInTheAccentAndGreysOutWhenDisabled)
{
    KnobControl knob;
    knob.setValue (1.0f);
    knob.setLabelVisible (false);
    knob.setValueVisible (false);
    knob.setSize (86, 86);

    // Knob square (16, 16, 54, 54): the arc runs at radius 23.125 around (43, 43); at value 1 it
    // passes 3 o'clock, while at value 0 only the dark track lies there.
    const auto arcPixel = [&] { return paintOf (knob).getPixelAt (43 + 23, 43); };

    // With the default accent the pixel is orange-like: red above 200, then green, then blue.
    const auto orange = arcPixel();
    EXPECT_GT (orange.getRed(), 200);
    EXPECT_GT (orange.getRed(), orange.getGreen());
    EXPECT_GT (orange.getGreen(), orange.getBlue());

    // Role 22 gives a blue arc. Disabling then greys it to within 12 of a fixed grey in each
    // channel.
    knob.setAccentRole (22);
    const auto blue = arcPixel();
    EXPECT_GT (blue.getBlue(), 200);
    EXPECT_GT (blue.getBlue(), blue.getGreen());
    EXPECT_GT (blue.getGreen(), blue.getRed());

    knob.setEnabled (false);
    const auto grey = arcPixel();
    EXPECT_NEAR (grey.getRed(), 0x4A, 12);
    EXPECT_NEAR (grey.getGreen(), 0x53, 12);
    EXPECT_NEAR (grey.getBlue(), 0x5B, 12);

    knob.setEnabled (true);
    knob.setValue (0.0f);
    const auto track = arcPixel();
    // At value 0 the same pixel is only the dark track, with a channel sum below 60.
    EXPECT_LT (track.getRed() + track.getGreen() + track.getBlue(), 60) << "only the dark track";

    knob.setSize (4, 96);
    // At 4 x 96 there is no inner width, so the knob paints nothing.
    EXPECT_TRUE (sameImages (paintOf (knob), juce::Image (juce::Image::ARGB, 4, 96, true))) << "no inner width";
}

TEST (KnobControl, DrawsTheInnerRingAtItsWrittenOpacity)
{
    KnobControl knob;
    knob.setValue (0.0f); // the pointer away from the bottom of the face
    knob.setLabelVisible (false);
    knob.setValueVisible (false);
    knob.setSize (86, 86);

    // Face (23, 23, 40, 40); the inner ring, inset by 0.12 of the face radius,
    // passes the bottom at y = 60.6, where its 1-unit stroke covers 90 % of row 60.
    // Set opaque over the dark face it is nearly its own 0x51 red; multiplied into
    // the colour's own 0x80 alpha it would blend halfway into the face.
    const auto ring = paintOf (knob).getPixelAt (43, 60);
    EXPECT_NEAR (ring.getRed(), 0x51, 10);
    EXPECT_NEAR (ring.getBlue(), 0x62, 10);
}

TEST (KnobControl, PaintsNothingOutsideItsBoundsOrItsSquareAtAnySize)
{
    // The painter is called straight into a larger picture, without the clipping
    // a component gets on screen, so everything it draws lands in the picture.
    constexpr int margin = 24;
    // Returns the first painted point outside the allowed rectangle, relative to the knob, or
    // "nowhere". The 24-unit margin around the knob catches any overdraw up to that distance.
    const auto paintedOutside = [] (KnobControl& knob, juce::Rectangle<int> allowed)
    {
        juce::Image picture (juce::Image::ARGB, knob.getWidth() + 2 * margin, knob.getHeight() + 2 * margin, true,
                             juce::SoftwareImageType());
        {
            juce::Graphics g (picture);
            g.setOrigin ({ margin, margin });
            // Calling paint directly, rather than through the component, avoids clipping, so any
            // stray drawing shows up in the margin.
            knob.paint (g);
        }
        const auto inside = allowed.translated (margin, margin);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (! inside.contains (x, y) && picture.getPixelAt (x, y).getAlpha() != 0)
                    return juce::Point<int> (x - margin, y - margin).toString();
        return juce::String ("nowhere");
    };
    const juce::String nowhere ("nowhere");

    // The loops cover 160 knobs: layout styles 1 and 0, with and without caption and value rows,
    // and every square size from 1 to 40.
    for (const int layoutStyle : { 1, 0 })
        for (const bool rows : { true, false })
            for (int size = 1; size <= 40; ++size)
            {
                SCOPED_TRACE ("layout " + juce::String (layoutStyle) + (rows ? " with rows" : " bare") + ", size "
                              + juce::String (size));
                KnobControl knob;
                knob.setLayoutStyle (layoutStyle);
                knob.setLabelVisible (rows);
                knob.setValueVisible (rows);
                knob.setValue (0.7f);
                knob.setSize (size, size);

                EXPECT_EQ (paintedOutside (knob, knob.getLocalBounds()), nowhere) << "outside the bounds";
                // A bare knob draws only itself, so its drawing must also stay inside the knob
                // square from computeLayout.
                if (! rows)
                {
                    EXPECT_EQ (paintedOutside (knob, knob.computeLayout().knob), nowhere) << "outside the square";
                }
            }
}

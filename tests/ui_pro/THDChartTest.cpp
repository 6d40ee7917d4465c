/*
 * Tests THDChartComponent's static layout, level, text and label functions, its paintChart
 * drawing, and the inputs a component instance stores. measured() builds one snapshot whose twelve
 * harmonic levels hit the edge cases: the reference, the label cut-off, the floor, NaN and a level
 * above 0 dB. paintOf draws that snapshot into a 680 by 330 image inside area. The image checks
 * compare regions of two pictures or count painted pixels, so they do not depend on exact colours.
 */
#include "tests/ui_pro/ChartsTestSupport.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using quarnwell::ui_pro::controls::THDChartComponent;
using quarnwell::ui_pro::controls::THDChartSnapshot;
namespace style = quarnwell::ui_pro::style;
namespace support = quarnwell::ui_pro::charts_testing;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
// Placing area at x 40 leaves a 40-pixel margin to its left; the last check of the no-data test
// expects grid labels to be painted there.
const juce::Rectangle<float> area (40.0f, 10.0f, 600.0f, 300.0f);

THDChartSnapshot measured()
{
    THDChartSnapshot s;
    s.hasData = true;
    s.thdPercent = 0.5f;
    s.fundamentalHz = 999.6f;
    // Index 0 is H1's own dBFS level. -69.9 and -70.0 sit on either side of the label cut-off,
    // -120 is below the floor, NaN is invalid, and 3.0 is above 0 dB.
    const float levels[] = { -6.02f,     -30.0f, -45.0f, -69.9f, -70.0f, -120.0f,
                             notANumber, -20.0f, -60.0f, -80.0f, -90.0f, 3.0f };
    std::copy (std::begin (levels), std::end (levels), s.harmonicDb);
    return s;
}

juce::Image paintOf (const THDChartSnapshot& snapshot)
{
    return support::imageOf (680, 330,
                             [&] (juce::Graphics& g)
                             { THDChartComponent::paintChart (g, area, snapshot, style::linkedLaneRole, 1.0f); });
}
} // namespace

TEST (THDChart, LayoutFollowsAreaAndScale)
{
    struct Case
    {
        juce::Rectangle<float> area;
        float scale, headerHeight, plotTop, plotHeight, columnWidth, barWidth, dotRadius;
    };
    // The numbers fit these relations: twelve columns share the width (600 / 12 = 50), and the
    // plot begins 10 below the header. For the first case the plot is 300 - 64 - 18 = 218 tall. At
    // 82 tall the plot gets 82 - 64 - 18 = -0, so it is held at 0, and for a 40-tall area the
    // header shrinks to 40. At scale 2 every length doubles.
    const Case cases[] = {
        { { 0, 0, 600, 300 }, 1.0f, 54.0f, 64.0f, 218.0f, 50.0f, 4.0f, 4.5f }, // bar and dot capped
        { { 0, 0, 120, 300 }, 1.0f, 54.0f, 64.0f, 218.0f, 10.0f, 2.0f, 2.4f }, // raised to their minimum
        { { 0, 0, 300, 300 }, 1.0f, 54.0f, 64.0f, 218.0f, 25.0f, 3.0f, 4.0f }, // proportional
        { { 5, 20, 600, 82 }, 1.0f, 54.0f, 84.0f, 0.0f, 50.0f, 4.0f, 4.5f },   // 82 tall: the plot collapses
        { { 0, 0, 600, 40 }, 1.0f, 40.0f, 50.0f, 0.0f, 50.0f, 4.0f, 4.5f },    // header no taller than the area
        { { 0, 0, 1200, 600 }, 2.0f, 108.0f, 128.0f, 436.0f, 100.0f, 8.0f, 9.0f },
    };
    for (const auto& c : cases)
    {
        const auto layout = THDChartComponent::layoutFor (c.area, c.scale);
        SCOPED_TRACE (c.area.toString() + " x" + juce::String (c.scale));
        EXPECT_FLOAT_EQ (layout.header.getHeight(), c.headerHeight);
        EXPECT_FLOAT_EQ (layout.plotTop, c.plotTop);
        EXPECT_FLOAT_EQ (layout.plotHeight, c.plotHeight);
        EXPECT_FLOAT_EQ (layout.plotBottom, c.plotTop + c.plotHeight);
        EXPECT_FLOAT_EQ (layout.columnWidth, c.columnWidth);
        EXPECT_FLOAT_EQ (layout.barWidth, c.barWidth);
        EXPECT_FLOAT_EQ (layout.dotRadius, c.dotRadius);
        EXPECT_FLOAT_EQ (layout.columnCentreX (0), c.area.getX() + 0.5f * c.columnWidth);
        // 0 dB maps to the plot's top and -100 dB to its bottom. Anything lower, such as -400, is
        // held at the bottom instead of falling below the plot.
        EXPECT_FLOAT_EQ (layout.yForLevel (0.0f), layout.plotTop);
        EXPECT_FLOAT_EQ (layout.yForLevel (-100.0f), layout.plotBottom);
        EXPECT_FLOAT_EQ (layout.yForLevel (-400.0f), layout.plotBottom);
    }
}

TEST (THDChart, LevelsAndTexts)
{
    const auto s = measured();
    struct Case
    {
        int j;
        float drawnDb;
        const char* label;
    };
    // displayedLevel always draws H1 at 0 and gives it no label. A level at -70 or lower is drawn
    // but unlabelled, -69.9 still gets a label, and the floor is -100.
    for (const auto& c : { Case { 0, 0.0f, "" }, // H1 is the reference, whatever its dBFS level
                           Case { 1, -30.0f, "-30" }, Case { 3, -69.9f, "-69.9" }, Case { 4, -70.0f, "" },
                           Case { 5, -100.0f, "" },  // -120 dB lands on the floor
                           Case { 6, -100.0f, "" },  // so does NaN
                           Case { 11, 0.0f, "0" } }) // above 0 dB is clamped
    {
        EXPECT_FLOAT_EQ (THDChartComponent::displayedLevel (s, c.j), c.drawnDb) << c.j;
        EXPECT_EQ (THDChartComponent::valueLabel (c.j, THDChartComponent::displayedLevel (s, c.j)), c.label) << c.j;
    }

    // Values show a tenth of a dB at most, so none is cut short over its dot.
    for (const auto& [level, text] : { std::pair { -43.6621f, "-43.7" }, std::pair { -39.823f, "-39.8" },
                                       std::pair { -0.04f, "0" }, std::pair { -69.96f, "-70" } })
        EXPECT_EQ (THDChartComponent::valueLabel (2, level), text) << level;

    // THD uses three decimals, and an empty snapshot shows dashes. F0 is rounded to whole hertz,
    // so 999.6 becomes 1000, and A1 is shown to one decimal.
    EXPECT_EQ (THDChartComponent::thdText (s), "0.500%");
    EXPECT_EQ (THDChartComponent::thdText ({}), "---%");
    EXPECT_EQ (THDChartComponent::fundamentalText (999.6f), "F0 1000 Hz");
    EXPECT_EQ (THDChartComponent::amplitudeText (-6.02f), "A1 -6.0 dBFS");
}

TEST (THDChart, WithoutDataOnlyTheHeaderReadOutChanges)
{
    auto withData = measured();
    auto withoutData = withData;
    withoutData.hasData = false;

    const auto a = paintOf (withData);
    const auto b = paintOf (withoutData);
    // The info box starts at x 40 + 336 + 8 = 384 inside the header, and the part below the header
    // starts at y 64, which is area's 10 plus the 54-pixel header.
    const juce::Rectangle<int> infoBox (40 + 336 + 8, 15, 248, 44);
    const juce::Rectangle<int> belowHeader (0, 64, 680, 266);

    EXPECT_TRUE (support::sameInside (a, b, belowHeader));          // grid, labels and bars are drawn either way
    EXPECT_FALSE (support::sameInside (a, b, { 40, 30, 324, 34 })); // THD value: accent vs dim "---%"

    // The F0 and A1 rows exist only with data.
    EXPECT_FALSE (support::sameInside (a, b, infoBox));

    // The fundamental's own level never moves H1's bar: without data the whole picture stays the same.
    auto louder = withoutData;
    louder.harmonicDb[0] = -3.0f;
    EXPECT_TRUE (support::sameInside (paintOf (louder), b, { 0, 0, 680, 330 }));

    // Grid labels sit in the margin left of the area.
    EXPECT_TRUE (support::anyPainted (a, { 0, 68, 36, 12 }));
}

TEST (THDChart, ComponentStoresItsInputs)
{
    THDChartComponent chart;
    EXPECT_FALSE (chart.getWantsKeyboardFocus());
    EXPECT_FALSE (chart.getSnapshot().hasData);
    // A default snapshot holds no data and puts H1 at -200 dB.
    EXPECT_FLOAT_EQ (chart.getSnapshot().harmonicDb[0], -200.0f);
    EXPECT_EQ (chart.getAccentRole(), style::linkedLaneRole);

    chart.setSize (300, 200);
    support::RepaintCounter probe (chart);
    chart.setSnapshot (measured());
    // Each setter repaints: two snapshots plus one scale make three. A scale of 0.1 is stored as
    // 0.25, so small scales are raised to that floor.
    chart.setSnapshot (measured()); // no comparison: repaints again
    chart.setScale (0.1f);
    EXPECT_EQ (probe.count(), 3);
    EXPECT_FLOAT_EQ (chart.getScale(), 0.25f);
    EXPECT_TRUE (chart.getSnapshot().hasData);
}

TEST (THDChart, LevelScaleShowsOnlyLabelsOneLabelHeightApart)
{
    struct Case
    {
        float areaHeight, scale;
        const char* labels;
    };
    // Labels start out 20 dB apart and are thinned when a step is shorter than a label's height.
    // With a 139-tall area the plot is 139 - 64 - 18 = 57, which gives 11.4 per 20 dB, so only
    // every 40 dB stays.
    for (const auto& c : { Case { 300.0f, 1.0f, "0 -20 -40 -60 -80 -100" }, // plot 218: 43.6 per 20 dB
                           Case { 139.0f, 1.0f, "0 -40 -80" },              // two lanes: 11.4 per 20 dB
                           Case { 278.0f, 2.0f, "0 -40 -80" },              // the same at twice the size
                           Case { 100.0f, 1.0f, "0 -100" },                 // plot 18: 7.2 per 40 dB
                           Case { 90.0f, 1.0f, "0" } })                     // plot 8
    {
        SCOPED_TRACE (c.areaHeight);
        // The width grows with the scale, so the twice-size case lays out like the 139-tall one.
        const auto layout = THDChartComponent::layoutFor ({ 40.0f, 0.0f, 1048.0f * c.scale, c.areaHeight }, c.scale);
        const auto labels = THDChartComponent::levelScaleLabels (layout, c.scale);
        juce::StringArray texts;
        for (size_t i = 0; i < labels.size(); ++i)
        {
            texts.add (labels[i].text);
            EXPECT_TRUE (labels[i].fits());
            if (i > 0)
            {
                // Each box must fit its text, and each box's top must sit at least one label
                // height below the one before it.
                EXPECT_GE (labels[i].box.getY() - labels[i - 1].box.getY(), labels[i].box.getHeight());
            }
        }
        EXPECT_EQ (texts.joinIntoString (" "), c.labels);
    }
}

TEST (THDChart, LabelsUnderCoveredAreasAreLeftOut)
{
    const auto all = THDChartComponent::labelsFor (area, measured(), 1.0f);
    const auto layout = THDChartComponent::layoutFor (area, 1.0f);
    // Index 4 is H5's column, counting from H1 at 0.
    const auto h5 = THDChartComponent::harmonicName (layout, 4, 1.0f);
    ASSERT_NE (std::find_if (all.begin(), all.end(), [] (const auto& l) { return l.text == "H5"; }), all.end());

    // The cover is 2 pixels inside H5's ink bounds on every side, yet it still drops the name. So
    // overlapping the name is enough, and it need not cover all of the name's ink. Exactly one
    // label goes.
    const std::vector<juce::Rectangle<float>> covered { h5.inkBounds().reduced (2.0f) };
    const auto left = THDChartComponent::labelsFor (area, measured(), 1.0f, covered);
    EXPECT_EQ (left.size(), all.size() - 1);
    EXPECT_EQ (std::find_if (left.begin(), left.end(), [] (const auto& l) { return l.text == "H5"; }), left.end());

    // What is painted follows: the name's pixels stay empty under the cover.
    const auto inkPixels = [&h5] (const juce::Image& image)
    {
        // Counts pixels with any alpha inside H5's ink rectangle, rounded to whole pixels.
        int n = 0;
        const auto ink = h5.inkBounds().toNearestInt();
        for (int y = ink.getY(); y < ink.getBottom(); ++y)
            for (int x = ink.getX(); x < ink.getRight(); ++x)
                n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    };
    const auto covering =
        support::imageOf (680, 330,
                          [&] (juce::Graphics& g) {
                              THDChartComponent::paintChart (g, area, measured(), style::linkedLaneRole, 1.0f, covered);
                          });
    EXPECT_GT (inkPixels (paintOf (measured())), 0);
    EXPECT_EQ (inkPixels (covering), 0);
}

#include "ChartsTestSupport.h"
#include "ui_pro/controls/THDChartComponent.h"

#include <gtest/gtest.h>

#include <limits>

using quarnwell::ui_pro::controls::THDChartComponent;
using quarnwell::ui_pro::controls::THDChartSnapshot;
namespace style = quarnwell::ui_pro::style;
namespace support = quarnwell::ui_pro::charts_testing;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
const juce::Rectangle<float> area (40.0f, 10.0f, 600.0f, 300.0f);

THDChartSnapshot measured()
{
    THDChartSnapshot s;
    s.hasData = true;
    s.thdPercent = 0.5f;
    s.fundamentalHz = 999.6f;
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
    for (const auto& c : { Case { 0, 0.0f, "" }, // H1 is the reference, whatever its dBFS level
                           Case { 1, -30.0f, "-30" }, Case { 3, -69.9f, "-69.9" }, Case { 4, -70.0f, "" },
                           Case { 5, -100.0f, "" },  // -120 dB lands on the floor
                           Case { 6, -100.0f, "" },  // so does NaN
                           Case { 11, 0.0f, "0" } }) // above 0 dB is clamped
    {
        EXPECT_FLOAT_EQ (THDChartComponent::displayedLevel (s, c.j), c.drawnDb) << c.j;
        EXPECT_EQ (THDChartComponent::valueLabel (c.j, THDChartComponent::displayedLevel (s, c.j)), c.label) << c.j;
    }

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
    EXPECT_FLOAT_EQ (chart.getSnapshot().harmonicDb[0], -200.0f);
    EXPECT_EQ (chart.getAccentRole(), style::linkedLaneRole);

    chart.setSize (300, 200);
    support::RepaintCounter probe (chart);
    chart.setSnapshot (measured());
    chart.setSnapshot (measured()); // no comparison: repaints again
    chart.setScale (0.1f);
    EXPECT_EQ (probe.count(), 3);
    EXPECT_FLOAT_EQ (chart.getScale(), 0.25f);
    EXPECT_TRUE (chart.getSnapshot().hasData);
}

/*
 * Checks the spectrum chart's static helpers and its painting. It covers the log-frequency and dB
 * axis mappings, the high-frequency fade, the clamped difference curve, and path building with bin
 * limits, tilt and silence. Further cases check the legend chip layout and hit test, the "waiting"
 * state, legend clicks that toggle traces on the component, and that repainting clipped strips
 * matches a full paint. Static paints go through paintChart below, which draws into a 620 by 250
 * image with a fixed plot area.
 */
#include "tests/ui_pro/ChartsTestSupport.h"
#include "ui_pro/controls/SpectrumChartComponent.h"
#include "ui_pro/style/DesignTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using quarnwell::ui_pro::controls::SpectrumChartComponent;
using quarnwell::ui_pro::controls::SpectrumChartExtraTrace;
using quarnwell::ui_pro::controls::SpectrumChartSnapshot;
using quarnwell::ui_pro::controls::SpectrumChartTraceConfig;
using quarnwell::ui_pro::controls::SpectrumChartVisibility;
namespace style = quarnwell::ui_pro::style;
namespace support = quarnwell::ui_pro::charts_testing;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// The plot spans x 10 to 610 and y 20 to 236, so its horizontal middle is 310 and its vertical
// middle is 128.
const juce::Rectangle<float> plot (10.0f, 20.0f, 600.0f, 216.0f);

juce::Image paintChart (const SpectrumChartSnapshot& snapshot, SpectrumChartVisibility visibility = {},
                        const std::vector<SpectrumChartExtraTrace>& extras = {})
{
    return support::imageOf (620, 250,
                             [&] (juce::Graphics& g) {
                                 SpectrumChartComponent::paintChart (g, plot, snapshot, visibility,
                                                                     style::linkedLaneRole, 1.0f, {}, extras);
                             });
}

std::function<float (size_t)> constantFrequency (float hz)
{
    return [hz] (size_t) { return hz; };
}
} // namespace

TEST (SpectrumChart, AxisAndValueMappings)
{
    struct XCase
    {
        float hz, expected;
    };
    // The x axis is logarithmic from 20 Hz to 20 kHz: 632.4555 Hz, the geometric mean of the two,
    // lands at the middle, 310. Frequencies outside the range are clamped. Zero, negative, NaN and
    // infinite frequencies all map to the left edge.
    for (const auto& c : { XCase { 20.0f, 10.0f }, XCase { 20000.0f, 610.0f }, XCase { 632.4555f, 310.0f },
                           XCase { 5.0f, 10.0f }, XCase { 96000.0f, 610.0f }, XCase { 0.0f, 10.0f },
                           XCase { -3.0f, 10.0f }, XCase { notANumber, 10.0f }, XCase { infinity, 10.0f } })
        EXPECT_NEAR (SpectrumChartComponent::frequencyToX (c.hz, plot), c.expected, 1.0e-3f) << c.hz;
    // A zero-width plot puts every frequency on its left edge.
    EXPECT_FLOAT_EQ (SpectrumChartComponent::frequencyToX (1000.0f, plot.withWidth (0.0f)), 10.0f);

    // The level range here is -84 to 24 dB. Levels below the floor are clamped to the bottom, and
    // 0 dB in a ±18 range lands at the middle, 128.
    EXPECT_FLOAT_EQ (SpectrumChartComponent::levelToY (24.0f, plot, -84.0f, 24.0f), 20.0f);
    EXPECT_FLOAT_EQ (SpectrumChartComponent::levelToY (-84.0f, plot, -84.0f, 24.0f), 236.0f);
    EXPECT_FLOAT_EQ (SpectrumChartComponent::levelToY (-200.0f, plot, -84.0f, 24.0f), 236.0f);
    EXPECT_FLOAT_EQ (SpectrumChartComponent::levelToY (0.0f, plot, -18.0f, 18.0f), 128.0f);

    struct ValueCase
    {
        float d, hz, fade, signedDiff, positiveDiff;
    };
    // The fade is 1 up to 18 kHz and falls linearly to 0 at 20 kHz, so 19 kHz gives 0.5.
    // Differences are clamped to ±18 dB and then scaled by the fade. The positive form also drops
    // values below 0. A non-finite difference becomes 0, while a NaN frequency keeps the full
    // weight.
    for (const auto& c :
         { ValueCase { 10.0f, 1000.0f, 1.0f, 10.0f, 10.0f }, ValueCase { 10.0f, 18000.0f, 1.0f, 10.0f, 10.0f },
           ValueCase { 10.0f, 19000.0f, 0.5f, 5.0f, 5.0f }, ValueCase { 10.0f, 20000.0f, 0.0f, 0.0f, 0.0f },
           ValueCase { 10.0f, notANumber, 1.0f, 10.0f, 10.0f }, ValueCase { -30.0f, 1000.0f, 1.0f, -18.0f, 0.0f },
           ValueCase { 30.0f, 1000.0f, 1.0f, 18.0f, 18.0f }, ValueCase { notANumber, 1000.0f, 1.0f, 0.0f, 0.0f },
           ValueCase { infinity, 1000.0f, 1.0f, 0.0f, 0.0f } })
    {
        EXPECT_FLOAT_EQ (SpectrumChartComponent::highFrequencyFade (c.hz), c.fade) << c.hz;
        EXPECT_FLOAT_EQ (SpectrumChartComponent::signedDifference (c.d, c.hz), c.signedDiff) << c.d << " @ " << c.hz;
        EXPECT_FLOAT_EQ (SpectrumChartComponent::positiveDifference (c.d, c.hz), c.positiveDiff)
            << c.d << " @ " << c.hz;
    }

    // Bins spread logarithmically from 20 Hz at bin 0 to 20 kHz at the last bin. With only one
    // bin, every index gives 20 Hz.
    EXPECT_FLOAT_EQ (SpectrumChartComponent::defaultBinFrequency (0, 100), 20.0f);
    EXPECT_NEAR (SpectrumChartComponent::defaultBinFrequency (99, 100), 20000.0f, 0.05f);
    EXPECT_FLOAT_EQ (SpectrumChartComponent::defaultBinFrequency (5, 1), 20.0f);

    // -83.75 dB still counts as silent, but -83.7 dB does not. NaN and -infinity bins are skipped.
    const float quiet[] = { -84.0f, notANumber, -83.75f, -infinity };
    const float loud[] = { -84.0f, notANumber, -83.7f };
    EXPECT_TRUE (SpectrumChartComponent::isSilentTrace (quiet, 4));
    // A null array and a count of zero are both treated as silent.
    EXPECT_TRUE (SpectrumChartComponent::isSilentTrace (nullptr, 4));
    EXPECT_TRUE (SpectrumChartComponent::isSilentTrace (loud, 0));
    EXPECT_FALSE (SpectrumChartComponent::isSilentTrace (loud, 3));
}

TEST (SpectrumChart, LevelTraceTiltAndSilence)
{
    const float levels[] = { -30.0f, -30.0f, -30.0f };
    const float hz[] = { 500.0f, 1000.0f, 2000.0f };
    // With the last flag set, the trace tilts by 4.3 dB per octave about 1 kHz: 500 Hz drops to
    // -34.3 and 2 kHz rises to -25.7.
    const auto points = support::pointsOf (SpectrumChartComponent::buildTracePath (
        plot, levels, 3, [&hz] (size_t i) { return hz[i]; }, 0, true));
    ASSERT_EQ (points.size(), 3u);
    EXPECT_NEAR (points[0].y, SpectrumChartComponent::levelToY (-34.3f, plot, -84.0f, 24.0f), 1.0e-3f);
    EXPECT_NEAR (points[1].y, SpectrumChartComponent::levelToY (-30.0f, plot, -84.0f, 24.0f), 1.0e-3f);
    EXPECT_NEAR (points[2].y, SpectrumChartComponent::levelToY (-25.7f, plot, -84.0f, 24.0f), 1.0e-3f);

    // A silent trace lies flat on the bottom edge, untilted; so do the silent bins of a live one.
    for (const float silent : { -84.0f, notANumber, -120.0f })
    {
        const float flat[] = { silent, silent, silent };
        for (const auto& p : support::pointsOf (SpectrumChartComponent::buildTracePath (
                 plot, flat, 3, [&hz] (size_t i) { return hz[i]; }, 0, true)))
            EXPECT_FLOAT_EQ (p.y, plot.getBottom());
    }

    // Nothing to draw: no values, fewer than two.
    EXPECT_TRUE (SpectrumChartComponent::buildTracePath (plot, nullptr, 10, {}, 0, true).isEmpty());
    EXPECT_TRUE (SpectrumChartComponent::buildTracePath (plot, levels, 1, {}, 0, true).isEmpty());
}

TEST (SpectrumChart, TraceReadsAtMost2048BinsAndStopsAbove20kHz)
{
    // The 3000 values are more than the 2048-bin limit, so the limit is the only thing that ends
    // the first case.
    std::vector<float> values (3000, -20.0f);
    struct Case
    {
        std::function<float (size_t)> frequency;
        size_t expectedPoints;
    };
    const Case cases[] = {
        { [] (size_t i) { return 5.0f * (float) i + 5.0f; }, 2048 }, // bin 2047 is at 10240 Hz
        { [] (size_t i) { return 10.0f * (float) i; }, 2000 },       // bin 0 (0 Hz) skipped, bin 2001 > 20 kHz
        { [] (size_t i) { return i % 2 == 0 ? notANumber : 100.0f + (float) i; }, 1024 }, // non-finite bins skipped
    };
    for (const auto& c : cases)
        EXPECT_EQ (support::pointsOf (SpectrumChartComponent::buildTracePath (plot, values.data(), values.size(),
                                                                              c.frequency, 0, false))
                       .size(),
                   c.expectedPoints);

    // Without a frequency function the first 2048 bins are spread over the whole axis.
    const auto spread =
        support::pointsOf (SpectrumChartComponent::buildTracePath (plot, values.data(), values.size(), {}, 0, false));
    // With no frequency function, the first 2048 bins are spaced evenly from the left edge to the
    // right edge.
    ASSERT_EQ (spread.size(), 2048u);
    EXPECT_FLOAT_EQ (spread.front().x, plot.getX());
    EXPECT_NEAR (spread.back().x, plot.getRight(), 1.0e-3f);
}

TEST (SpectrumChart, DifferenceIsGatedFadedTwiceAndClamped)
{
    struct Case
    {
        float in, out, hz, drawnDb;
    };
    // The drawn value is output minus input. It is zeroed when both are below -72 dB, faded twice,
    // and clamped to ±18 dB. A NaN side reads as -84, so -30 - -84 = 54 clamps to 18 and -84 - -10
    // = -74 clamps to -18.
    for (const auto& c :
         { Case { -80.0f, -73.0f, 1000.0f, 0.0f },                                           // both below -72 dB: gated
           Case { -80.0f, -70.0f, 1000.0f, 10.0f }, Case { -20.0f, -10.0f, 19000.0f, 2.5f }, // weight 0.5 applied twice
           Case { -20.0f, 20.0f, 1000.0f, 18.0f },
           Case { notANumber, -30.0f, 1000.0f, 18.0f }, // NaN input reads as -84 dB
           Case { -10.0f, notANumber, 1000.0f, -18.0f } })
    {
        const float in[] = { c.in, c.in }, out[] = { c.out, c.out };
        // The two bins share one frequency, so both points carry the same value.
        SpectrumChartSnapshot snapshot { true, 2, in, out, constantFrequency (c.hz) };
        const auto points = support::pointsOf (SpectrumChartComponent::buildDifferencePath (plot, snapshot, 2));
        ASSERT_EQ (points.size(), 2u);
        EXPECT_NEAR (points[0].y, SpectrumChartComponent::levelToY (c.drawnDb, plot, -18.0f, 18.0f), 1.0e-3f)
            << c.in << " -> " << c.out << " @ " << c.hz;
    }
}

TEST (SpectrumChart, WaitingTextOnlyWithoutAnythingToShow)
{
    const juce::Rectangle<int> centre (200, 110, 220, 20);
    const juce::Rectangle<int> baseline (10, 235, 600, 1);
    const juce::Rectangle<int> legend (454, 48, 156, 18);

    // An empty snapshot draws the centred text and the legend, but no baseline and nothing above
    // the legend row at y 48.
    const auto waiting = paintChart ({});
    EXPECT_TRUE (support::anyPainted (waiting, centre));
    EXPECT_FALSE (support::anyPainted (waiting, baseline));
    EXPECT_TRUE (support::anyPainted (waiting, legend));
    EXPECT_FALSE (support::anyPainted (waiting, { 0, 0, 620, 48 }));

    // An invisible extra trace with data suppresses the text: baseline and legend only.
    std::vector<float> values (64, -20.0f);
    SpectrumChartExtraTrace hidden;
    hidden.values = values.data();
    hidden.numValues = values.size();
    hidden.visible = false;
    hidden.showInLegend = false;
    // Hidden and unlisted, the extra trace changes neither the drawn lines nor the legend, but its
    // data is enough to drop the text and draw the baseline at alpha 0.24.
    const auto quiet = paintChart ({}, {}, { hidden });
    EXPECT_FALSE (support::anyPainted (quiet, centre));
    EXPECT_TRUE (support::anyPainted (quiet, baseline));
    EXPECT_NEAR (quiet.getPixelAt (300, 235).getAlpha(), 0.24f * 255.0f, 1.0f);
    EXPECT_TRUE (support::sameInside (quiet, waiting, legend));

    // A snapshot without data but with bins still waits.
    SpectrumChartSnapshot noData { false, values.size(), values.data(), values.data(), {} };
    EXPECT_TRUE (support::sameInside (paintChart (noData), waiting, { 0, 0, 620, 250 }));
}

TEST (SpectrumChart, MissingOutputDrawsNeitherOutputNorDifference)
{
    std::vector<float> in (512), out (512);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in[i] = -40.0f + 20.0f * std::sin ((float) i * 0.05f);
        out[i] = in[i] + 9.0f;
    }

    const SpectrumChartSnapshot withoutOutput { true, in.size(), in.data(), nullptr, {} };
    const SpectrumChartSnapshot withOutput { true, in.size(), in.data(), out.data(), {} };
    const juce::Rectangle<int> everything (0, 0, 620, 250);

    // The same picture as with output and difference switched off, legend row aside (hidden chips look different).
    const auto a = paintChart (withoutOutput);
    // The visibility order is input, output, difference. Only input is on, which should match a
    // snapshot with no output array outside the output and diff chips, whose off look differs.
    const auto b = paintChart (withOutput, { true, false, false });
    EXPECT_TRUE (support::sameInside (a, b, { 0, 0, 620, 48 }));
    EXPECT_TRUE (support::sameInside (a, b, { 0, 66, 620, 184 }));
    EXPECT_TRUE (support::sameInside (a, b, { 0, 48, 454, 18 }));
    EXPECT_FALSE (support::sameInside (paintChart (withoutOutput), paintChart (withOutput), everything));
    // Chips of enabled traces stay in the legend either way.
    EXPECT_EQ (SpectrumChartComponent::hitTestLegend ({ 510, 52 }, plot), 1);
}

TEST (SpectrumChart, LegendLayoutAndHitTest)
{
    // IN and OUT come out the same width. DIFF is 52, and a 10-character name is 94, so the width
    // grows with the text length.
    EXPECT_EQ (SpectrumChartComponent::legendChipWidth ("IN"), 48);
    EXPECT_EQ (SpectrumChartComponent::legendChipWidth ("OUT"), 48);
    EXPECT_EQ (SpectrumChartComponent::legendChipWidth ("DIFF"), 52);
    EXPECT_EQ (SpectrumChartComponent::legendChipWidth ("0123456789"), 94);

    // 48 + 4 + 48 + 4 + 52 = 156, ending at the plot's right edge, 28 below its top.
    const auto chips = SpectrumChartComponent::getLegendItemBounds (plot);
    EXPECT_EQ (chips[0], juce::Rectangle<int> (454, 48, 48, 18));
    EXPECT_EQ (chips[1], juce::Rectangle<int> (506, 48, 48, 18));
    EXPECT_EQ (chips[2], juce::Rectangle<int> (558, 48, 52, 18));

    SpectrumChartTraceConfig noInput;
    noInput.inputEnabled = false;
    const auto fewer = SpectrumChartComponent::getLegendItemBounds (plot, noInput);
    // Disabling input empties its chip but leaves the other chips where they were.
    EXPECT_TRUE (fewer[0].isEmpty());
    EXPECT_EQ (fewer[1], juce::Rectangle<int> (506, 48, 48, 18));
    EXPECT_EQ (fewer[2].getRight(), 610);

    SpectrumChartExtraTrace unnamed, named, unlisted;
    named.name = "0123456789";
    unlisted.showInLegend = false;
    // The unnamed extra is shown as TRACE, 59 wide. The unlisted one gets no chip but still takes
    // index 4, so the named one is index 5.
    const std::vector<SpectrumChartExtraTrace> extras { unnamed, unlisted, named };
    // Row: IN 48, OUT 48, DIFF 52, TRACE 59, 0123456789 94, gaps 4 each -> 317 wide from x = 293.
    struct Case
    {
        juce::Point<int> p;
        int expected;
    };
    // Chips cover y 48 to 65 and include their left edge but not their right. The 4 pixel gaps,
    // such as 341 to 344, hit nothing.
    for (const auto& c :
         { Case { { 293, 48 }, 0 }, Case { { 340, 65 }, 0 }, Case { { 341, 50 }, -1 }, Case { { 345, 50 }, 1 },
           Case { { 397, 50 }, 2 }, Case { { 453, 50 }, 3 }, Case { { 516, 50 }, 5 }, Case { { 609, 50 }, 5 },
           Case { { 610, 50 }, -1 }, Case { { 300, 66 }, -1 }, Case { { 300, 47 }, -1 } })
        EXPECT_EQ (SpectrumChartComponent::hitTestLegend (c.p, plot, {}, extras), c.expected) << c.p.toString();

    // With input disabled, its old place at 460 hits nothing while DIFF is still found.
    EXPECT_EQ (SpectrumChartComponent::hitTestLegend ({ 600, 50 }, plot, noInput), 2);
    EXPECT_EQ (SpectrumChartComponent::hitTestLegend ({ 460, 50 }, plot, noInput), -1);
}

TEST (SpectrumChart, ComponentTogglesTracesFromTheLegend)
{
    SpectrumChartComponent chart;
    // At the origin, the plot area maps to (0, 0) and the legend row to y 28, 20 pixels higher
    // than in the static paints.
    chart.setBounds (plot.toNearestInt().withPosition (0, 0)); // 600 x 216: chips at x 444.., y 28..
    EXPECT_FALSE (chart.getWantsKeyboardFocus());

    std::vector<float> values (16, -30.0f);
    SpectrumChartExtraTrace extra;
    extra.name = "REF";
    extra.values = values.data();
    extra.numValues = values.size();
    // With REF the chips are IN 392 to 440, OUT 444 to 492, DIFF 496 to 548 and REF 552 to 600.
    // That is why the clicks below land at 400, 500, 560 and, in the gap, 442.
    chart.setExtraTraces ({ extra }); // row: 48 48 52 48 + gaps = 208, from x = 392

    std::vector<SpectrumChartVisibility> reported;
    std::vector<std::pair<size_t, bool>> extraReports;
    chart.onVisibilityChanged = [&] (SpectrumChartVisibility v) { reported.push_back (v); };
    chart.onExtraTraceVisibilityChanged = [&] (size_t i, bool visible) { extraReports.emplace_back (i, visible); };

    support::RepaintCounter probe (chart);
    // Each click on a chip flips that trace, reports the new visibility and repaints once, so the
    // four clicks give 4 repaints.
    chart.mouseDown (support::mouseAt (chart, 400, 35)); // IN
    chart.mouseDown (support::mouseAt (chart, 500, 35)); // DIFF
    ASSERT_EQ (reported.size(), 2u);
    EXPECT_FALSE (reported[1].showInput);
    EXPECT_TRUE (reported[1].showOutput);
    EXPECT_FALSE (reported[1].showDiff);
    chart.mouseDown (support::mouseAt (chart, 400, 35)); // a hidden chip turns back on
    EXPECT_TRUE (chart.getVisibility().showInput);

    // An extra trace reports its own index and new state through its own callback, leaving the
    // main visibility report alone.
    chart.mouseDown (support::mouseAt (chart, 560, 35)); // REF
    ASSERT_EQ (extraReports.size(), 1u);
    EXPECT_EQ (extraReports[0], std::make_pair ((size_t) 0, false));
    EXPECT_FALSE (chart.getExtraTraces()[0].visible);
    EXPECT_EQ (probe.count(), 4);

    // Gaps and the plot itself do nothing.
    probe.reset();
    // A click in the gap or on the plot reports nothing and does not repaint.
    chart.mouseDown (support::mouseAt (chart, 442, 35));
    chart.mouseDown (support::mouseAt (chart, 300, 150));
    EXPECT_EQ (reported.size(), 3u);
    EXPECT_EQ (probe.count(), 0);

    // Index 7 is out of range, so the call does nothing and does not repaint.
    chart.setExtraTraceVisible (7, true);
    EXPECT_EQ (probe.count(), 0);
    chart.setExtraTraceVisible (0, true);
    EXPECT_TRUE (chart.getExtraTraces()[0].visible);

    chart.setScale (0.1f);
    // A scale below 0.25 is raised to 0.25, while 2.0 is kept as given.
    EXPECT_FLOAT_EQ (chart.getScale(), 0.25f);
    chart.setScale (2.0f);
    EXPECT_FLOAT_EQ (chart.getScale(), 2.0f);
}

TEST (SpectrumChart, StripsRepaintedAloneMatchTheWholeChart)
{
    // A moving spectrum repaints the chart strip by strip, each strip's traces
    // from the points near it: the strips must meet the rest without a seam.
    constexpr size_t bins = 700;
    std::vector<float> input (bins), output (bins);
    // The fixed seed makes the random spectrum the same on every run.
    juce::Random random (38);
    for (size_t i = 0; i < bins; ++i)
    {
        input[i] = -70.0f + 50.0f * random.nextFloat();
        output[i] = input[i] + 6.0f * (random.nextFloat() - 0.5f);
    }
    SpectrumChartSnapshot snapshot;
    snapshot.hasData = true;
    snapshot.numBins = bins;
    snapshot.inputDb = input.data();
    snapshot.outputDb = output.data();
    const SpectrumChartVisibility everything { true, true, true };
    const auto whole = paintChart (snapshot, everything);

    // Strip i starts at first + i * step, with heights and tops that vary, so the clip edges fall
    // at many points along the traces. 38 strips of 16 from x 10 cover x 10 to 618.
    const auto strips = [] (int first, int step, int count, int width)
    {
        juce::RectangleList<int> list;
        for (int i = 0; i < count; ++i)
            list.add ({ first + i * step, 20 + (i * 37) % 150, width, 30 + (i * 53) % 70 });
        return list;
    };
    struct Case
    {
        const char* name;
        juce::RectangleList<int> clip;
    };
    const Case cases[] = {
        { "every strip of the plot, at many heights", strips (10, 16, 38, 16) },
        { "scattered strips", strips (13, 61, 10, 16) },
        { "one strip at each edge of the plot",
          []
          {
              juce::RectangleList<int> list ({ 4, 10, 16, 240 });
              list.add ({ 598, 10, 16, 240 });
              return list;
          }() },
        { "the whole plot", juce::RectangleList<int> ({ 0, 0, 620, 250 }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each clipped area is cleared first, so only the repaint inside the clip can fill it back
        // in.
        auto part = whole.createCopy();
        for (const auto& area : c.clip)
            part.clear (area);
        {
            juce::Graphics g (part);
            // The clip is set from the strip list before painting, so the chart only draws the
            // parts of its traces inside those strips.
            g.reduceClipRegion (c.clip);
            SpectrumChartComponent::paintChart (g, plot, snapshot, everything, style::linkedLaneRole, 1.0f, {}, {});
        }
        // Premultiplied, as painting blends them: a faint pixel's colour
        // swings with its last level of alpha.
        int largest = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                // Pixels are compared in premultiplied form, and the largest channel difference
                // over the whole image is kept.
                const auto a = whole.getPixelAt (x, y).getPixelARGB(), b = part.getPixelAt (x, y).getPixelARGB();
                largest =
                    std::max ({ largest, std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()) });
            }
        // Where a strip's edge cuts a dash of antialiasing, a level or four:
        // JUCE ends a mark that runs on past the clip's right edge a 256th of
        // a pixel inside it, and a strip over a fill and two strokes loses
        // that for each.
        EXPECT_LE (largest, 4);
    }
}

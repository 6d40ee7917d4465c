/*
 * Tests a footprint of drawn marks that records, for each vertical strip of a plot, where lines
 * were drawn. Comparing two frames' footprints gives the areas that need repainting.
 * traceWithPeakAt builds frames of a trace with one peak. Each case pairs a before and an after
 * frame and checks which points the changed areas cover or leave out, their top and bottom rows,
 * how many rectangles they use, and that they stay inside the plot. Other tests check that frames
 * with a different state, plot or strip width are not comparable, and that a jagged trace moving
 * everywhere yields areas well below their hull.
 */
#include "ui_pro/primitives/MarkFootprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using quarnwell::ui_pro::primitives::MarkFootprint;

namespace
{
// The plot spans x 10 to 170 and y 20 to 120, so 16-pixel strips cut it into 10 strips.
const juce::Rectangle<int> plot { 10, 20, 160, 100 };
constexpr int strip = 16;
// The reach passed to every line. The expected bottom of 102 is the floor at row 100 plus this
// reach.
constexpr float reach = 2.0f;

/** A trace across the plot, a point every 4 columns, on a floor at row 100
    but for a peak at (peakX, peakY) with flanks 8 columns wide. */
MarkFootprint traceWithPeakAt (float peakX, float peakY = 40.0f, int state = 1, int colour = 7)
{
    // reset comes before any line. It fixes the plot, strip width and state that isComparableWith
    // later checks.
    MarkFootprint footprint;
    footprint.reset (plot, strip, state);
    juce::Point<float> last;
    for (float x = 10.0f; x <= 170.0f; x += 4.0f)
    {
        // The rise is 1 at peakX and falls linearly to 0 eight columns away. With the peak at 66,
        // x 62 gives a rise of 0.5 and y = 100 + 0.5 * (40 - 100) = 70.
        const float rise = juce::jmax (0.0f, 1.0f - std::abs (x - peakX) / 8.0f);
        const juce::Point<float> p (x, 100.0f + rise * (peakY - 100.0f));
        // The first point has no predecessor, so it gets a zero-length line onto itself. Each
        // later point is joined to the previous one.
        footprint.addLine (x > 10.0f ? last : p, p, reach, colour);
        last = p;
    }
    return footprint;
}
} // namespace

TEST (MarkFootprint, OnlyTheStripsWhereMarksMovedChangeOverTheRowsOfBothFrames)
{
    struct Case
    {
        const char* name;
        MarkFootprint before, after;
        std::vector<juce::Point<int>> covered, leftOut;
        // The bottom is not listed per case because every non-empty result must end at row 102.
        int top; // of the changed areas
        // The most rectangles the changed areas may use. The default of 1 makes the
        // neighbouring-strips case require a single joined rectangle.
        int mostParts = 1;
    };

    // Tops follow peak height minus reach. A peak at row 30 gives a top of 28, and peaks at row 40
    // give 38. The colour change alone redraws the whole trace, so its areas reach from the peak
    // down to the floor across the plot.
    const Case cases[] = {
        { "the same frame", traceWithPeakAt (66.0f), traceWithPeakAt (66.0f), {}, { { 66, 60 }, { 66, 100 } }, 0 },
        { "the peak rises",
          traceWithPeakAt (66.0f),
          traceWithPeakAt (66.0f, 30.0f),
          { { 66, 30 }, { 59, 99 }, { 73, 99 } },
          { { 30, 100 }, { 120, 100 }, { 66, 105 } },
          28,
          3 },
        { "the peak falls",
          traceWithPeakAt (66.0f, 30.0f),
          traceWithPeakAt (66.0f),
          { { 66, 30 }, { 66, 101 } },
          { { 30, 100 }, { 120, 100 } },
          28,
          3 },
        { "the peak moves far right",
          traceWithPeakAt (42.0f),
          traceWithPeakAt (138.0f),
          { { 42, 40 }, { 138, 40 }, { 138, 101 } },
          { { 90, 100 }, { 165, 40 }, { 42, 30 } },
          38,
          2 },
        { "two dots appear two strips apart",
          traceWithPeakAt (66.0f),
          []
          {
              auto f = traceWithPeakAt (66.0f);
              f.addLine ({ 100.0f, 100.0f }, { 100.0f, 100.0f }, reach, 9);
              f.addLine ({ 140.0f, 100.0f }, { 140.0f, 100.0f }, reach, 9);
              return f;
          }(),
          { { 100, 100 }, { 140, 100 } },
          { { 66, 60 }, { 120, 100 }, { 160, 100 } },
          98,
          2 },
        { "two dots appear in neighbouring strips",
          traceWithPeakAt (66.0f),
          []
          {
              auto f = traceWithPeakAt (66.0f);
              f.addLine ({ 100.0f, 100.0f }, { 100.0f, 100.0f }, reach, 9);
              f.addLine ({ 110.0f, 100.0f }, { 110.0f, 100.0f }, reach, 9);
              return f;
          }(),
          { { 100, 100 }, { 110, 100 } },
          { { 66, 60 }, { 130, 100 } },
          98 },
        { "the colour changes",
          traceWithPeakAt (66.0f),
          traceWithPeakAt (66.0f, 40.0f, 1, 8),
          { { 20, 100 }, { 66, 40 }, { 165, 100 } },
          { { 20, 60 }, { 165, 60 } },
          38,
          5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.after.isComparableWith (c.before));
        const auto areas = c.after.changedAreas (c.before);
        for (const auto& p : c.covered)
            EXPECT_TRUE (areas.containsPoint (p)) << p.toString();
        for (const auto& p : c.leftOut)
            EXPECT_FALSE (areas.containsPoint (p)) << p.toString();
        // Rows and counts are checked only when something changed, so the same-frame case's top of
        // 0 is never compared.
        if (! areas.isEmpty())
        {
            EXPECT_EQ (areas.getBounds().getY(), c.top);
            EXPECT_EQ (areas.getBounds().getBottom(), 102) << "the floor and its reach";
            EXPECT_LE (areas.getNumRectangles(), c.mostParts) << "few areas where joining strips costs little";
            EXPECT_TRUE (plot.contains (areas.getBounds()));
        }
    }
}

// Only frames with the same state, plot and strip width can be compared.
TEST (MarkFootprint, FramesOfAnotherStateAreaOrStripWidthAreNotCompared)
{
    const auto frame = traceWithPeakAt (66.0f);
    // This is the same trace as frame, differing only in state 0 instead of 1.
    EXPECT_FALSE (traceWithPeakAt (66.0f, 40.0f, 0).isComparableWith (frame)) << "another state";

    MarkFootprint wider;
    wider.reset (plot.withWidth (200), strip, 1);
    EXPECT_FALSE (wider.isComparableWith (frame));

    MarkFootprint coarser;
    coarser.reset (plot, 2 * strip, 1);
    EXPECT_FALSE (coarser.isComparableWith (frame));
}

// A moving spectrum moves every strip of its traces: joined into one area over
// the rows of them all, each frame repainted nearly the whole plot.
TEST (MarkFootprint, AJaggedTraceThatMovesEverywhereRepaintsAroundItsStripsNotTheirHull)
{
    // Two frames of a trace whose every point moves, its strips alternating
    // between a high and a low band of rows, as a noisy spectrum's do.
    const auto jagged = [] (float offset)
    {
        MarkFootprint footprint;
        footprint.reset (plot, strip, 1);
        juce::Point<float> last;
        for (float x = 10.0f; x <= 170.0f; x += 2.0f)
        {
            // The bands alternate every 64 pixels, which is four strips. x 10 to 73 lies high near
            // row 30, x 74 to 137 lies low near row 90, and x 138 to 170 lies high again.
            const bool high = ((int) (x - 10.0f) / 64) % 2 == 0;
            // Every other point drops 3 rows, making a zigzag. The offset then shifts the whole
            // frame by that many rows.
            const juce::Point<float> p (x, (high ? 30.0f : 90.0f) + offset + (((int) x / 2) % 2 == 0 ? 3.0f : 0.0f));
            footprint.addLine (x > 10.0f ? last : p, p, reach, 7);
            last = p;
        }
        return footprint;
    };

    // Offset 1 against offset 0 moves every point one row, so every strip changes.
    const auto areas = jagged (1.0f).changedAreas (jagged (0.0f));
    ASSERT_FALSE (areas.isEmpty());
    EXPECT_TRUE (areas.containsPoint ({ 20, 32 }));
    EXPECT_TRUE (areas.containsPoint ({ 60, 92 }));
    // Row 60 lies between the bands. Leaving it out shows the rectangles follow each band rather
    // than their common hull.
    EXPECT_FALSE (areas.containsPoint ({ 20, 60 })) << "between the bands";

    long repainted = 0;
    for (const auto& r : areas)
        repainted += (long) r.getWidth() * r.getHeight();
    const auto hull = areas.getBounds();
    // The summed rectangle area must be under half the hull's area.
    EXPECT_LT (repainted, hull.getWidth() * hull.getHeight() / 2);
    // The number of rectangles stays within the footprint's own cap.
    EXPECT_LE (areas.getNumRectangles(), MarkFootprint::maxAreas);
}

#include "ui_pro/primitives/ClipRuns.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{
namespace
{
/** The rows of column that g's clip reaches, from the first to the last
    (column's own rows when it spans none). */
juce::Range<int> rowsReached (const juce::Graphics& g, juce::Rectangle<int> column)
{
    const auto reaches = [&g, column] (int top, int bottom)
    { return top < bottom && g.clipRegionIntersects (column.withTop (top).withBottom (bottom)); };

    // The first row the clip reaches: the least top whose rows above are missed.
    int lo = column.getY(), hi = column.getBottom();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (reaches (column.getY(), mid + 1))
            hi = mid;
        else
            lo = mid + 1;
    }
    const int top = lo;

    // One past the last row it reaches.
    lo = top, hi = column.getBottom();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo + 1) / 2;
        if (reaches (mid - 1, column.getBottom()))
            lo = mid;
        else
            hi = mid - 1;
    }
    return { top, juce::jmax (top, lo) };
}

/** Whether g's clip spans exactly rows within column (a quick check of a
    neighbour's rows before searching for them). */
bool spansExactly (const juce::Graphics& g, juce::Rectangle<int> column, juce::Range<int> rows)
{
    if (rows.isEmpty())
        return false;
    const auto at = [column] (int top, int bottom) { return column.withTop (top).withBottom (bottom); };
    return g.clipRegionIntersects (at (rows.getStart(), rows.getStart() + 1))
           && g.clipRegionIntersects (at (rows.getEnd() - 1, rows.getEnd()))
           && ! g.clipRegionIntersects (at (column.getY(), rows.getStart()))
           && ! g.clipRegionIntersects (at (rows.getEnd(), column.getBottom()));
}
} // namespace

bool drawsWholePixelsPerUnit (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    return scale >= 1.0f && std::abs (scale - std::round (scale)) <= 1.0e-4f;
}

bool paintsAreaByArea (juce::Graphics& g, const juce::RectangleList<int>& areas, juce::Rectangle<int> within)
{
    // At half scale an edge between two areas can split a device pixel.
    if (! drawsWholePixelsPerUnit (g))
        return false;

    const juce::Graphics::ScopedSaveState probe (g);
    for (const auto& known : areas)
        g.excludeClipRegion (known);
    return ! g.clipRegionIntersects (within);
}

void forEachClipRun (juce::Graphics& g, juce::Rectangle<int> area, int columnWidth,
                     const std::function<void (juce::Rectangle<int> run)>& paint,
                     const juce::RectangleList<int>* clipAreas)
{
    area = area.getIntersection (g.getClipBounds());
    if (area.isEmpty() || columnWidth <= 0)
        return;

    const auto flush = [&g, &paint] (juce::Rectangle<int> run)
    {
        if (run.isEmpty())
            return;
        const juce::Graphics::ScopedSaveState saved (g);
        if (g.reduceClipRegion (run))
            paint (run);
    };

    if (clipAreas != nullptr && paintsAreaByArea (g, *clipAreas, area))
    {
        for (const auto& known : *clipAreas)
            if (const auto run = known.getIntersection (area); g.clipRegionIntersects (run))
                flush (run);
        return;
    }

    if (! drawsWholePixelsPerUnit (g))
    {
        // Below a pixel per unit the clip's edges fall between columns,
        // whose rows then differ from one to the next: a few columns at a
        // time, over the rows of them all.
        constexpr int columnsPerRun = 8;
        juce::Rectangle<int> run;
        int columnsInRun = 0;
        for (int x = area.getX(); x < area.getRight(); x += columnWidth)
        {
            const auto column = area.withX (x).withWidth (juce::jmin (columnWidth, area.getRight() - x));
            if (! g.clipRegionIntersects (column))
            {
                flush (run);
                run = {}, columnsInRun = 0;
                continue;
            }
            run = columnsInRun == 0 ? column : run.getUnion (column);
            if (++columnsInRun >= columnsPerRun)
            {
                flush (run);
                run = {}, columnsInRun = 0;
            }
        }
        flush (run);
        return;
    }

    // Columns start where the clip starts, and again after each gap: strips
    // cut on a grid of their own then fall on whole columns.
    const auto firstReached = [&g, area] (int from)
    {
        int lo = from, hi = area.getRight();
        while (lo < hi)
        {
            const int mid = lo + (hi - lo) / 2;
            if (g.clipRegionIntersects (area.withLeft (from).withRight (mid + 1)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };

    juce::Rectangle<int> run;
    for (int x = firstReached (area.getX()); x < area.getRight();)
    {
        const auto column = area.withX (x).withWidth (juce::jmin (columnWidth, area.getRight() - x));
        if (! g.clipRegionIntersects (column))
        {
            flush (run);
            run = {};
            x = firstReached (x);
            continue;
        }
        x = column.getRight();
        const auto runRows = run.isEmpty() ? juce::Range<int>() : juce::Range<int> (run.getY(), run.getBottom());
        if (spansExactly (g, column, runRows))
        {
            run = run.getUnion (column.withTop (runRows.getStart()).withBottom (runRows.getEnd()));
            continue;
        }
        flush (run);
        const auto rows = rowsReached (g, column);
        run = column.withTop (rows.getStart()).withBottom (rows.getEnd());
    }
    flush (run);
}
} // namespace quarnwell::ui_pro::primitives

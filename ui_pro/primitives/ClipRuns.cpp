#include "ui_pro/primitives/ClipRuns.h"

namespace quarnwell::ui_pro::primitives
{
void forEachClipRun (juce::Graphics& g, juce::Rectangle<int> area, int columnWidth, int columnsPerRun,
                     const std::function<void (juce::Rectangle<int> run)>& paint)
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
        if (++columnsInRun >= juce::jmax (1, columnsPerRun))
        {
            flush (run);
            run = {}, columnsInRun = 0;
        }
    }
    flush (run);
}
} // namespace quarnwell::ui_pro::primitives

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace quarnwell::ui_pro::primitives
{
/** Paints a costly mark (a path, a large picture) over a clip of many small
    areas one short run of columns at a time.

    JUCE clips a path or a picture to a clip of many rectangles by cutting
    every gap between them out of an edge table as tall as all of them, a cost
    that grows with the gaps times the rows times the edges in each row. Within
    a run of a few columns the clip holds few gaps, and a mark cut to the run
    has few edges in a row.

    forEachClipRun() walks `area` in columns `columnWidth` wide, joins up to
    `columnsPerRun` neighbouring columns that the clip of `g` reaches, and
    calls `paint` for each such run with the clip reduced to it (restored
    afterwards). Runs never overlap, so marks painted run by run blend as they
    would in one paint. Message thread (any thread that owns `g`). */
void forEachClipRun (juce::Graphics& g, juce::Rectangle<int> area, int columnWidth, int columnsPerRun,
                     const std::function<void (juce::Rectangle<int> run)>& paint);
} // namespace quarnwell::ui_pro::primitives

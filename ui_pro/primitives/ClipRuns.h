#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace quarnwell::ui_pro::primitives
{
/** Paints a costly mark (a path, a large picture) over a clip of many small
    areas one run of columns at a time.

    JUCE clips a path or a picture to a clip of many rectangles by cutting
    every gap between them out of an edge table as tall as all of them, a cost
    that grows with the gaps times the rows times the edges in each row. A
    clip that is one rectangle costs nothing of the kind.

    forEachClipRun() walks `area` in columns `columnWidth` wide, finds the
    rows the clip of `g` spans in each column the clip reaches, joins
    neighbouring columns over the same rows into a run, and calls `paint` for
    each run with the clip reduced to it (restored afterwards). Below one
    device pixel per unit (or at a scale that is no whole number) the runs
    are eight columns over all rows, as the clip's edges fall between units. A clip of
    rectangles whose edges fall on the columns' edges (a live chart's repainted
    strips) is thus painted one rectangle at a time. Runs never overlap, so
    marks painted run by run blend as they would in one paint.

    A caller that knows what makes up the clip (the areas its owner asked to
    repaint since it last painted: rectangles that do not overlap) passes
    them as clipAreas: when they hold all of the clip within `area` (see
    paintsAreaByArea()), the runs are those rectangles, found without a
    search; else they are ignored. Message thread (any thread that owns `g`). */
void forEachClipRun (juce::Graphics& g, juce::Rectangle<int> area, int columnWidth,
                     const std::function<void (juce::Rectangle<int> run)>& paint,
                     const juce::RectangleList<int>* clipAreas = nullptr);

/** Whether g's clip within `within` can be painted one of areas (rectangles
    that do not overlap) at a time: they hold all of it, and g draws at a
    whole number of device pixels per unit, so that no two of them share a
    device pixel that both would paint. */
bool paintsAreaByArea (juce::Graphics& g, const juce::RectangleList<int>& areas, juce::Rectangle<int> within);

/** Whether g draws a whole number (one or more) of device pixels per unit. */
bool drawsWholePixelsPerUnit (juce::Graphics& g);
} // namespace quarnwell::ui_pro::primitives

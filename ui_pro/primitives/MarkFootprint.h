#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace quarnwell::ui_pro::primitives
{

/** Where a live chart's moving marks (trace lines, the fills under them,
    dots) lie, strip of columns by strip of columns, so that a new frame
    repaints only the strips whose marks changed, and there only the rows the
    old and the new marks span.

    This holds for marks whose pixels follow from the marks alone: lines
    painted no farther from them than the reach they are added with, and
    fills under a line (see addFillUnder) whose colour follows from the row
    alone, so that what lies below every mark of a strip looks the same in
    both frames. Whatever else a frame shows that changes its picture (no
    data, a hint text) goes into the state: footprints of different states,
    areas or strips are not comparable, and the caller repaints everything.

    Message thread only: a plain value, built and compared by the owner. */
class MarkFootprint
{
public:
    MarkFootprint() = default;

    /** Forgets every mark and starts over the columns of area, in strips of
        stripWidth (at least 1), with the given state. The area must hold
        every mark with its reach: what lies beyond is not watched. */
    void reset (juce::Rectangle<int> area, int stripWidth, int state);

    /** Adds a line from a to b (a dot where they meet) whose pixels reach no
        farther than reach from it; kind tells marks of different colours apart. */
    void addLine (juce::Point<float> a, juce::Point<float> b, float reach, int kind);

    /** Adds every line of a path of lines, as addLine() does. */
    void addPath (const juce::Path& path, float reach, int kind);
    /** Adds the outline of a fill under a path of lines that closes from its
        last point to baseRight and from baseLeft back to its first: the
        path's lines and those two. The base between the corners is left out:
        it must be the same in every frame compared. */
    void addFillUnder (const juce::Path& path, juce::Point<float> baseLeft, juce::Point<float> baseRight, float reach,
                       int kind);

    /** Whether a picture of this footprint can be told from one of before by
        the areas changedAreas() gives. */
    bool isComparableWith (const MarkFootprint& before) const noexcept;

    /** Where a picture of this footprint may differ from a picture of before
        (they must be comparable): for each strip whose marks of a kind
        changed, its columns over the rows those marks of both span (marks
        of other kinds elsewhere in the strip keep their rows). Neighbouring changed
        strips (with unchanged ones between them or not) are joined into one
        area over the rows of them all where the pixels it adds cost less
        than the rows it saves (each row of an area costs a painter about
        rowCostInColumns pixels), and into at most maxAreas areas; the areas
        do not overlap. */
    juce::RectangleList<int> changedAreas (const MarkFootprint& before) const;

    static constexpr int rowCostInColumns = 24;
    static constexpr int maxAreas = 12;

    /** How many kinds of marks a strip tells apart; further kinds share its last layer. */
    static constexpr int layersPerStrip = 4;

private:
    /** The marks of one kind in a strip: the rows they span and what they are. */
    struct Layer
    {
        float top = 0.0f, bottom = 0.0f;
        juce::uint64 hash = 0;
        int kind = 0;
    };

    struct Strip
    {
        std::array<Layer, layersPerStrip> layers {};
        int count = 0;
    };

    static void joinNeighbours (const std::vector<juce::Rectangle<int>>& changed,
                                std::vector<juce::Rectangle<int>>& areas);
    static juce::RectangleList<int> joinMost (std::vector<juce::Rectangle<int>> areas);

    juce::Rectangle<int> area;
    int stripWidth = 1;
    int state = 0;
    std::vector<Strip> strips;
};

} // namespace quarnwell::ui_pro::primitives

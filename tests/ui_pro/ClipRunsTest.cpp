#include "ui_pro/primitives/ClipRuns.h"

#include <gtest/gtest.h>

#include <vector>

using quarnwell::ui_pro::primitives::forEachClipRun;

namespace
{
juce::RectangleList<int> listOf (std::initializer_list<juce::Rectangle<int>> areas)
{
    juce::RectangleList<int> list;
    for (const auto& area : areas)
        list.add (area);
    return list;
}

/** The runs forEachClipRun() paints over area under clip, in order. */
std::vector<juce::Rectangle<int>> runsOver (const juce::RectangleList<int>& clip, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::ARGB, 400, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.reduceClipRegion (clip);
    std::vector<juce::Rectangle<int>> runs;
    forEachClipRun (g, area, 16,
                    [&] (juce::Rectangle<int> run)
                    {
                        // Each run is painted with the clip reduced to it.
                        EXPECT_TRUE (run.contains (g.getClipBounds()));
                        runs.push_back (run);
                    });
    EXPECT_FALSE (g.isClipEmpty()); // the clip comes back afterwards
    return runs;
}
} // namespace

TEST (ClipRuns, StripsOnTheirOwnGridArePaintedOneRectangleAtATime)
{
    // Repainted strips 16 wide on a grid of their own, joined where they span
    // the same rows, in groups apart.
    struct Case
    {
        const char* name;
        juce::RectangleList<int> clip;
        std::vector<juce::Rectangle<int>> runs;
    };
    const Case cases[] = {
        { "strips over different rows",
          listOf ({ { 37, 20, 16, 40 }, { 53, 30, 16, 90 }, { 69, 10, 16, 12 } }),
          { { 37, 20, 16, 40 }, { 53, 30, 16, 90 }, { 69, 10, 16, 12 } } },
        { "neighbours over the same rows are one run",
          listOf ({ { 37, 20, 48, 40 }, { 85, 20, 32, 40 }, { 117, 50, 16, 10 } }),
          { { 37, 20, 80, 40 }, { 117, 50, 16, 10 } } },
        { "a group after a gap starts on its own edge",
          listOf ({ { 37, 20, 32, 40 }, { 203, 60, 16, 30 }, { 219, 70, 20, 30 } }),
          { { 37, 20, 32, 40 }, { 203, 60, 16, 30 }, { 219, 70, 20, 30 } } },
        { "a strip that ends in the area's last, narrow column",
          listOf ({ { 290, 20, 16, 40 }, { 306, 20, 4, 100 } }),
          { { 290, 20, 16, 40 }, { 306, 20, 4, 100 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto runs = runsOver (c.clip, { 0, 0, 310, 200 });
        ASSERT_EQ (runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ (runs[i], c.runs[i]) << "run " << i;
    }
}

TEST (ClipRuns, AnyClipIsPaintedOnceEverywhere)
{
    // Areas off the columns' grid, overlapping strips of other heights and a
    // part outside the area: the runs never overlap and hold all of the clip
    // inside the area.
    const juce::Rectangle<int> area { 20, 0, 300, 180 };
    const auto clip = listOf ({ { 25, 30, 23, 40 },
                                { 40, 60, 50, 70 },
                                { 91, 5, 7, 170 },
                                { 150, 100, 60, 10 },
                                { 160, 20, 10, 10 },
                                { 300, 40, 90, 40 },
                                { 0, 0, 10, 10 } });
    const auto runs = runsOver (clip, area);
    ASSERT_FALSE (runs.empty());

    juce::RectangleList<int> covered;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_FALSE (covered.intersects (runs[i])) << "run " << i << " overlaps another";
        covered.add (runs[i]);
    }
    auto missed = clip;
    missed.clipTo (area);
    missed.subtract (covered);
    EXPECT_TRUE (missed.isEmpty());
}

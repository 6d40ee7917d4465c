#pragma once

#include "tests/support/ComponentImages.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/RepaintCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::charts_testing
{
using namespace ::test_support;

/** Paints into a transparent image of the given size. */
template <typename PaintFn>
juce::Image imageOf (int width, int height, PaintFn&& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** The points of a path's line segments, in order. */
inline std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

} // namespace quarnwell::ui_pro::charts_testing

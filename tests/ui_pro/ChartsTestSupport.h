#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::charts_testing
{

/** Counts repaint requests that reach a component (its own and its children's) while
    attached; the component is made visible, since hidden ones never repaint. */
class RepaintProbe
{
public:
    explicit RepaintProbe (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        auto counter = std::make_unique<Counter>();
        counts = &counter->count;
        component.setCachedComponentImage (counter.release()); // this repaints once
        reset();
    }

    ~RepaintProbe() { component.setCachedComponentImage (nullptr); }

    int count() const { return *counts; }
    void reset() { *counts = 0; }

private:
    struct Counter : juce::CachedComponentImage
    {
        int count = 0;
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
        void releaseResources() override {}
    };

    juce::Component& component;
    int* counts = nullptr;
};

/** A mouse event at (x, y) of the component, as JUCE would send it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p ((float) x, (float) y);
    return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, p, now, 1, false };
}

/** Paints into a transparent image of the given size. */
template <typename PaintFn>
juce::Image imageOf (int width, int height, PaintFn&& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

/** True when any pixel inside the rectangle is not fully transparent. */
inline bool anyPainted (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

/** True when both images agree inside the rectangle. */
inline bool sameInside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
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

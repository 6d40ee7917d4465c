#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quarnwell::ui_pro::testing
{

/** Counts the repaint requests of a component while it lives. The component is
    made visible (hidden components request no repaints). Remove the probe
    before painting the component. */
class RepaintProbe
{
public:
    explicit RepaintProbe (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        component.setCachedComponentImage (new Counter (count));
        *count = 0; // installing the counter repaints once
    }

    ~RepaintProbe() { component.setCachedComponentImage (nullptr); }

    int repaints() const noexcept { return *count; }
    void reset() noexcept { *count = 0; }

private:
    struct Counter : juce::CachedComponentImage
    {
        explicit Counter (std::shared_ptr<int> c) : counter (std::move (c)) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++*counter; return false; }
        bool invalidate (const juce::Rectangle<int>&) override { ++*counter; return false; }
        void releaseResources() override {}
        std::shared_ptr<int> counter;
    };

    juce::Component& component;
    std::shared_ptr<int> count = std::make_shared<int> (0);
};

/** A plain left-button mouse event at a point of a component. */
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> position)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto pos = position.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return { source, pos, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, pos, now, 1, false };
}

/** Counts the pixels of an area whose colour is close to a colour (each channel within tolerance). */
inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    int n = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace quarnwell::ui_pro::testing

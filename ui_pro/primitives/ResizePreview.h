#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** Stands in for a window's content while its size keeps changing, as in a
    corner drag. At the first step it takes a picture of the window at the
    size the window rested at (whose pictures are all built), then draws that
    picture stretched to each new size, and the content it is given paints
    nothing meanwhile: a step costs one image draw instead of building every
    kept picture for a size that lasts a few milliseconds. Once the size has
    rested for restMilliseconds it hides itself, and the window paints at its
    new size as it would have without it.

    A child of the window, above all the rest, covering it; it takes neither
    mouse nor keyboard. Its timer runs only while a resize is pending. A
    window that is not showing (off screen, as in a test or a benchmark)
    paints its new size at once: nothing is put off. Message thread only. */
class ResizePreview : public juce::Component, private juce::Timer
{
public:
    static constexpr int restMilliseconds = 150;

    ResizePreview();
    ~ResizePreview() override;

    /** The window's resized() calls this before laying anything out, with
        the bounds it was last laid out at (empty the first time): content is
        the component whose paint is put off (it may carry a transform, which
        keeps JUCE from leaving it out beneath an opaque sibling). */
    void windowResized (juce::Component& window, juce::Component& content, juce::Rectangle<int> previousBounds);

    /** The window's paint calls this: a window resized before it painted
        its size has no pictures of it to show, and nothing is put off. */
    void windowPainted() noexcept { paintedSinceResized = true; }

    /** Ends a pending resize now, as the timer does once the size rested. */
    void sizeRested();

    bool isResizePending() const noexcept { return isVisible(); }

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    juce::Image picture;
    bool paintedSinceResized = false;
    juce::Component::SafePointer<juce::Component> suspended;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizePreview)
};

} // namespace quarnwell::ui_pro::primitives

#pragma once

#include "ui_pro/primitives/VisiblePartsImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace quarnwell::ui_pro::primitives
{

/** Stands in for a window's content while its size keeps changing, as in a
    corner drag. The content keeps a picture of itself flattened with what
    lies behind it (a VisiblePartsImage with its backdrop): at the first step
    the stand-in takes up that picture as the size the window rested at left
    it (no new memory, no paint of the window), then draws it stretched to
    where the content lies at each new size, over the background's plain
    colour, and the content's picture is put off meanwhile: a step costs one
    image draw instead of building every kept picture for a size that lasts
    a few milliseconds. Once the size has rested for restMilliseconds it
    builds the new size's pictures a band of rows at a time, one band per
    timer tick (it paints the window beneath it into a band of pixels, which
    builds and keeps what that band shows, the content's picture included),
    so that no message of the host's run loop costs more than a band; once
    every band is built it hides itself, and the window paints at its new
    size from its pictures as it would have without it.

    A child of the window, above all the rest, covering it; it takes neither
    mouse nor keyboard. Its timer runs only while a resize is pending. A
    window that is not showing (off screen, as in a test or a benchmark)
    paints its new size at once: nothing is put off. Message thread only. */
class ResizePreview : public juce::Component, private juce::Timer
{
public:
    static constexpr int restMilliseconds = 150;
    /** Device pixels a timer tick builds once the size rested: 128 rows at the
        design's double width, proportionally fewer rows at a wider size, so
        that a band costs about the same at any size. */
    static constexpr int pixelsPerBand = 128 * 1672;
    /** The rows of a band at a width in device pixels (16 … 128). */
    static constexpr int rowsPerBandAt (int width) noexcept
    {
        return std::clamp (pixelsPerBand / std::max (width, 1), 16, 128);
    }

    ResizePreview();
    ~ResizePreview() override;

    /** The window's resized() calls this before laying anything out, with
        the bounds it was last laid out at (empty the first time): content is
        the picture of the window's child whose paint is put off (that child
        may carry a transform, which keeps JUCE from leaving it out beneath
        an opaque sibling), and contentScale the scale the window will lay
        that child out at, relative to the window. A new size whose picture
        the content keeps (a size the window had) is shown at once, as
        without this. */
    void windowResized (juce::Component& window, VisiblePartsImage& content, juce::Rectangle<int> previousBounds,
                        float contentScale);

    /** The window calls this on each of its paints (from paintOverChildren:
        JUCE leaves its paint out where an opaque child covers the area): a
        window resized before it painted its size has no pictures of it to
        show, and nothing is put off. */
    void windowPainted() noexcept { paintedSinceResized = true; }

    /** Ends a pending resize now: the window's next paint builds whatever
        the new size's pictures still lack. */
    void sizeRested();

    /** What the timer does once the size rested: builds the new size's
        pictures in the next band of rows, and ends the pending resize after
        the last. Returns whether the resize is still pending. */
    bool buildNextBand();

    bool isResizePending() const noexcept { return isVisible(); }
    /** The picture it draws stretched while the size keeps changing (null
        when it draws none): the content's own, as the rested size left it. */
    const juce::Image& getStandInPicture() const noexcept { return picture; }
    /** Whether the size rested and its pictures are being built. */
    bool isBuildingBands() const noexcept { return nextBandTop >= 0; }

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    /** The transform from the window to its device pixels (the host may scale it). */
    static juce::AffineTransform windowToDevice (juce::Component& window);
    /** Paints the window's children but this one into g, as the window's paint would. */
    void paintWindowBeneath (juce::Component& window, juce::Graphics& g);
    /** The picture the content keeps while it is put off, null once it is gone. */
    VisiblePartsImage* suspendedPicture() const;

    juce::Image picture; // the content's, shared with it
    juce::Image band;
    int nextBandTop = -1; // device rows; -1 while the size keeps changing
    bool paintedSinceResized = false;
    juce::Component::SafePointer<juce::Component> suspended;
    VisiblePartsImage* suspendedImage = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizePreview)
};

} // namespace quarnwell::ui_pro::primitives

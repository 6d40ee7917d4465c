#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** The editor's full-window background: a dark vertical gradient with a soft
    glow, grain, corner vignette and a lit rim. Opaque. Its pictures of the
    last three sizes (with scale and covered areas) are kept for the process:
    a window resized back to a size it had, or a new window of that size
    (another editor, or one opened again), paints without building one. They
    are let go when JUCE shuts down. Message thread only. */
class RootBackground : public juce::Component
{
public:
    RootBackground();
    ~RootBackground() override;

    void paint (juce::Graphics& g) override;

    /** Areas, in its own coordinates, that opaque content stacked above it
        covers completely: paint leaves them out, so a repaint there costs
        nothing here, and the kept picture is built without them (a change
        of the areas builds it again). Empty (the default) paints everything. */
    void setCoveredAreas (const juce::RectangleList<int>& areas);
    const juce::RectangleList<int>& getCoveredAreas() const noexcept { return covered; }

    /** An area, in its own coordinates, where a picture above holds all the
        window shows, this background included (content flattened with what
        lies behind it): the window's paint leaves it out, but a backdrop
        (paintBackdrop) paints it, as it is what lies behind that picture.
        The kept picture is built there all the same. Empty by default. */
    void setPicturedArea (juce::Rectangle<int> area) noexcept { pictured = area; }

private:
    void paintBackground (juce::Graphics& g);

    juce::RectangleList<int> covered;
    juce::Rectangle<int> pictured;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RootBackground)
};

} // namespace quarnwell::ui_pro::primitives

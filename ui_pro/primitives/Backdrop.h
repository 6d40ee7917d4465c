#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** The transform from a component's own coordinates to those of its
    top-level component (positions and affine transforms of every level). */
juce::AffineTransform transformToTopLevel (const juce::Component& component);

/** Paints into g, in target's own coordinates, what its window shows behind
    it: each ancestor's own paint and, level by level, the visible siblings
    stacked below the path to target, clipped and ordered as a window repaint
    does it. Neither target nor anything above it is painted. A sibling that
    is buffered to an image is drawn from its image.

    Message thread only, from inside a paint or with the component tree
    otherwise still. Paints nothing when an ancestor is itself buffered to an
    image (its picture would contain target) or when target's transform cannot
    be inverted; an ancestor whose picture holds what lies behind it (a
    VisiblePartsImage with its backdrop, whose paint a resize's stand-in
    may put off) is painted as it is without its picture. With clipToTarget
    false the backdrop covers the whole pixels of g's clip, also where
    target's edge cuts a pixel (a picture of target drawn through that edge
    then blends what lies behind as the window does). */
void paintBackdrop (juce::Component& target, juce::Graphics& g, bool clipToTarget = true);

/** Whether paintBackdrop is painting now: a component that leaves out on
    the window's paint what a picture above it holds paints it for a
    backdrop, which is painted as if nothing lay above. Message thread only. */
bool isPaintingBackdrop() noexcept;

} // namespace quarnwell::ui_pro::primitives

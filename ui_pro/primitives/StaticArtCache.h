#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace quarnwell::ui_pro::primitives
{

/** One picture of an opaque component's unchanging layer: what its window
    shows behind it (see paintBackdrop) with the component's own static art
    painted over that, at the device resolution it is drawn at. The owner
    draws it first in its paint and then only what moves.

    The picture is rebuilt when the owner's size, its place or scale in the
    window, the area the window's children are laid out over (its size, for
    a window whose background is a child; a window whose own paint follows
    its size must call invalidate() when resized) or the owner's variant
    (whatever else selects its static art) changed since it was built, or
    after invalidate(). The
    pictures of the last few other keys are kept until invalidate(): a
    window resized back to a size it had draws without building one.
    Message thread only, from the owner's paint. */
class StaticArtCache
{
public:
    using ArtPainter = std::function<void (juce::Graphics&)>;

    StaticArtCache();
    ~StaticArtCache();

    /** Draws the picture of owner's backdrop and art into g (in owner's
        coordinates), building first, with paintArt, the rows of it that g's
        clip shows and that are not built yet (a paint in bands builds it a
        band at a time; whole rows of pixels, so that a picture built in
        parts has the pixels of one built at once).
        showsThrough, when given, holds the only areas (in owner's
        coordinates) where the art lets the backdrop show: the backdrop is
        painted there alone, which spares building the pictures of whatever
        lies behind the rest. It must follow from the owner's size and the
        variant only, as the picture is not rebuilt when it alone changes. */
    void draw (juce::Component& owner, juce::Graphics& g, int variant, const ArtPainter& paintArt,
               const juce::RectangleList<int>* showsThrough = nullptr);

    /** How many pictures of other keys are kept besides the current one. */
    static constexpr size_t maxOtherPictures = 2;

    /** Forgets every picture; the next draw builds it again. */
    void invalidate();

    /** How many times the picture was built, for callers that check it is kept. */
    int getBuildCount() const noexcept { return buildCount; }

private:
    struct Key
    {
        juce::Rectangle<int> ownerBounds;
        juce::Rectangle<int> topLevelBounds;
        juce::AffineTransform toTopLevel;
        float scale = 0.0f;
        int variant = 0;

        bool operator== (const Key& other) const;
    };

    struct Kept
    {
        Key key;
        juce::Image picture;
        juce::RectangleList<int> builtRows; // whole rows of the picture's pixels
    };

    juce::Image picture;
    Key key;
    juce::RectangleList<int> builtRows;
    std::vector<Kept> others; // oldest first
    int buildCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticArtCache)
};

} // namespace quarnwell::ui_pro::primitives

#include "ui_pro/primitives/StaticArtCache.h"

#include "ui_pro/primitives/Backdrop.h"
#include "ui_pro/primitives/PictureDrawing.h"
#include "ui_pro/primitives/PictureMemory.h"

#include <algorithm>
#include <cmath>

namespace quarnwell::ui_pro::primitives
{

namespace
{
/** What the window's children cover: its size once they are laid out for it.
    A window that takes a picture of itself in its resized(), before laying
    anything out anew, is still painted as at the size it was laid out for. */
juce::Rectangle<int> laidOutArea (const juce::Component& window)
{
    juce::Rectangle<int> area;
    for (const auto* child : window.getChildren())
        if (child->isVisible() && child->getTransform().isIdentity())
            area = area.getUnion (child->getBounds());
    return area.isEmpty() ? window.getLocalBounds() : area;
}
} // namespace

bool StaticArtCache::Key::operator== (const Key& other) const
{
    return ownerBounds == other.ownerBounds && topLevelBounds == other.topLevelBounds && toTopLevel == other.toTopLevel
           && juce::exactlyEqual (scale, other.scale) && variant == other.variant;
}

StaticArtCache::StaticArtCache() = default;
StaticArtCache::~StaticArtCache()
{
    invalidate();
}

void StaticArtCache::invalidate()
{
    PictureMemory::giveBack (picture);
    builtRows.clear();
    for (auto& other : others)
        PictureMemory::giveBack (other.picture);
    others.clear();
}

void StaticArtCache::draw (juce::Component& owner, juce::Graphics& g, int variant, const ArtPainter& paintArt,
                           const juce::RectangleList<int>* showsThrough)
{
    const int width = owner.getWidth();
    const int height = owner.getHeight();
    if (width <= 0 || height <= 0)
        return;

    const Key now { owner.getLocalBounds(), laidOutArea (*owner.getTopLevelComponent()), transformToTopLevel (owner),
                    g.getInternalContext().getPhysicalPixelScaleFactor(), variant };
    const int imageWidth = juce::jmax (1, juce::roundToInt (static_cast<float> (width) * now.scale));
    const int imageHeight = juce::jmax (1, juce::roundToInt (static_cast<float> (height) * now.scale));

    if (picture.isValid() && ! (now == key))
    {
        // Take up the new key's picture where one is kept, then keep this
        // key's: the oldest is let go only when a third other key must be kept.
        Kept current { key, std::move (picture), std::move (builtRows) };
        picture = {};
        builtRows.clear();
        const auto match =
            std::find_if (others.begin(), others.end(), [&now] (const auto& other) { return other.key == now; });
        if (match != others.end())
        {
            picture = std::move (match->picture);
            builtRows = std::move (match->builtRows);
            key = now;
            others.erase (match);
        }
        if (others.size() >= maxOtherPictures)
        {
            PictureMemory::giveBack (others.front().picture);
            others.erase (others.begin());
        }
        others.push_back (std::move (current));
    }

    if (picture.isNull() || ! (now == key))
    {
        // An opaque owner's backdrop covers every pixel: without an alpha
        // channel the picture is drawn as a plain copy.
        PictureMemory::giveBack (picture);
        picture = PictureMemory::take (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, imageWidth, imageHeight,
                                       true, PictureMemory::Coverage::whole);
        key = now;
        builtRows.clear();
        ++buildCount;
    }

    const auto toPicture =
        juce::AffineTransform::scale (static_cast<float> (imageWidth) / static_cast<float> (width),
                                      static_cast<float> (imageHeight) / static_cast<float> (height));
    const auto shown = g.getClipBounds().getIntersection (owner.getLocalBounds()).toFloat().transformedBy (toPicture);
    const int top = juce::jlimit (0, imageHeight, static_cast<int> (std::floor (shown.getY())));
    const int bottom = juce::jlimit (0, imageHeight, static_cast<int> (std::ceil (shown.getBottom())));
    juce::RectangleList<int> missing (juce::Rectangle<int> (0, top, imageWidth, bottom - top));
    missing.subtract (builtRows);
    if (! missing.isEmpty())
    {
        juce::Graphics pictureGraphics (picture);
        pictureGraphics.reduceClipRegion (missing);
        pictureGraphics.addTransform (toPicture);
        {
            const juce::Graphics::ScopedSaveState backdropOnly (pictureGraphics);
            if (showsThrough == nullptr || pictureGraphics.reduceClipRegion (*showsThrough))
                paintBackdrop (owner, pictureGraphics);
        }
        if (paintArt)
            paintArt (pictureGraphics);
        builtRows.add (missing);
        builtRows.consolidate();
    }

    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (juce::Colours::black); // images are drawn at the current colour's opacity
    drawPicture (g, picture, static_cast<float> (imageWidth) / static_cast<float> (width),
                 static_cast<float> (imageHeight) / static_cast<float> (height));
}

} // namespace quarnwell::ui_pro::primitives

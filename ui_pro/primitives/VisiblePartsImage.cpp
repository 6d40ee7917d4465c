#include "VisiblePartsImage.h"

namespace quarnwell::ui_pro::primitives
{

VisiblePartsImage::VisiblePartsImage (juce::Component& c) : owner (c) {}
VisiblePartsImage::~VisiblePartsImage() = default;

VisiblePartsImage& VisiblePartsImage::install (juce::Component& component)
{
    auto* image = new VisiblePartsImage (component);
    component.setCachedComponentImage (image);
    return *image;
}

void VisiblePartsImage::setCoveredAreas (const juce::RectangleList<int>& areas)
{
    // Nothing is forgotten: tiles left out are built when they come into view.
    covered = areas;
}

void VisiblePartsImage::paint (juce::Graphics& g)
{
    const auto nowScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = bounds * nowScale;

    if (image.isNull() || image.getBounds() != imageBounds || ! juce::exactlyEqual (scale, nowScale))
    {
        image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                             juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                             ! owner.isOpaque());
        scale = nowScale;
        built.clear();
    }

    // What this paint shows, in tiles of a fixed grid: the clip is often a
    // frame around opaque content above, whose bounds would be everything.
    // Each tile is tested with a margin for the resampling of the picture at
    // scales that do not map its pixels one to one.
    constexpr int tile = 32;
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto& area : covered)
        g.excludeClipRegion (area);

    const auto clip = g.getClipBounds().getIntersection (bounds);
    juce::RectangleList<int> missing;
    for (int y = clip.getY() - clip.getY() % tile; y < clip.getBottom(); y += tile)
        for (int x = clip.getX() - clip.getX() % tile; x < clip.getRight(); x += tile)
        {
            const auto area = juce::Rectangle<int> (x, y, tile, tile).getIntersection (bounds);
            if (! area.isEmpty() && ! built.containsRectangle (area) && g.clipRegionIntersects (area.expanded (2)))
                missing.add (area);
        }

    if (! missing.isEmpty())
    {
        // Tile by tile the list would be hundreds of rectangles, and every path
        // the owner fills is clipped against each of them: merge them first.
        missing.consolidate();
        juce::Graphics imageGraphics (image);
        auto& context = imageGraphics.getInternalContext();
        context.addTransform (juce::AffineTransform::scale (scale));
        context.clipToRectangleList (missing);

        if (! owner.isOpaque())
        {
            context.setFill (juce::Colours::transparentBlack);
            context.fillRect (bounds, true);
            context.setFill (juce::Colours::black);
        }
        owner.paintEntireComponent (imageGraphics, true);
        built.add (missing);
        built.consolidate();
    }

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image,
                            juce::AffineTransform::scale (
                                static_cast<float> (bounds.getWidth()) / static_cast<float> (imageBounds.getWidth()),
                                static_cast<float> (bounds.getHeight()) / static_cast<float> (imageBounds.getHeight())),
                            false);
}

bool VisiblePartsImage::invalidateAll()
{
    built.clear();
    return true;
}

bool VisiblePartsImage::invalidate (const juce::Rectangle<int>& area)
{
    built.subtract (area);
    return true;
}

void VisiblePartsImage::releaseResources()
{
    image = {};
    built.clear();
}

} // namespace quarnwell::ui_pro::primitives

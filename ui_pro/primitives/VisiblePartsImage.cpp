#include "ui_pro/primitives/VisiblePartsImage.h"

#include "ui_pro/primitives/Backdrop.h"
#include "ui_pro/primitives/PictureDrawing.h"
#include "ui_pro/primitives/PictureMemory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace quarnwell::ui_pro::primitives
{

namespace
{
/** The same pixels as `list` in few rectangles, band by band of rows.
    RectangleList::consolidate() starts over after each merge, a cost that
    grows with the cube of the rectangles: a picture whose many small repaints
    cut it into hundreds of pieces spent most of a tick merging them. */
juce::RectangleList<int> mergedIntoBands (const juce::RectangleList<int>& list)
{
    std::vector<int> edges;
    edges.reserve ((size_t) list.getNumRectangles() * 2);
    for (const auto& r : list)
        edges.insert (edges.end(), { r.getY(), r.getBottom() });
    std::sort (edges.begin(), edges.end());
    edges.erase (std::unique (edges.begin(), edges.end()), edges.end());

    juce::RectangleList<int> merged;
    std::vector<juce::Range<int>> open, spans;
    int openTop = 0, openBottom = 0;
    const auto close = [&]
    {
        for (const auto& span : open)
            merged.addWithoutMerging ({ span.getStart(), openTop, span.getLength(), openBottom - openTop });
        open.clear();
    };
    for (size_t b = 0; b + 1 < edges.size(); ++b)
    {
        const int top = edges[b], bottom = edges[b + 1];
        spans.clear();
        for (const auto& r : list)
            if (r.getY() <= top && r.getBottom() >= bottom && ! r.isEmpty())
                spans.emplace_back (r.getX(), r.getRight());
        std::sort (spans.begin(), spans.end(),
                   [] (juce::Range<int> a, juce::Range<int> c) { return a.getStart() < c.getStart(); });
        std::vector<juce::Range<int>> joined;
        for (const auto& span : spans)
            if (! joined.empty() && span.getStart() <= joined.back().getEnd())
                joined.back() = joined.back().getUnionWith (span);
            else
                joined.push_back (span);

        if (top == openBottom && joined == open)
        {
            openBottom = bottom;
            continue;
        }
        close();
        open = std::move (joined);
        openTop = top, openBottom = bottom;
    }
    close();
    return merged;
}

/** Scales of one window size, worked out along different paths of float
    arithmetic: a picture at one is drawn at the other to the nearest pixel. */
bool sameScale (float a, float b) noexcept
{
    return std::abs (a - b) <= 1.0e-5f * juce::jmax (std::abs (a), std::abs (b));
}

/** How many rows any of the areas reaches into. */
int rowsSpanned (const juce::RectangleList<int>& areas)
{
    juce::SparseSet<int> rows;
    for (const auto& area : areas)
        rows.addRange ({ area.getY(), area.getBottom() });
    return rows.size();
}
} // namespace

VisiblePartsImage::VisiblePartsImage (juce::Component& c, Backing b) : owner (c), backing (b) {}
VisiblePartsImage::~VisiblePartsImage()
{
    PictureMemory::giveBack (image);
    releaseOthers();
}

void VisiblePartsImage::releaseOthers()
{
    for (auto& other : others)
        PictureMemory::giveBack (other.image);
    others.clear();
}

void VisiblePartsImage::switchPicture (juce::Rectangle<int> imageBounds, float newScale)
{
    // Take up the kept picture of the new size before putting the current one
    // aside: the oldest is let go only when a third other size must be kept.
    Picture current { std::move (image), std::move (built), scale };
    image = {};
    built.clear();
    scale = newScale;

    for (auto other = others.begin(); other != others.end(); ++other)
        if (other->image.getBounds() == imageBounds && juce::exactlyEqual (other->scale, newScale))
        {
            image = std::move (other->image);
            built = std::move (other->built);
            others.erase (other);
            break;
        }

    if (current.image.isValid() && ! current.built.isEmpty())
    {
        if (others.size() >= maxOtherPictures)
        {
            PictureMemory::giveBack (others.front().image);
            others.erase (others.begin());
        }
        others.push_back (std::move (current));
    }
    else
    {
        PictureMemory::giveBack (current.image);
    }
}

VisiblePartsImage& VisiblePartsImage::install (juce::Component& component, Backing backing)
{
    auto* image = new VisiblePartsImage (component, backing);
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
    const auto repainted = std::exchange (repaintedSincePaint, {});
    if (putOff)
        return;
    if (holdsBackdrop() && ! showsMostOf (g, repainted))
    {
        // A few strips (a tick's marks, a turned knob) cost the same painted
        // straight onto the window, without the copy and the bookkeeping of
        // a build: the picture keeps what it had and lacks them, as their
        // repaints left it.
        const juce::Graphics::ScopedSaveState saved (g);
        {
            const juce::Graphics::ScopedSaveState behind (g);
            paintBackdrop (owner, g, false);
        }
        owner.paintEntireComponent (g, false);
        return;
    }
    paintPicture (g);
}

bool VisiblePartsImage::showsMostOf (juce::Graphics& g, const juce::RectangleList<int>& repainted) const
{
    const auto bounds = owner.getLocalBounds();
    const auto half = static_cast<juce::int64> (bounds.getWidth()) * bounds.getHeight();
    const auto clip = g.getClipBounds().getIntersection (bounds);
    if (2 * static_cast<juce::int64> (clip.getWidth()) * clip.getHeight() < half)
        return false;

    // A paint of what was repainted shows that area to the pixel: a moving
    // chart's many short strips span many tiles but few pixels. Below one
    // device pixel per unit, each edge shows up to a pixel more.
    const auto drawnScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pixel = drawnScale < 1.0f ? static_cast<int> (std::ceil (1.0f / juce::jmax (drawnScale, 0.01f))) : 0;
    juce::RectangleList<int> reached;
    for (const auto& area : repainted)
        reached.add (area.expanded (pixel).getIntersection (bounds));
    juce::int64 repaintedArea = 0;
    for (const auto& area : reached)
        repaintedArea += static_cast<juce::int64> (area.getWidth()) * area.getHeight();
    if (! reached.isEmpty() && 2 * repaintedArea < half)
    {
        const juce::Graphics::ScopedSaveState probe (g);
        for (const auto& area : reached)
            g.excludeClipRegion (area);
        if (! g.clipRegionIntersects (bounds))
            return false;
    }

    // Else in tiles, as the clip may be many strips whose bounds are everything.
    constexpr int tile = 64;
    juce::int64 shown = 0;
    for (int y = clip.getY() - clip.getY() % tile; y < clip.getBottom(); y += tile)
        for (int x = clip.getX() - clip.getX() % tile; x < clip.getRight(); x += tile)
            if (const auto area = juce::Rectangle<int> (x, y, tile, tile).getIntersection (bounds);
                g.clipRegionIntersects (area))
                shown += static_cast<juce::int64> (area.getWidth()) * area.getHeight();
    return 2 * shown >= half;
}

void VisiblePartsImage::forgetWhatMovedUnseen()
{
    // JUCE repaints a moved component only while its window shows it.
    std::unordered_map<const juce::Component*, juce::Rectangle<int>> now;
    const std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (child->isVisible())
            {
                now[child] = owner.getLocalArea (child, child->getLocalBounds());
                collect (*child);
            }
    };
    collect (owner);
    if (! lookedAtLayout)
    {
        // The first look comes before the first picture is built.
        lookedAtLayout = true;
        laidOut = std::move (now);
        return;
    }
    for (const auto& [component, area] : now)
        if (const auto before = laidOut.find (component); before == laidOut.end() || before->second != area)
        {
            if (before != laidOut.end())
                invalidate (before->second);
            invalidate (area);
        }
    for (const auto& [component, area] : laidOut)
        if (now.find (component) == now.end())
            invalidate (area);
    laidOut = std::move (now);
}

void VisiblePartsImage::paintPicture (juce::Graphics& g)
{
    if (holdsBackdrop())
        forgetWhatMovedUnseen();
    // A picture of a see-through component above (a backdrop) draws this one
    // at a scale a rounding of its size away from the window's: keep the
    // picture for it rather than build it anew at each of the two. A picture
    // with its backdrop is drawn by the window alone, at its own scale.
    auto nowScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (image.isValid() && ! holdsBackdrop() && std::abs (nowScale - scale) <= 0.01f * scale)
        nowScale = scale;
    if (holdsBackdrop())
    {
        if (image.isValid() && sameScale (nowScale, scale))
            nowScale = scale;
        for (const auto& other : others)
            if (sameScale (nowScale, other.scale))
                nowScale = other.scale;
    }
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = bounds * nowScale;

    if (image.isNull() || image.getBounds() != imageBounds || ! juce::exactlyEqual (scale, nowScale))
        switchPicture (imageBounds, nowScale);
    const bool needsPicture = image.isNull();

    // What this paint shows, in tiles of a fixed grid: the clip is often a
    // frame around opaque content above, whose bounds would be everything.
    // Each tile is tested with a margin for the resampling of the picture at
    // scales that do not map its pixels one to one.
    constexpr int tile = tileSize;
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto& area : covered)
        g.excludeClipRegion (area);

    const auto clip = g.getClipBounds().getIntersection (bounds);
    juce::RectangleList<int> missing;
    for (int y = clip.getY() - clip.getY() % tile; y < clip.getBottom(); y += tile)
        for (int x = clip.getX() - clip.getX() % tile; x < clip.getRight(); x += tile)
        {
            const auto area = juce::Rectangle<int> (x, y, tile, tile).getIntersection (bounds);
            // (Scaled, the clip answers for its bounds only: ask the covered areas too.)
            if (! area.isEmpty() && ! built.containsRectangle (area) && g.clipRegionIntersects (area.expanded (2))
                && ! covered.containsRectangle (area.expanded (2).getIntersection (bounds)))
                missing.add (area);
        }

    if (needsPicture)
    {
        // Cleared, like a new image: where a scale splits pixels, an edge
        // pixel of a part not built may still be drawn. A build that spans
        // most of the owner's rows touches nearly every page of the picture.
        const auto coverage = rowsSpanned (missing) * 2 >= bounds.getHeight() ? PictureMemory::Coverage::whole
                                                                              : PictureMemory::Coverage::parts;
        image = PictureMemory::take (owner.isOpaque() || holdsBackdrop() ? juce::Image::RGB : juce::Image::ARGB,
                                     juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                                     true, coverage);
    }

    if (! missing.isEmpty())
    {
        // Tile by tile the list would be hundreds of rectangles, and every path
        // the owner fills is clipped against each of them: merge them first.
        missing = mergedIntoBands (missing);
        // A flattened picture is built only where this paint shows and the
        // picture lacks pixels: a tick repaints thin strips, a rested size
        // is built a band of rows at a time, and a picture that paints
        // everything behind the owner would paint whole tiles around each.
        if (holdsBackdrop())
        {
            missing.clipTo (clip.expanded (1));
            missing.subtract (built);
        }
        build (missing);
    }

    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    drawPicture (g, image, scale, scale);
}

void VisiblePartsImage::build (const juce::RectangleList<int>& areas)
{
    if (areas.isEmpty() || image.isNull())
        return;

    // Clipped to whole pixels of the picture: a pixel that a scale splits
    // between two builds is painted whole by each, so a picture built in
    // parts has the pixels of one built at once.
    juce::RectangleList<int> missingPixels;
    for (const auto& area : areas)
        missingPixels.add ((area.toFloat() * scale).getSmallestIntegerContainer());
    juce::Graphics imageGraphics (image);
    auto& context = imageGraphics.getInternalContext();
    context.clipToRectangleList (missingPixels);
    context.addTransform (juce::AffineTransform::scale (scale));

    if (holdsBackdrop())
    {
        // Whole pixels of what lies behind, also where the owner's edge cuts
        // one: the window draws the picture through that edge over the same.
        const juce::Graphics::ScopedSaveState behind (imageGraphics);
        paintBackdrop (owner, imageGraphics, false);
    }
    else if (! owner.isOpaque())
    {
        context.setFill (juce::Colours::transparentBlack);
        context.fillRect (owner.getLocalBounds(), true);
        context.setFill (juce::Colours::black);
    }
    {
        // A paint may ask for repaints (a part it hides or shows): what they
        // cover is not built by this paint, whatever it drew there.
        const juce::ScopedValueSetter<bool> painting (building, true);
        repaintedWhileBuilding.clear();
        owner.paintEntireComponent (imageGraphics, true);
    }
    built.add (areas);
    built.subtract (repaintedWhileBuilding);
    repaintedWhileBuilding.clear();
    built = mergedIntoBands (built);
}

bool VisiblePartsImage::keepsPictureAt (float pixelsPerUnit) const noexcept
{
    if (image.isValid() && sameScale (pixelsPerUnit, scale))
        return true;
    return std::any_of (others.begin(), others.end(),
                        [pixelsPerUnit] (const Picture& other) { return sameScale (pixelsPerUnit, other.scale); });
}

juce::Image VisiblePartsImage::getCompletePicture()
{
    if (image.isNull())
        return {};
    forgetWhatMovedUnseen();
    juce::RectangleList<int> missing (owner.getLocalBounds());
    missing.subtract (built);
    for (const auto& area : covered)
        missing.subtract (area);
    build (missing);
    return image;
}

bool VisiblePartsImage::invalidateAll()
{
    repaintedSincePaint = owner.getLocalBounds();
    if (rescaling)
        return true;
    if (building)
        repaintedWhileBuilding.add (owner.getLocalBounds());
    // A resize repaints everything too, but only the size changed: when the
    // owner's size is not the picture's, the picture stays valid for its size.
    if (image.isValid() && ! juce::exactlyEqual (scale, 0.0f) && image.getBounds() != (owner.getLocalBounds() * scale))
    {
        // Put aside, and the new size's taken up now where one is kept at
        // this scale: an empty current picture would leave a place unused.
        switchPicture (owner.getLocalBounds() * scale, scale);
        return true;
    }
    built.clear();
    releaseOthers();
    return true;
}

bool VisiblePartsImage::invalidate (const juce::Rectangle<int>& area)
{
    repaintedSincePaint.add (area.getIntersection (owner.getLocalBounds()));
    if (building)
        repaintedWhileBuilding.add (area);
    // Forgotten in whole tiles of the grid paints look for missing parts in:
    // the many thin strips a moving chart repaints, each cut out exactly,
    // left a list of thousands of pieces that every build and every further
    // repaint worked through.
    const auto tiles = alignedToTiles (area);
    built.subtract (tiles);
    for (auto& other : others)
        other.built.subtract (tiles);
    return true;
}

juce::Rectangle<int> VisiblePartsImage::alignedToTiles (juce::Rectangle<int> area) noexcept
{
    const auto down = [] (int v) { return v >= 0 ? v - v % tileSize : -((-v + tileSize - 1) / tileSize) * tileSize; };
    const int left = down (area.getX()), top = down (area.getY());
    const int right = -down (-area.getRight()), bottom = -down (-area.getBottom());
    return { left, top, right - left, bottom - top };
}

void VisiblePartsImage::releaseResources()
{
    PictureMemory::giveBack (image);
    built.clear();
    releaseOthers();
}

} // namespace quarnwell::ui_pro::primitives

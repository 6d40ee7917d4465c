/*
 * Paints, in a component's own coordinates, what its window shows behind it by replaying the paint
 * of each ancestor and of the siblings stacked below the path to it. paintBackdrop walks that path
 * from the top-level component down, clipping and moving the origin level by level as a window
 * repaint does. A shared counter lets other paints ask isPaintingBackdrop() while this is going
 * on.
 */
#include "ui_pro/primitives/Backdrop.h"

#include "ui_pro/primitives/VisiblePartsImage.h"

#include <vector>

namespace quarnwell::ui_pro::primitives
{

juce::AffineTransform transformToTopLevel (const juce::Component& component)
{
    // Each level applies its position and then its own transform, and outer levels follow inner
    // ones. The loop stops at the top-level component, so that component's own position is left
    // out.
    juce::AffineTransform toTop;
    for (auto* c = &component; c->getParentComponent() != nullptr; c = c->getParentComponent())
        toTop = toTop.followedBy (
            juce::AffineTransform::translation (static_cast<float> (c->getX()), static_cast<float> (c->getY()))
                .followedBy (c->getTransform()));
    return toTop;
}

namespace
{
// A count rather than a flag: a backdrop painted from inside another keeps isPaintingBackdrop()
// true until the outermost one returns.
int backdropsBeingPainted = 0;

/** Whether a component's picture is drawn instead of it on the window, but
    a backdrop of a component inside it paints it as without the picture. */
bool paintedAsWithoutPicture (const juce::CachedComponentImage* picture)
{
    const auto* parts = dynamic_cast<const VisiblePartsImage*> (picture);
    return parts != nullptr && parts->holdsBackdrop();
}
} // namespace

bool isPaintingBackdrop() noexcept
{
    return backdropsBeingPainted > 0;
}

void paintBackdrop (juce::Component& target, juce::Graphics& g, bool clipToTarget)
{
    std::vector<juce::Component*> path; // top-level first, target last
    for (auto* c = &target; c != nullptr; c = c->getParentComponent())
        path.insert (path.begin(), c);

    const auto toTop = transformToTopLevel (target);
    // A target without a parent has nothing behind it, and a singular transform has no inverse to
    // map back into target's coordinates.
    if (path.size() < 2 || toTop.isSingularity())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    const juce::ScopedValueSetter<int> painting (backdropsBeingPainted, backdropsBeingPainted + 1);
    g.addTransform (toTop.inverted());

    for (size_t level = 0; level + 1 < path.size(); ++level)
    {
        auto& parent = *path[level];
        auto& next = *path[level + 1];
        const auto* picture = parent.getCachedComponentImage();
        // A buffered ancestor's picture already holds the target, and an empty clip means nothing
        // more could show, so either one ends the paint.
        if ((picture != nullptr && ! paintedAsWithoutPicture (picture))
            || ! g.reduceClipRegion (parent.getLocalBounds()))
            return;

        {
            const juce::Graphics::ScopedSaveState ownPaint (g);
            parent.paint (g);
        }

        for (int i = 0; i < parent.getNumChildComponents(); ++i)
        {
            auto& child = *parent.getChildComponent (i);
            // Children after next in the child order are stacked above the path, so they are left
            // out.
            if (&child == &next)
                break;
            if (! child.isVisible())
                continue;

            const juce::Graphics::ScopedSaveState childState (g);
            g.addTransform (child.getTransform());
            if (! g.reduceClipRegion (child.getBounds()))
                continue;

            g.setOrigin (child.getPosition());
            if (auto* image = child.getCachedComponentImage())
                image->paint (g);
            else
                child.paintEntireComponent (g, false);
        }

        g.addTransform (next.getTransform());
        const bool lastLevel = level + 2 == path.size();
        // Only the last step, into target itself, may skip the clip. With clipToTarget false, the
        // backdrop then covers g's whole clip.
        if (! (lastLevel && ! clipToTarget) && ! g.reduceClipRegion (next.getBounds()))
            return;
        g.setOrigin (next.getPosition());
    }
}

} // namespace quarnwell::ui_pro::primitives

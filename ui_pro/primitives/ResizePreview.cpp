#include "ui_pro/primitives/ResizePreview.h"

#include "ui_pro/primitives/Backdrop.h"
#include "ui_pro/primitives/PictureMemory.h"
#include "ui_pro/style/DesignTokens.h"

#include <cmath>

#include <utility>

namespace quarnwell::ui_pro::primitives
{

ResizePreview::ResizePreview()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setAccessible (false);
}

ResizePreview::~ResizePreview()
{
    sizeRested();
}

juce::AffineTransform ResizePreview::windowToDevice (juce::Component& window)
{
    auto toDevice = transformToTopLevel (window);
    if (const auto* peer = window.getPeer())
        toDevice = toDevice.scaled (static_cast<float> (peer->getPlatformScaleFactor()));
    return toDevice;
}

void ResizePreview::windowResized (juce::Component& window, VisiblePartsImage& content,
                                   juce::Rectangle<int> previousBounds, float contentScale)
{
    const auto bounds = window.getLocalBounds();
    const bool painted = std::exchange (paintedSinceResized, false);
    if (previousBounds.isEmpty() || (! painted && ! isVisible())
        || (previousBounds.getWidth() == bounds.getWidth() && previousBounds.getHeight() == bounds.getHeight())
        || ! window.isShowing())
        return;

    // A size the window had: its picture is drawn at once, as one copy.
    const auto toDevice = windowToDevice (window);
    const auto deviceScale = std::sqrt (std::abs (toDevice.getDeterminant()));
    if (! isVisible() && content.keepsPictureAt (contentScale * deviceScale))
        return;

    if (! isVisible())
    {
        // Everything is still laid out, and its pictures built, for the size
        // the window rested at: the content's picture of it lacks at most
        // what repaints asked for since.
        picture = content.getCompletePicture();
        suspended = &content.getOwner();
        suspendedImage = &content;
        content.setPaintPutOff (true);
        setVisible (true);
    }
    nextBandTop = -1; // what a band built is kept for its size; the next rest starts anew
    startTimer (restMilliseconds);
}

bool ResizePreview::buildNextBand()
{
    auto* window = getParentComponent();
    if (! isVisible() || window == nullptr)
    {
        sizeRested();
        return false;
    }

    // The window's device pixels, as its peer paints it (the host may scale it).
    const auto toDevice = windowToDevice (*window);
    const auto device = window->getLocalBounds().toFloat().transformedBy (toDevice);
    const int width = juce::jmax (1, static_cast<int> (std::ceil (device.getRight()))
                                         - static_cast<int> (std::floor (device.getX())));
    const int height =
        static_cast<int> (std::ceil (device.getBottom())) - static_cast<int> (std::floor (device.getY()));

    nextBandTop = juce::jmax (0, nextBandTop);
    if (nextBandTop < height)
    {
        const int bandRows = rowsPerBandAt (width);
        const int rows = juce::jmin (bandRows, height - nextBandTop);
        if (band.isNull() || band.getWidth() != width || band.getHeight() != bandRows)
        {
            PictureMemory::giveBack (band);
            band = PictureMemory::take (juce::Image::RGB, width, bandRows, false, PictureMemory::Coverage::whole);
        }
        juce::Graphics g (band);
        g.reduceClipRegion (0, 0, width, rows);
        // Kept in whole pixels, the fraction of the window's place stays: the
        // pictures are built for the place they are drawn at.
        g.addTransform (juce::AffineTransform::translation (
            -std::floor (device.getX()), -std::floor (device.getY()) - static_cast<float> (nextBandTop)));
        g.addTransform (toDevice);
        paintWindowBeneath (*window, g);
        nextBandTop += rows;
    }

    if (nextBandTop < height)
        return true;
    sizeRested();
    return false;
}

void ResizePreview::paintWindowBeneath (juce::Component& window, juce::Graphics& g)
{
    for (auto* child : window.getChildren())
    {
        if (child == this || ! child->isVisible())
            continue;
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (
            juce::AffineTransform::translation (static_cast<float> (child->getX()), static_cast<float> (child->getY()))
                .followedBy (child->getTransform()));
        if (! g.reduceClipRegion (child->getLocalBounds()))
            continue;
        // The content's paint is put off while this shows: paint it past
        // that, which builds its picture for the band.
        if (auto* content = suspendedPicture(); content != nullptr && child == suspended.getComponent())
            content->paintPicture (g);
        else if (auto* cached = child->getCachedComponentImage())
            cached->paint (g);
        else
            child->paintEntireComponent (g, false);
    }
}

void ResizePreview::sizeRested()
{
    stopTimer();
    nextBandTop = -1;
    PictureMemory::giveBack (band);
    if (auto* content = suspendedPicture())
        content->setPaintPutOff (false);
    suspended = nullptr;
    suspendedImage = nullptr;
    picture = {};
    paintedSinceResized = false; // the paints so far showed the picture, not this size
    setVisible (false);
}

void ResizePreview::timerCallback()
{
    // The size rested: a band a tick, with the host's other messages between.
    if (! isBuildingBands())
        startTimer (1);
    buildNextBand();
}

VisiblePartsImage* ResizePreview::suspendedPicture() const
{
    auto* content = suspended.getComponent();
    if (content == nullptr || content->getCachedComponentImage() != suspendedImage)
        return nullptr;
    return suspendedImage;
}

void ResizePreview::paint (juce::Graphics& g)
{
    // Beyond the content lies only a sliver of the background (none at the
    // content's own aspect ratio).
    g.fillAll (style::palette().backgroundBottom);
    auto* content = suspended.getComponent();
    if (picture.isNull() || content == nullptr || getParentComponent() == nullptr)
        return;
    // A stand-in for a few frames: the quick resampling is enough.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (picture, getLocalArea (content, content->getLocalBounds().toFloat()),
                 juce::RectanglePlacement::stretchToFit);
}

} // namespace quarnwell::ui_pro::primitives

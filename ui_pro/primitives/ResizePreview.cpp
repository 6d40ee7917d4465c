#include "ui_pro/primitives/ResizePreview.h"

#include "ui_pro/primitives/Backdrop.h"
#include "ui_pro/primitives/PictureMemory.h"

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

void ResizePreview::windowResized (juce::Component& window, juce::Component& content,
                                   juce::Rectangle<int> previousBounds)
{
    const auto bounds = window.getLocalBounds();
    const bool painted = std::exchange (paintedSinceResized, false);
    if (previousBounds.isEmpty() || (! painted && ! isVisible())
        || (previousBounds.getWidth() == bounds.getWidth() && previousBounds.getHeight() == bounds.getHeight())
        || ! window.isShowing())
        return;

    if (! isVisible())
    {
        // Everything is still laid out, and its pictures built, for the size
        // the window rested at: the picture is a paint of kept pictures.
        // The paint covers the whole picture: its memory is best mapped in at once.
        picture = PictureMemory::take (juce::Image::RGB, previousBounds.getWidth(), previousBounds.getHeight(), false,
                                       PictureMemory::Coverage::whole);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::black);
            window.paintEntireComponent (g, true);
        }
        suspended = &content;
        content.setCachedComponentImage (new PaintPutOff());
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
    auto toDevice = transformToTopLevel (*window);
    if (const auto* peer = window->getPeer())
        toDevice = toDevice.scaled (static_cast<float> (peer->getPlatformScaleFactor()));
    const auto device = window->getLocalBounds().toFloat().transformedBy (toDevice);
    const int width = juce::jmax (1, static_cast<int> (std::ceil (device.getRight()))
                                         - static_cast<int> (std::floor (device.getX())));
    const int height =
        static_cast<int> (std::ceil (device.getBottom())) - static_cast<int> (std::floor (device.getY()));

    nextBandTop = juce::jmax (0, nextBandTop);
    if (nextBandTop < height)
    {
        const int rows = juce::jmin (rowsPerBand, height - nextBandTop);
        if (band.isNull() || band.getWidth() != width || band.getHeight() != rowsPerBand)
        {
            PictureMemory::giveBack (band);
            band = PictureMemory::take (juce::Image::RGB, width, rowsPerBand, false, PictureMemory::Coverage::whole);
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
        // The content's paint is put off while this shows: paint it past that.
        if (auto* cached = child->getCachedComponentImage(); cached != nullptr && child != suspended.getComponent())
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
    if (suspended != nullptr)
        suspended->setCachedComponentImage (nullptr);
    suspended = nullptr;
    PictureMemory::giveBack (picture);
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

void ResizePreview::paint (juce::Graphics& g)
{
    if (picture.isNull())
    {
        g.fillAll (juce::Colours::black);
        return;
    }
    // A stand-in for a few frames: the quick resampling is enough.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace quarnwell::ui_pro::primitives

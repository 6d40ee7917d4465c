#include "ResizePreview.h"

#include "PictureMemory.h"

#include <utility>

namespace quarnwell::ui_pro::primitives
{

namespace
{
/** Put on the content while a resize is pending: its paint draws nothing,
    and repaints pass on to the parent as usual. */
class PaintPutOff : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}
};
} // namespace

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
    startTimer (restMilliseconds);
}

void ResizePreview::sizeRested()
{
    stopTimer();
    if (suspended != nullptr)
        suspended->setCachedComponentImage (nullptr);
    suspended = nullptr;
    PictureMemory::giveBack (picture);
    paintedSinceResized = false; // the paints so far showed the picture, not this size
    setVisible (false);
}

void ResizePreview::timerCallback()
{
    sizeRested();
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

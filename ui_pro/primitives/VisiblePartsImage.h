#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::primitives
{

/** Keeps a component's pixels (with its children) as a picture, like
    Component::setBufferedToImage, but builds only the parts that paints ask
    for: a component mostly covered by opaque siblings builds only what shows,
    and the rest when it comes into view. Repaints of an area forget that
    area alone. The pictures of the last few other sizes (or scales) are
    kept, and repaints forget their areas in them too: a window resized back
    to a size it had draws what is still valid without building it again.
    Message thread only, from the owner's paints. */
class VisiblePartsImage : public juce::CachedComponentImage
{
public:
    explicit VisiblePartsImage (juce::Component& owner);
    ~VisiblePartsImage() override;

    /** Installs a VisiblePartsImage on component (it owns it) and returns it. */
    static VisiblePartsImage& install (juce::Component& component);

    /** Areas of the owner (in its coordinates) that opaque content stacked
        above it covers completely, though JUCE cannot tell (the content is
        not an opaque sibling of the owner): the picture is neither built
        nor drawn there. Empty (the default) leaves everything to the clip. */
    void setCoveredAreas (const juce::RectangleList<int>& areas);
    const juce::RectangleList<int>& getCoveredAreas() const noexcept { return covered; }

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    /** How much of the owner (in its coordinates) the picture holds. */
    const juce::RectangleList<int>& getBuiltArea() const noexcept { return built; }

    /** How many pictures of other sizes are kept besides the current one. */
    static constexpr size_t maxOtherPictures = 2;

private:
    struct Picture
    {
        juce::Image image;
        juce::RectangleList<int> built; // in the owner's coordinates
        float scale = 0.0f;
    };

    /** Puts the current picture aside and takes up a kept one of that size
        and scale, if there is one; else leaves the current one empty. */
    void switchPicture (juce::Rectangle<int> imageBounds, float newScale);
    void releaseOthers();

    juce::Component& owner;
    juce::Image image;
    juce::RectangleList<int> built;
    juce::RectangleList<int> covered;
    float scale = 0.0f;
    std::vector<Picture> others; // oldest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisiblePartsImage)
};

} // namespace quarnwell::ui_pro::primitives

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_map>
#include <utility>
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

    With its backdrop, the picture is opaque and holds what the window shows
    behind the owner (see paintBackdrop) beneath the owner's own pixels: the
    owner's content, flattened with everything behind it into one picture,
    is drawn as one plain copy, and a paint of less than half of the owner
    (a few repainted strips) paints it straight onto the window and leaves
    the picture lacking those parts. Then only a picture at the scale drawn
    at (to a rounding of it) is used, and the owner's pixels are built only
    where they are missing, to the pixel. A window that moves or scales such an owner keeps
    its pictures through the change (KeptThroughRescale).
    Message thread only, from the owner's paints. */
class VisiblePartsImage : public juce::CachedComponentImage
{
public:
    enum class Backing
    {
        /** The owner's pixels alone (see-through where it is). */
        ownerAlone,
        /** What lies behind the owner, with the owner's pixels over it. */
        withBackdrop
    };

    explicit VisiblePartsImage (juce::Component& owner, Backing backing = Backing::ownerAlone);
    ~VisiblePartsImage() override;

    /** Installs a VisiblePartsImage on component (it owns it) and returns it. */
    static VisiblePartsImage& install (juce::Component& component, Backing backing = Backing::ownerAlone);

    juce::Component& getOwner() const noexcept { return owner; }
    bool holdsBackdrop() const noexcept { return backing == Backing::withBackdrop; }

    /** While one lives, a repaint of the whole owner forgets nothing: the
        window changes only the owner's transform (a resize scales it), which
        repaints it whole, and each picture stays true for its own scale. */
    class KeptThroughRescale
    {
    public:
        explicit KeptThroughRescale (VisiblePartsImage& p) : picture (p), was (std::exchange (p.rescaling, true)) {}
        ~KeptThroughRescale() { picture.rescaling = was; }
        KeptThroughRescale (const KeptThroughRescale&) = delete;
        KeptThroughRescale& operator= (const KeptThroughRescale&) = delete;

    private:
        VisiblePartsImage& picture;
        bool was;
    };

    /** While put off, paint() draws nothing (something else stands in for
        the owner); repaints still forget what they cover. */
    void setPaintPutOff (bool shouldPutOff) noexcept { putOff = shouldPutOff; }
    bool isPaintPutOff() const noexcept { return putOff; }

    /** Draws the picture into g, also while put off, building first what
        g's clip shows and the picture lacks. (paint() does so too, but for a
        picture with its backdrop it paints a paint that shows less than half
        of the owner straight into g.) */
    void paintPicture (juce::Graphics& g);

    /** The current picture with every part of it built (null before the
        first paint): the same pixels the picture keeps, not a copy, at the
        scale getPictureScale() gives. */
    juce::Image getCompletePicture();
    float getPictureScale() const noexcept { return scale; }

    /** Whether a picture drawn at this many pixels per unit of the owner is
        kept (the current or another, at that scale to a rounding of it). */
    bool keepsPictureAt (float pixelsPerUnit) const noexcept;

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

    /** Paints look for missing parts, and repaints forget, in squares of
        this many units of the owner on a grid from its origin. */
    static constexpr int tileSize = 32;
    /** The smallest area of whole tiles that holds area. */
    static juce::Rectangle<int> alignedToTiles (juce::Rectangle<int> area) noexcept;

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
    /** Paints the owner (with its backdrop, if it holds one) into the current
        picture over the given areas of the owner, in whole pixels. */
    void build (const juce::RectangleList<int>& areas);
    /** Whether g's clip shows at least half of the owner; repainted holds
        what was repainted since the last paint. */
    bool showsMostOf (juce::Graphics& g, const juce::RectangleList<int>& repainted) const;
    /** Forgets, in every picture, where a part of the owner moved, came or
        went since the last look (a window that does not show repaints no
        move): a picture with its backdrop is drawn without painting the owner. */
    void forgetWhatMovedUnseen();

    juce::Component& owner;
    const Backing backing;
    bool rescaling = false;
    bool building = false;
    juce::RectangleList<int> repaintedWhileBuilding;                          // in the owner's coordinates
    juce::RectangleList<int> repaintedSincePaint;                             // in the owner's coordinates
    std::unordered_map<const juce::Component*, juce::Rectangle<int>> laidOut; // where each part lay, in the owner's
    bool lookedAtLayout = false;
    bool putOff = false;
    juce::Image image;
    juce::RectangleList<int> built;
    juce::RectangleList<int> covered;
    float scale = 0.0f;
    std::vector<Picture> others; // oldest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VisiblePartsImage)
};

} // namespace quarnwell::ui_pro::primitives

#include "ui_pro/primitives/RootBackground.h"

#include "ui_pro/primitives/Backdrop.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/PictureDrawing.h"
#include "ui_pro/primitives/PictureMemory.h"
#include "ui_pro/style/DesignTokens.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quarnwell::ui_pro::primitives
{

namespace
{
/** The last few background pictures built in this process, each with what it
    was built for and how much of it is built: a window resized back to a size
    it had finds its picture. */
class KeptBackground : private juce::DeletedAtShutdown
{
public:
    static constexpr size_t maxPictures = 3;

    struct Kept
    {
        juce::Image picture;
        juce::Rectangle<int> size;
        float scale = 0.0f;
        juce::RectangleList<int> covered;
        juce::RectangleList<int> builtRows; // whole rows of the picture's pixels
    };

    static KeptBackground& get()
    {
        if (instance == nullptr)
            instance = new KeptBackground();
        return *instance;
    }

    ~KeptBackground() override { instance = nullptr; }

    /** The picture kept for these, or null. */
    Kept* find (juce::Rectangle<int> size, float scale, const juce::RectangleList<int>& covered)
    {
        for (auto& kept : pictures)
            if (size == kept.size && juce::exactlyEqual (scale, kept.scale)
                && covered.getNumRectangles() == kept.covered.getNumRectangles()
                && std::equal (covered.begin(), covered.end(), kept.covered.begin()))
                return &kept;
        return nullptr;
    }

    /** Keeps a new picture, nothing of it built yet, letting the oldest go beyond maxPictures. */
    Kept& keep (juce::Image image, juce::Rectangle<int> size, float scale, const juce::RectangleList<int>& covered)
    {
        if (pictures.size() >= maxPictures)
        {
            PictureMemory::giveBack (pictures.front().picture);
            pictures.erase (pictures.begin());
        }
        pictures.push_back ({ std::move (image), size, scale, covered, {} });
        return pictures.back();
    }

private:
    KeptBackground() = default;

    static inline KeptBackground* instance = nullptr;
    std::vector<Kept> pictures;
};
} // namespace

RootBackground::RootBackground()
{
    setOpaque (true);
}

RootBackground::~RootBackground() = default;

void RootBackground::setCoveredAreas (const juce::RectangleList<int>& areas)
{
    covered = areas;
}

void RootBackground::paint (juce::Graphics& g)
{
    const juce::Graphics::ScopedSaveState saved (g);
    for (const auto& area : covered)
        g.excludeClipRegion (area);
    if (! isPaintingBackdrop())
        g.excludeClipRegion (pictured);

    const auto bounds = getLocalBounds();
    if (g.isClipEmpty() || bounds.isEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int imageWidth = juce::jmax (1, juce::roundToInt (static_cast<float> (bounds.getWidth()) * scale));
    const int imageHeight = juce::jmax (1, juce::roundToInt (static_cast<float> (bounds.getHeight()) * scale));

    const auto toPicture =
        juce::AffineTransform::scale (static_cast<float> (imageWidth) / static_cast<float> (bounds.getWidth()),
                                      static_cast<float> (imageHeight) / static_cast<float> (bounds.getHeight()));

    auto& keptPictures = KeptBackground::get();
    auto* kept = keptPictures.find (bounds, scale, covered);
    if (kept == nullptr)
    {
        // The background shows between the panels on every row: building it
        // paints the picture all over.
        kept = &keptPictures.keep (
            PictureMemory::take (juce::Image::RGB, imageWidth, imageHeight, true, PictureMemory::Coverage::whole),
            bounds, scale, covered);
    }

    // Only the rows this paint shows are built (a paint in bands builds the
    // picture a band at a time), each row whole and in whole pixels, so that
    // a picture built in parts has the pixels of one built at once.
    const auto shown = g.getClipBounds().getIntersection (bounds).toFloat().transformedBy (toPicture);
    const int top = juce::jlimit (0, imageHeight, static_cast<int> (std::floor (shown.getY())));
    const int bottom = juce::jlimit (0, imageHeight, static_cast<int> (std::ceil (shown.getBottom())));
    juce::RectangleList<int> missing (juce::Rectangle<int> (0, top, imageWidth, bottom - top));
    missing.subtract (kept->builtRows);
    if (! missing.isEmpty())
    {
        {
            juce::Graphics art (kept->picture);
            art.reduceClipRegion (missing);
            art.addTransform (toPicture);
            // What lies covered never shows: building it would only cost.
            for (const auto& area : covered)
                art.excludeClipRegion (area);
            paintBackground (art);
        }
        kept->builtRows.add (missing);
        kept->builtRows.consolidate();
    }

    g.setColour (juce::Colours::black); // images are drawn at the current colour's opacity
    drawPicture (g, kept->picture, static_cast<float> (imageWidth) / static_cast<float> (bounds.getWidth()),
                 static_cast<float> (imageHeight) / static_cast<float> (bounds.getHeight()));
}

void RootBackground::paintBackground (juce::Graphics& g)
{
    const auto& colours = style::palette();
    const auto radius = static_cast<float> (style::radiusTokens().large);
    const auto bounds = getLocalBounds();
    const juce::Rectangle<float> area (static_cast<float> (bounds.getX()) + 0.5f,
                                       static_cast<float> (bounds.getY()) + 0.5f,
                                       juce::jmax (0.0f, static_cast<float> (bounds.getWidth()) - 1.0f),
                                       juce::jmax (0.0f, static_cast<float> (bounds.getHeight()) - 1.0f));

    if (area.isEmpty())
    {
        g.fillAll (colours.backgroundBottom);
        return;
    }

    // The rounded body covers everything but the corners and the half-covered
    // outermost pixels: the plain colour beneath is needed only there.
    {
        const juce::Graphics::ScopedSaveState state (g);
        const int corner = static_cast<int> (std::ceil (radius)) + 2;
        juce::RectangleList<int> rim (bounds);
        rim.subtract (bounds.reduced (1));
        for (const auto x : { bounds.getX(), bounds.getRight() - corner })
            for (const auto y : { bounds.getY(), bounds.getBottom() - corner })
                rim.add ({ x, y, corner, corner });
        if (g.reduceClipRegion (rim))
            g.fillAll (colours.backgroundBottom);
    }

    juce::ColourGradient body (colours.backgroundTop, area.getCentreX(), area.getY(), colours.backgroundBottom,
                               area.getCentreX(), area.getBottom(), false);
    body.addColour (0.55, colours.background);
    fillGradientRoundedRectangle (g, area, radius, body);

    {
        const juce::Point<float> glowCentre (area.getCentreX(), area.getY() + 0.32f * area.getHeight());
        const juce::Point<float> glowEdge (glowCentre.x + 0.48f * area.getWidth(),
                                           area.getY() + 0.68f * area.getHeight());
        juce::ColourGradient glow (colours.backgroundGlow.withAlpha (0.14f), glowCentre, juce::Colour (0x00000000u),
                                   glowEdge, true);
        glow.addColour (0.38, colours.backgroundGlow.withAlpha (0.055f));
        glow.addColour (0.72, juce::Colour (0x00000000u));

        // The glow is clear beyond 0.72 of its radius: fill only the square around that disc.
        const auto reach = 0.72f * glowCentre.getDistanceFrom (glowEdge) + 2.0f;
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (
            juce::Rectangle<float> (2.0f * reach, 2.0f * reach).withCentre (glowCentre).getSmallestIntegerContainer());
        g.setGradientFill (glow);
        g.fillRoundedRectangle (area, radius);
    }

    paintGrain (g, area, radius, 0.018f);
    paintVignette (g, area, radius);

    g.setColour (colours.border);
    g.drawRoundedRectangle (area, radius, 1.0f);

    paintEdgeHighlight (g, area, radius, 0.05f);

    g.setColour (juce::Colours::white.withAlpha (0.045f));
    g.drawLine (area.getX() + radius, area.getY() + 1.0f, area.getRight() - radius, area.getY() + 1.0f, 1.0f);
}

} // namespace quarnwell::ui_pro::primitives

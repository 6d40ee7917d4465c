/*
 * Paints the shared surface material: composite painters such as paintRaisedPanel and
 * paintInsetPanel stack a base fill, a vertical gradient and overlays (vignette, edge highlight,
 * inner shadow) in that order, so each later layer lies over the earlier ones. Vertical gradients
 * with only opaque stops, drawn at a whole device scale, go through fillRowsRoundedRectangle,
 * which fills runs of equal-coloured rows with plain rectangles. Every other gradient falls back
 * to a JUCE gradient fill. Painters that narrow the clip first save the graphics state, so the
 * rounded clip ends with the call.
 */
#include "ui_pro/primitives/PaintingPrimitives.h"

#include "ui_pro/primitives/GrainTexture.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{
namespace
{
// Zero or negative width or height counts as empty, and every painter that checks this returns
// before building any path.
bool isEmpty (juce::Rectangle<float> area)
{
    return area.getWidth() <= 0.0f || area.getHeight() <= 0.0f;
}

juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

/** Leaves out of the clip an axis-aligned rectangle inside the disc of the
    given radius around centre, where a radial gradient is fully transparent. */
void excludeClearDisc (juce::Graphics& g, juce::Point<float> centre, float clearRadius, juce::Rectangle<float> area)
{
    const auto radius = clearRadius - 2.0f; // margin for the gradient table's resolution
    if (radius <= 0.0f)
        return;

    // Half the height is capped at radius/√2, the half-side of the largest square inside the disc,
    // and the half width is whatever the circle allows at that height. For radius 100 and a 300x60
    // area, halfHeight = min(30, 70.7) = 30 and halfWidth = min(150, √(10000 − 900) ≈ 95.4).
    const auto halfHeight = juce::jmin (area.getHeight() * 0.5f, radius * juce::MathConstants<float>::sqrt2 * 0.5f);
    const auto halfWidth = juce::jmin (area.getWidth() * 0.5f, std::sqrt (radius * radius - halfHeight * halfHeight));
    const juce::Rectangle<float> clear (centre.x - halfWidth, centre.y - halfHeight, 2.0f * halfWidth,
                                        2.0f * halfHeight);
    // Rounding out to whole pixels could poke past the disc, so the rectangle is shrunk by a pixel
    // on each side before it is cut from the clip.
    g.excludeClipRegion (clear.getSmallestIntegerContainer().reduced (1));
}

const juce::Colour white (0xFFFFFFFF);
const juce::Colour black (0xFF000000);
const juce::Colour transparentBlack (0x00000000);
const juce::Colour transparentWhite (0x00FFFFFF);
} // namespace

void clipToRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    // An empty area leaves the clip unchanged.
    if (isEmpty (area))
        return;

    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerRadius, cornerRadius);
    g.reduceClipRegion (path);
}

void fillRowsRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                               const std::function<juce::Colour (float)>& colourAt)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (g, area, cornerRadius);
    // Only rows the clip still shows are sampled and filled.
    const auto rows = g.getClipBounds().toFloat().getIntersection (area);
    if (rows.isEmpty())
        return;

    // Rows of one colour are filled together. The outer edges of the runs
    // lie a device pixel beyond the area, so that only the rounded clip
    // softens the area's edges.
    const auto pixel = 1.0f / juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.01f);
    const auto left = rows.getX() - pixel, width = rows.getWidth() + 2.0f * pixel;
    // Each colour is sampled at a whole y, the top of its unit row.
    auto runTop = std::floor (rows.getY());
    auto runColour = colourAt (runTop);
    auto fillTop = runTop - pixel;
    // A run grows while the colour stays the same. When the colour changes, the run is filled from
    // fillTop to y and a new one starts. When y reaches the bottom, the pending run is filled to
    // one device pixel past it. With rows 10 to 13, colours A, A, B and a pixel of 0.5, A is
    // filled from 9.5 to 12 and B from 12 to 13.5.
    for (auto y = runTop + 1.0f;; y += 1.0f)
    {
        const bool last = y >= rows.getBottom();
        const auto colour = last ? runColour : colourAt (y);
        if (! last && colour == runColour)
            continue;

        g.setColour (runColour);
        g.fillRect (juce::Rectangle<float> (left, fillTop, width, (last ? rows.getBottom() + pixel : y) - fillTop));
        if (last)
            break;
        fillTop = runTop = y;
        runColour = colour;
    }
}

juce::Colour colourAtHeight (const juce::ColourGradient& gradient, float y)
{
    const auto top = gradient.point1.y, height = gradient.point2.y - top;
    // Maps y linearly between the gradient's two heights: with a top of 20 and a bottom of 120, y
    // = 70 gives position 0.5. A zero or upward height gives position 0, the first colour.
    return gradient.getColourAtPosition (height > 0.0f ? (double) ((y - top) / height) : 0.0);
}

bool rowsMeetOnPixels (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A scale of 2 qualifies, but 1.5 or 0.75 do not, because unit rows would then split device
    // pixels.
    return scale >= 1.0f && juce::exactlyEqual (scale, std::round (scale));
}

void fillGradientRoundedRectangle (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                                   const juce::ColourGradient& gradient)
{
    // Only gradients whose every stop is opaque take the row path, since the row fill paints
    // opaque plain colours.
    bool opaque = true;
    for (int i = 0; i < gradient.getNumColours(); ++i)
        opaque = opaque && gradient.getColour (i).isOpaque();

    const auto top = gradient.point1.y, bottom = gradient.point2.y;
    // A radial, translucent, slanted or upward gradient, or a fractional device scale, is painted
    // by JUCE's own gradient fill.
    if (gradient.isRadial || ! opaque || ! juce::exactlyEqual (gradient.point1.x, gradient.point2.x) || ! (bottom > top)
        || ! rowsMeetOnPixels (g))
    {
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (area, cornerRadius);
        return;
    }

    fillRowsRoundedRectangle (g, area, cornerRadius, [&gradient] (float y) { return colourAtHeight (gradient, y); });
}

void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (g, area, cornerRadius);

    const auto centre = area.getCentre();
    // The gradient ends reach away in both x and y, so its radius is reach·√2, and it stays
    // transparent up to 0.55 of that. For a 200x100 area, reach is 110, the radius is about 155.6
    // and the clear disc about 85.6.
    const auto reach = 0.55f * juce::jmax (area.getWidth(), area.getHeight());
    juce::ColourGradient gradient (transparentBlack, centre, black.withAlpha (0.22f), centre.translated (reach, reach),
                                   true);
    gradient.addColour (0.55, transparentBlack);

    // Only the corners darken: skip the clear middle, which costs the most to fill.
    excludeClearDisc (g, centre, 0.55f * reach * juce::MathConstants<float>::sqrt2, area);
    g.setGradientFill (gradient);
    g.fillRect (area);
}

void paintEdgeHighlight (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float alpha)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (g, area, cornerRadius);

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto r = cornerRadius;
    g.setColour (white.withAlpha (alpha));
    // Half-pixel offsets centre each 1-pixel line on the edge's first pixel row or column. Lines
    // stop a corner radius short of the ends, so they miss the curved corners. The left line is
    // dimmer, which makes the light seem to come from the top left.
    g.drawLine (x + r, y + 0.5f, x + w - r, y + 0.5f, 1.0f);
    g.setColour (white.withAlpha (0.65f * alpha));
    g.drawLine (x + 0.5f, y + r, x + 0.5f, y + h - r, 1.0f);
}

void paintInnerShadow (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float strength)
{
    if (isEmpty (area))
        return;

    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (g, area, cornerRadius);

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    // The top band fades out over 30% of the height, at most 8 pixels, and its fill stops at 10
    // pixels, past which the gradient is already transparent. The left band is the same in width
    // at 0.55 strength.
    g.setGradientFill (juce::ColourGradient (black.withAlpha (strength), x, y, transparentBlack, x,
                                             y + juce::jmin (0.3f * h, 8.0f), false));
    g.fillRect (x, y, w, juce::jmin (h, 10.0f));

    g.setGradientFill (juce::ColourGradient (black.withAlpha (0.55f * strength), x, y, transparentBlack,
                                             x + juce::jmin (0.3f * w, 6.0f), y, false));
    g.fillRect (x, y, juce::jmin (w, 8.0f), h);
}

void paintRaisedPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerRadius)
{
    if (isEmpty (area))
        return;

    g.setColour (base);
    g.fillRoundedRectangle (area, cornerRadius);

    juce::ColourGradient gradient (base.brighter (0.06f), area.getX(), area.getY(), base.darker (0.09f), area.getX(),
                                   area.getBottom(), false);
    gradient.addColour (0.42, base);
    gradient.addColour (0.78, base.darker (0.05f));
    // Gradient stops at 42% and 78% keep the base colour through the middle before darkening
    // toward the bottom.
    fillGradientRoundedRectangle (g, area, cornerRadius, gradient);

    paintVignette (g, area, cornerRadius);
    paintEdgeHighlight (g, area, cornerRadius, 0.06f);
}

void paintInsetPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float cornerRadius)
{
    if (isEmpty (area))
        return;

    g.setColour (base.darker (0.07f));
    g.fillRoundedRectangle (area, cornerRadius);

    juce::ColourGradient gradient (base.darker (0.14f), area.getX(), area.getY(), base, area.getX(), area.getBottom(),
                                   false);
    gradient.addColour (0.35, base.darker (0.07f));
    fillGradientRoundedRectangle (g, area, cornerRadius, gradient);

    paintInnerShadow (g, area, cornerRadius, 0.32f);
}

void paintFocusGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float cornerRadius,
                     float amount)
{
    if (isEmpty (area) || amount <= 0.0f)
        return;

    // Amounts above 1 are clamped, so the ring's alpha never exceeds 0.07.
    const auto t = juce::jlimit (0.0f, 1.0f, amount);
    g.setColour (colour.withAlpha (0.07f * t));
    g.drawRoundedRectangle (area.expanded (1.0f), cornerRadius + 1.0f, 1.0f);
}

void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, float amount)
{
    if (radius <= 0.0f || amount <= 0.0f)
        return;

    const auto t = juce::jlimit (0.0f, 1.0f, amount);
    // The gradient radius is radius·√2, so the ellipse's edge lies at about 0.71 of it, between
    // the 0.55 stop and the transparent end.
    juce::ColourGradient gradient (colour.withAlpha (0.1f * t), centre, colour.withAlpha (0.0f),
                                   centre.translated (radius, radius), true);
    gradient.addColour (0.55, colour.withAlpha (0.03f * t));
    g.setGradientFill (gradient);
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

void paintKnobFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    if (isEmpty (area))
        return;

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto halfSize = juce::jmin (w, h) / 2.0f;

    g.setGradientFill (juce::ColourGradient (top, x + w / 2.0f, y, bottom, x + w / 2.0f, y + h, false));
    g.fillEllipse (area);

    // The light and shade ellipses are inset by 4% of the width, keeping them inside the rim drawn
    // last.
    const auto inner = area.reduced (0.04f * w);

    const juce::Point<float> lightCentre (x + 0.32f * w, y + 0.18f * h);
    g.setGradientFill (juce::ColourGradient (white.withAlpha (0.22f), lightCentre, transparentWhite,
                                             lightCentre.translated (0.85f * halfSize, 0.85f * halfSize), true));
    g.fillEllipse (inner);

    const juce::Point<float> shadeCentre (x + 0.72f * w, y + 0.85f * h);
    g.setGradientFill (juce::ColourGradient (transparentBlack, shadeCentre, black.withAlpha (0.35f),
                                             shadeCentre.translated (0.75f * halfSize, 0.75f * halfSize), true));
    g.fillEllipse (inner);

    g.setColour (white.withAlpha (0.1f));
    // The 1-pixel rim is inset half a pixel to sit on the outermost pixel ring, and nonNegative
    // keeps areas under a pixel wide from inverting.
    g.drawEllipse (nonNegative (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f), 1.0f);
}

void paintButtonFace (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, juce::Colour accent,
                      float cornerRadius)
{
    if (isEmpty (area))
        return;

    // Highlighted faces get a lighter base, an accent wash and a faint outer ring; others get only
    // the edge highlight.
    paintInsetPanel (g, area, juce::Colour (highlighted ? 0xFF14181Cu : 0xFF0A0D10u), cornerRadius);

    if (! highlighted)
    {
        paintEdgeHighlight (g, area, cornerRadius, 0.05f);
        return;
    }

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    g.setColour (accent.withAlpha (0.025f));
    g.fillRoundedRectangle (nonNegative (x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f),
                            juce::jmax (cornerRadius - 1.0f, 0.0f));
    g.setColour (accent.withAlpha (0.0056f));
    g.drawRoundedRectangle (area.expanded (1.0f), cornerRadius + 1.0f, 1.0f);
}

void paintMeterTrack (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    paintInsetPanel (g, area, juce::Colour (0xFF070A0Cu), cornerRadius);
}

void paintGrain (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, float opacity)
{
    if (isEmpty (area) || opacity <= 0.0f)
        return;

    const auto& texture = GrainTexture::shared();
    const auto tileWidth = static_cast<float> (texture.getWidth());
    const auto tileHeight = static_cast<float> (texture.getHeight());

    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (g, area, cornerRadius);
    g.setOpacity (opacity);

    // Tiles start at the area's top left, truncated to whole positions. The last row and column
    // may overhang the area, where the rounded clip cuts them off.
    for (auto top = area.getY(); top < area.getBottom(); top += tileHeight)
        for (auto left = area.getX(); left < area.getRight(); left += tileWidth)
            g.drawImageAt (texture, static_cast<int> (left), static_cast<int> (top), false);

    g.setOpacity (1.0f);
}

} // namespace quarnwell::ui_pro::primitives

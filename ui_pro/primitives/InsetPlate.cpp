/*
 * Paints the inset plate in its styles: a shadowed, gradient-filled rounded rectangle with a top
 * highlight and a rim, plus per-style extras. Style 0 adds smudges and speckles, style 1 a recess,
 * style 3 an accent wash and glow, and style 4 a dashed rim. The InsetPlate component only
 * forwards its bounds and style to paintInsetPlate. specklesFor gives the speckle pattern that
 * paintSpeckles draws and that callers can also query.
 */
#include "ui_pro/primitives/InsetPlate.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/VisiblePartsImage.h"
#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace quarnwell::ui_pro::primitives
{
namespace
{
struct PlateColours
{
    juce::Colour top, mid, bottom, rim;
};

// Styles 1 to 4 have their own token set, and style 3 takes its rim from the accent. Style 0 and
// any unknown style fall to the default set.
PlateColours coloursFor (const style::DesignTokens::InsetPlate& t, int plateStyle, juce::Colour accent)
{
    switch (plateStyle)
    {
        case 1: return { t.fillTop1, t.fillMid1, t.fillBottom1, t.rim1 };
        case 2: return { t.fillTop2, t.fillMid2, t.fillBottom2, t.rim2 };
        case 3: return { t.fillTop3, t.fillMid3, t.fillBottom3, accent };
        case 4: return { t.fillTop4, t.fillMid4, t.fillBottom4, t.rim4 };
        default: return { t.fillTop0, t.fillMid0, t.fillBottom0, t.rim0 };
    }
}

float cornerRadiusFor (const style::DesignTokens::InsetPlate& t, int plateStyle)
{
    if (plateStyle == 1)
        return static_cast<float> (t.cornerRadiusRecessed);
    if (plateStyle >= 2 && plateStyle <= 4)
        return static_cast<float> (t.cornerRadiusFramed);
    return static_cast<float> (t.cornerRadius);
}

// Clamps the size so that insets on a tiny plate give an empty rectangle rather than a negative
// one. For example, w = 2 inset by 3 gives width 0.
juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

void paintBlob (juce::Graphics& g, juce::Rectangle<float> blob, juce::Colour colour, float alpha)
{
    const auto centre = blob.getCentre();
    // The radial gradient's radius is the distance from the centre to the box's corner. For a 40 x
    // 30 blob that is 25, while the ellipse reaches only 20 across.
    juce::ColourGradient gradient (colour.withAlpha (alpha), centre, colour.withAlpha (0.0f),
                                   centre.translated (blob.getWidth() / 2.0f, blob.getHeight() / 2.0f), true);
    gradient.addColour (0.45, colour.withAlpha (0.42f * alpha));
    g.setGradientFill (gradient);
    g.fillEllipse (blob);
}

void paintSmudges (juce::Graphics& g, juce::Rectangle<float> area, float radius,
                   const style::DesignTokens::InsetPlate& t)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto inner = nonNegative (x + 1.0f, y + 1.0f, w - 2.0f, h - 2.0f);

    const juce::Graphics::ScopedSaveState state (g);
    // The clip is inset one unit inside the plate's edge so the texture stays off the rim.
    clipToRoundedRectangle (g, inner, radius);

    // Four overlapping blobs at fixed fractions of the plate alternate the two smudge colours, and
    // the later two are fainter.
    paintBlob (g, { x + 0.03f * w, y + 0.05f * h, 0.46f * w, 0.56f * h }, t.smudgeColourB, t.smudgeAlphaB);
    paintBlob (g, { x + 0.36f * w, y + 0.16f * h, 0.42f * w, 0.52f * h }, t.smudgeColourA, t.smudgeAlphaA);
    paintBlob (g, { x + 0.58f * w, y + 0.48f * h, 0.34f * w, 0.38f * h }, t.smudgeColourB, 0.7f * t.smudgeAlphaB);
    paintBlob (g, { x + 0.12f * w, y + 0.62f * h, 0.48f * w, 0.34f * h }, t.smudgeColourA, 0.72f * t.smudgeAlphaA);

    // The sheen runs from the top-left corner toward a point 42% across and 8% down. It rises to
    // full alpha at 0.4 of that way and is clear again at the end.
    juce::ColourGradient sheen (t.sheenColour.withAlpha (0.0f), x, y, t.sheenColour.withAlpha (t.sheenAlpha),
                                x + 0.42f * w, y + 0.08f * h, false);
    sheen.addColour (0.4, t.sheenColour.withAlpha (t.sheenAlpha));
    sheen.addColour (1.0, t.sheenColour.withAlpha (0.0f));
    g.setGradientFill (sheen);
    g.fillRect (inner);
}

void paintSpeckles (juce::Graphics& g, juce::Rectangle<float> area, float radius,
                    const style::DesignTokens::InsetPlate& t)
{
    const juce::Graphics::ScopedSaveState state (g);
    clipToRoundedRectangle (
        g, nonNegative (area.getX() + 1.0f, area.getY() + 1.0f, area.getWidth() - 2.0f, area.getHeight() - 2.0f),
        radius);

    for (const auto& speckle : InsetPlate::specklesFor (area))
    {
        g.setColour (t.speckleColour.withAlpha (speckle.alpha));
        g.fillRect (speckle.area);
    }
}
} // namespace

InsetPlate::InsetPlate (int plateStyle) : style (plateStyle)
{
    // The plate's gradients, vignette and rim change only with its size:
    // keep them as a picture (of the parts that show) so that repaints of
    // what lies on it stay cheap.
    VisiblePartsImage::install (*this);
}

InsetPlate::~InsetPlate() = default;

void InsetPlate::paint (juce::Graphics& g)
{
    paintInsetPlate (g, getLocalBounds().toFloat(), style,
                     style::colourFor (static_cast<style::AccentColorRole> (accentRole)));
}

std::vector<InsetPlate::Speckle> InsetPlate::specklesFor (juce::Rectangle<float> area)
{
    const auto& t = style::insetPlateTokens();
    // Steps are kept at 4 or more, so a zero or negative token can neither stall the loops nor
    // pack the grid too densely.
    const int stepX = juce::jmax (t.speckleStepX, 4);
    const int stepY = juce::jmax (t.speckleStepY, 4);

    // The grid starts and stops 4 units inside the plate's outward-rounded edges.
    const int left = static_cast<int> (std::floor (area.getX())) + 4;
    const int top = static_cast<int> (std::floor (area.getY())) + 4;
    const int right = static_cast<int> (std::ceil (area.getRight())) - 4;
    const int bottom = static_cast<int> (std::ceil (area.getBottom())) - 4;

    std::vector<Speckle> speckles;

    for (int v = top; v < bottom; v += stepY)
    {
        for (int u = left; u < right; u += stepX)
        {
            // The hash uses only the integer cell position, so the same area gives the same
            // speckles on every repaint.
            auto q = (static_cast<juce::uint32> (v) * 19349663u) ^ (static_cast<juce::uint32> (u) * 73856093u);
            q ^= q >> 16;
            q *= 0x7FEB352Du;
            q ^= q >> 15;
            q *= 0x846CA68Bu;
            q ^= q >> 16;

            // A cell keeps a speckle only when its low five bits are 0, 1 or 2, which is 3 cells
            // in 32.
            if ((q & 31u) > 2u)
                continue;

            // The offsets are 0, 0.25, 0.5 or 0.75 units, taken from two bits each.
            const auto dx = static_cast<float> ((q >> 12) & 3u) * 0.25f;
            const auto dy = static_cast<float> ((q >> 16) & 3u) * 0.25f;
            // Three bits give 0 to 7. Divided by 14 and raised by 0.55, that scales speckleAlpha
            // from 0.55 up to 1.05.
            const auto alpha = (static_cast<float> ((q >> 8) & 7u) / 14.0f + 0.55f) * t.speckleAlpha;
            speckles.push_back ({ { static_cast<float> (u) + dx, static_cast<float> (v) + dy, 1.0f, 1.0f }, alpha });
        }
    }

    return speckles;
}

void paintInsetPlate (juce::Graphics& g, juce::Rectangle<float> area, int plateStyle, juce::Colour accent)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto& t = style::insetPlateTokens();
    const auto colours = coloursFor (t, plateStyle, accent);
    const auto r = cornerRadiusFor (t, plateStyle);

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The outer rectangle is inset half a unit so that one-unit strokes on it fall on pixel
    // centres. The inner one sits a further unit in.
    const auto outer = nonNegative (x + 0.5f, y + 0.5f, w - 1.0f, h - 1.0f);
    const auto inner = nonNegative (x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f);

    g.setColour (t.dropShadow.withAlpha (t.dropShadowAlpha));
    // The shadow is the outer shape moved down one unit, painted first so that only its bottom
    // edge shows.
    g.fillRoundedRectangle (outer.translated (0.0f, 1.0f), r);

    g.setColour (colours.mid);
    // The flat mid fill under the outer shape leaves a one-unit ring of mid colour around the
    // inner gradient.
    g.fillRoundedRectangle (outer, r);

    // The gradient spans the outer height: top colour, mid at 35%, bottom colour at the foot.
    juce::ColourGradient fill (colours.top, outer.getX(), outer.getY(), colours.bottom, outer.getX(), outer.getBottom(),
                               false);
    fill.addColour (0.35, colours.mid);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (inner, r);

    if (plateStyle == 0)
    {
        paintSmudges (g, area, r, t);
        paintSpeckles (g, area, r, t);
    }
    else if (plateStyle == 3)
    {
        g.setColour (accent.withAlpha (t.accentFillAlpha));
        g.fillRoundedRectangle (inner, r);
        paintFocusGlow (g, outer, accent, r, 0.3f);
    }

    // Rounds y to a whole row and goes one below it, so y = 10.3 gives row 11. The line starts and
    // ends a radius in from each side, clear of the rounded corners.
    const auto topLineY = static_cast<float> (static_cast<int> (y + 0.5f) + 1);
    g.setColour (juce::Colours::white.withAlpha (t.topLineAlpha));
    g.drawLine (x + 0.5f + r, topLineY, x + 0.5f + (w - 1.0f) - r, topLineY, 1.0f);

    if (plateStyle == 1)
    {
        paintInnerShadow (g, outer, r, t.recessAlpha);
        paintVignette (g, outer, r);
        g.setColour (juce::Colours::black.withAlpha (t.recessAlpha));
        g.drawRoundedRectangle (inner, r, 1.0f);
    }
    else if (plateStyle == 0)
    {
        // The edge highlight is a little stronger than the top line.
        paintEdgeHighlight (g, outer, r, t.topLineAlpha + 0.02f);
    }

    const auto hairline = style::strokeTokens().hairline;

    if (plateStyle == 4)
    {
        juce::Path rim;
        rim.addRoundedRectangle (outer, r);
        juce::Path dashed;
        const float dashes[] = { 4.0f, 3.0f };
        // Dashes of 4 on and 3 off trace the rounded outline. The early return keeps the solid rim
        // off this style.
        juce::PathStrokeType (hairline).createDashedStroke (dashed, rim, dashes, 2);
        g.setColour (t.rim4.withAlpha (t.dashedRimAlpha));
        g.fillPath (dashed);
        return;
    }

    // The accent-framed style gets its own rim alpha.
    g.setColour (colours.rim.withAlpha (plateStyle == 3 ? t.accentRimAlpha : t.rimAlpha));
    g.drawRoundedRectangle (outer, r, hairline);
}

} // namespace quarnwell::ui_pro::primitives

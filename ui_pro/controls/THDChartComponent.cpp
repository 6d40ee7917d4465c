/*
 * Draws a harmonic-distortion chart: a header with the THD percentage and, when the snapshot has
 * data, the fundamental's frequency and level, then a dB grid with a scale, then one column per
 * harmonic with a bar, a dot on a connecting envelope, a value label and a name. layoutFor turns
 * an area and scale factor into a Layout that every paint and label helper shares, so drawing and
 * labelsFor place text identically. labelsFor returns the labels that painting would draw, and
 * both paths drop any label that touches a rectangle in the covered list. The component keeps a
 * snapshot, accent role and scale, each setter repaints, and paint hands all three to paintChart
 * as arguments.
 */
#include "ui_pro/controls/THDChartComponent.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <algorithm>
#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
const juce::Colour white (0xFFFFFFFFu);

// Clamps proportional into [minimum, maximum]; if minimum exceeds maximum, values below minimum
// give minimum and all others give maximum. Example: a 40 px column at s = 1 gives 0.12 * 40 =
// 4.8, capped to a 4 px bar.
float limitedSize (float proportional, float minimum, float maximum)
{
    return proportional < minimum ? minimum : juce::jmin (maximum, proportional);
}
} // namespace

// Column 0 is centred half a column in from the left edge, so with 40 px columns from x = 100,
// column 2 sits at 100 + 2.5 * 40 = 200.
float THDChartComponent::Layout::columnCentreX (int column) const noexcept
{
    return area.getX() + ((float) column + 0.5f) * columnWidth;
}

// 0 dB maps to plotTop, and each dB below moves down one hundredth of plotHeight. Levels are first
// clamped to [levelFloorDb, 0]. Example: -20 dB with plotHeight 200 lands 40 px below plotTop.
float THDChartComponent::Layout::yForLevel (float db) const noexcept
{
    return plotTop + (-juce::jlimit (levelFloorDb, 0.0f, db) / 100.0f) * plotHeight;
}

THDChartComponent::THDChartComponent()
{
    // The chart only displays data and takes no keyboard input.
    setWantsKeyboardFocus (false);
}

THDChartComponent::~THDChartComponent() = default;

//==============================================================================
THDChartComponent::Layout THDChartComponent::layoutFor (juce::Rectangle<float> area, float s)
{
    Layout layout;
    layout.area = area;

    // The header takes at most 54 scaled pixels, or the whole area if that is shorter. The plot
    // starts 10 scaled pixels below it and leaves 18 at the bottom, where harmonicName places the
    // H labels at plotBottom + 3s. The plot height is floored at zero, so a tiny area gives a flat
    // plot rather than an inverted one.
    const float headerHeight = juce::jmin (area.getHeight(), 54.0f * s);
    layout.header = area.withHeight (headerHeight);
    layout.plotTop = area.getY() + headerHeight + 10.0f * s;
    layout.plotHeight = juce::jmax (juce::jmax (area.getBottom() - layout.plotTop, 0.0f) - 18.0f * s, 0.0f);
    layout.plotBottom = layout.plotTop + layout.plotHeight;

    // The width is split evenly into one column per level, the fundamental included. Bar width and
    // dot radius follow the column width but stay within scaled pixel limits.
    layout.columnWidth = area.getWidth() / (float) THDChartSnapshot::numLevels;
    layout.barWidth = limitedSize (0.12f * layout.columnWidth, 2.0f * s, 4.0f * s);
    layout.dotRadius = limitedSize (0.16f * layout.columnWidth, 2.4f * s, 4.5f * s);
    return layout;
}

float THDChartComponent::displayedLevel (const THDChartSnapshot& snapshot, int j)
{
    // The fundamental (index 0) is the reference and always sits at the 0 dB top of the plot. Its
    // measured level appears only as header text.
    if (j <= 0)
        return 0.0f;

    const float v = snapshot.harmonicDb[j];
    // Non-finite values, such as the -infinity of a silent harmonic, are drawn at the floor rather
    // than being dropped.
    return std::isfinite (v) ? juce::jlimit (levelFloorDb, 0.0f, v) : levelFloorDb;
}

juce::String THDChartComponent::thdText (const THDChartSnapshot& snapshot)
{
    return snapshot.hasData ? juce::String (snapshot.thdPercent, 3) + "%" : juce::String ("---%");
}

juce::String THDChartComponent::fundamentalText (float fundamentalHz)
{
    return "F0 " + juce::String (juce::roundToInt (fundamentalHz)) + " Hz";
}

juce::String THDChartComponent::amplitudeText (float fundamentalDb)
{
    return "A1 " + juce::String (fundamentalDb, 1) + " dBFS";
}

juce::String THDChartComponent::valueLabel (int j, float displayedDb)
{
    // No label for the fundamental or for levels at or below the threshold. The negated comparison
    // also rejects NaN.
    if (j < 1 || ! (displayedDb > valueLabelThresholdDb))
        return {};
    // To a tenth of a dB, without a trailing ".0": "-43.7", "-30", never longer
    // than "-69.9", so it always fits over its dot.
    const float tenths = std::round (displayedDb * 10.0f) / 10.0f;
    // Rounding can yield -0.0, for example -0.04 * 10 rounds to -0. The equality check turns it
    // into 0 so the text never reads "-0".
    return juce::String (juce::exactlyEqual (tenths, 0.0f) ? 0.0f : tenths, 0);
}

//==============================================================================
namespace
{
ChartLabel makeLabel (juce::String text, juce::Rectangle<float> box, juce::Justification justification, juce::Font font)
{
    return { std::move (text), box.toNearestInt(), justification, font };
}

void drawUnlessCovered (juce::Graphics& g, const ChartLabel& label, const std::vector<juce::Rectangle<float>>& covered)
{
    if (! label.touchesAny (covered))
        label.draw (g);
}
} // namespace

THDChartComponent::HeaderLabels THDChartComponent::headerLabels (const Layout& layout, const THDChartSnapshot& snapshot,
                                                                 float s)
{
    const auto area = layout.area;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), hh = layout.header.getHeight();

    HeaderLabels labels;
    // The THD figure fills the left 54% of the header, leaving the right 44% for the fundamental's
    // details. Its height is the full header, so the text is vertically centred in the header.
    labels.thd = makeLabel (thdText (snapshot), { x, y, juce::jmax (w - 0.46f * w, 0.0f), hh },
                            juce::Justification::centred, style::sansFont (28.0f * s, true));
    // The caption spans the full width in a 20 px strip along the top, above the centred THD
    // figure.
    labels.caption =
        makeLabel ("THD-F", { x, y, w, 20.0f * s }, juce::Justification::centred, style::sansFont (12.5f * s, true));
    // Without data only the placeholder THD text and the caption are set, and the other two labels
    // keep empty text, which labelsFor skips.
    if (! snapshot.hasData)
        return labels;

    // The details box is the right 44% of the header, inset 8 scaled pixels at the sides and 5 at
    // top and bottom. It holds two rows of up to 21 px, and the second row gets whatever height
    // the first leaves, possibly zero.
    const juce::Rectangle<float> box (x + w - 0.44f * w + 8.0f * s, y + 5.0f * s,
                                      juce::jmax (0.44f * w - 16.0f * s, 0.0f), juce::jmax (hh - 10.0f * s, 0.0f));
    const float firstRow = juce::jmin (21.0f * s, box.getHeight());
    const float secondRow = juce::jmin (21.0f * s, box.getHeight() - firstRow);
    labels.fundamental = makeLabel (fundamentalText (snapshot.fundamentalHz), box.withHeight (firstRow),
                                    juce::Justification::centredLeft, style::sansFont (12.5f * s, true));
    labels.amplitude =
        makeLabel (amplitudeText (snapshot.harmonicDb[0]), box.withTrimmedTop (firstRow).withHeight (secondRow),
                   juce::Justification::centredLeft, style::sansFont (12.5f * s, true));
    return labels;
}

std::vector<ChartLabel> THDChartComponent::levelScaleLabels (const Layout& layout, float s)
{
    // Every 20 dB where the labels stand at least one label height apart, else
    // every 40 dB, else the two ends, else the top alone.
    const float labelHeight = 12.0f * s;
    // The plot spans 100 dB, so 20 dB of it is a fifth of plotHeight. Example: plotHeight 50 at s
    // = 1 gives 10 px per 20 dB, less than the 12 px label, so 40 dB steps (20 px) are chosen,
    // labelling 0, -40 and -80.
    const float pitch20 = 0.2f * layout.plotHeight;
    int stepDb = 200;
    for (const int candidate : { 20, 40, 100 })
        if (pitch20 * (float) candidate / 20.0f >= labelHeight)
        {
            stepDb = candidate;
            break;
        }

    std::vector<ChartLabel> labels;
    // A 200 dB step stops after the first pass, leaving only the 0 label.
    for (int n = 0; n >= -100; n -= stepDb)
    {
        const float y = layout.yForLevel ((float) n);
        // Labels are right-aligned in the strip from x = 0 to 4 scaled pixels left of the chart
        // area, so they show only when the area is inset from the left. Each label is centred
        // vertically on its grid line.
        labels.push_back (makeLabel (
            juce::String (n), { 0.0f, y - 6.0f * s, juce::jmax (layout.area.getX() - 4.0f * s, 0.0f), 12.0f * s },
            juce::Justification::centredRight, style::sansFont (8.5f * s)));
    }
    return labels;
}

std::array<juce::Point<float>, THDChartSnapshot::numLevels> THDChartComponent::envelopePoints (
    const Layout& layout, const THDChartSnapshot& snapshot)
{
    std::array<juce::Point<float>, THDChartSnapshot::numLevels> points;
    for (int j = 0; j < THDChartSnapshot::numLevels; ++j)
        points[(size_t) j] = { layout.columnCentreX (j), layout.yForLevel (displayedLevel (snapshot, j)) };
    return points;
}

ChartLabel THDChartComponent::harmonicValue (const Layout& layout, const THDChartSnapshot& snapshot, int j, float s)
{
    // All points are rebuilt for each call because placement needs the two neighbouring dots.
    const auto points = envelopePoints (layout, snapshot);
    const auto dot = points[(size_t) j];
    auto label = makeLabel (valueLabel (j, displayedLevel (snapshot, j)),
                            { dot.x - 15.0f * s, dot.y - 17.0f * s, 30.0f * s, 11.0f * s },
                            juce::Justification::centred, style::sansFont (8.0f * s));
    if (label.text.isEmpty())
        return label;

    // The two segments of the envelope that meet at the dot, half a stroke wide.
    const auto crossesEnvelope = [&] (const ChartLabel& candidate)
    {
        // The ink is expanded by 0.6 scaled pixels, about half the 1.05 px envelope stroke, so
        // text that merely grazes the line also counts as crossing.
        const auto ink = candidate.inkBounds().expanded (0.6f * s);
        for (const int k : { j - 1, j + 1 })
            if (k >= 0 && k < THDChartSnapshot::numLevels
                && ink.intersects (juce::Line<float> (dot, points[(size_t) k])))
                return true;
        return false;
    };

    // Centred above the dot, else pushed right or left off the steeper
    // neighbour, else higher up; where the envelope falls to the dot from both
    // sides, under the line beside the bar (its right, else its left).
    const float beside = 15.0f * s + 1.65f * layout.barWidth + 2.0f * s;
    const juce::Point<float> moves[] = { { 0.0f, 0.0f },        { 13.0f * s, 0.0f },      { -13.0f * s, 0.0f },
                                         { 0.0f, -8.0f * s },   { 13.0f * s, -8.0f * s }, { -13.0f * s, -8.0f * s },
                                         { beside, 19.0f * s }, { -beside, 19.0f * s } };
    // The first offset whose box clears both adjacent segments wins. Offsets are rounded because
    // label boxes are integer rectangles. If every offset crosses, the centred position is kept.
    for (const auto move : moves)
    {
        auto candidate = label;
        candidate.box = label.box + move.roundToInt();
        if (! crossesEnvelope (candidate))
            return candidate;
    }
    return label;
}

ChartLabel THDChartComponent::harmonicName (const Layout& layout, int j, float s)
{
    const float x = layout.columnCentreX (j);
    // Names are 1-based, so the fundamental at index 0 reads "H1".
    return makeLabel ("H" + juce::String (j + 1), { x - 14.0f * s, layout.plotBottom + 3.0f * s, 28.0f * s, 12.0f * s },
                      juce::Justification::centred, style::sansFont (8.5f * s, true));
}

std::vector<ChartLabel> THDChartComponent::labelsFor (juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                                                      float scale, const std::vector<juce::Rectangle<float>>& covered)
{
    // The same helpers that painting uses build the labels here, so this list matches what
    // paintChart draws for the same area, snapshot, scale and covered set.
    const auto layout = layoutFor (area, scale);
    std::vector<ChartLabel> all;

    const auto header = headerLabels (layout, snapshot, scale);
    for (const auto* label : { &header.thd, &header.caption, &header.fundamental, &header.amplitude })
        if (label->text.isNotEmpty())
            all.push_back (*label);

    for (auto& label : levelScaleLabels (layout, scale))
        all.push_back (std::move (label));

    for (int j = 0; j < THDChartSnapshot::numLevels; ++j)
    {
        auto value = harmonicValue (layout, snapshot, j, scale);
        if (value.text.isNotEmpty())
            all.push_back (std::move (value));
        all.push_back (harmonicName (layout, j, scale));
    }

    // This applies the same touch test that drawUnlessCovered applies during painting.
    all.erase (std::remove_if (all.begin(), all.end(),
                               [&covered] (const ChartLabel& label) { return label.touchesAny (covered); }),
               all.end());
    return all;
}

void THDChartComponent::paintHeader (juce::Graphics& g, const Layout& layout, const THDChartSnapshot& snapshot,
                                     juce::Colour accent, float s, const std::vector<juce::Rectangle<float>>& covered)
{
    const auto area = layout.area;
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), hh = layout.header.getHeight();
    const auto dim = style::palette().textMuted;

    // The header tint runs diagonally from 14% accent at the top-left to transparent at the
    // bottom-right.
    g.setGradientFill (
        juce::ColourGradient (accent.withAlpha (0.14f), x, y, accent.withAlpha (0.0f), x + w, y + hh, false));
    g.fillRoundedRectangle (x + 4.0f * s, y + 2.0f * s, juce::jmax (w - 8.0f * s, 0.0f),
                            juce::jmax (hh - 4.0f * s, 0.0f), 5.0f * s);

    const auto labels = headerLabels (layout, snapshot, s);
    // Without data the placeholder THD text is drawn in the muted colour rather than the accent.
    g.setColour (snapshot.hasData ? accent : dim);
    drawUnlessCovered (g, labels.thd, covered);

    g.setColour (white.withAlpha (0.88f));
    drawUnlessCovered (g, labels.caption, covered);

    if (! snapshot.hasData)
        return;

    g.setColour (white.withAlpha (0.92f));
    drawUnlessCovered (g, labels.fundamental, covered);
    drawUnlessCovered (g, labels.amplitude, covered);
}

void THDChartComponent::paintGrid (juce::Graphics& g, const Layout& layout, float s,
                                   const std::vector<juce::Rectangle<float>>& covered)
{
    const auto area = layout.area;
    // There is a line every 10 dB, and those on multiples of 20 are brighter. Each y is snapped to
    // a whole pixel so the 1 px lines stay sharp.
    for (int n = 0; n >= -100; n -= 10)
    {
        const float y = layout.yForLevel ((float) n);
        g.setColour (juce::Colour (n % 20 == 0 ? 0x18FFFFFFu : 0x0BFFFFFFu));
        g.fillRect (juce::Rectangle<float> (area.getX(), (float) juce::roundToInt (y), area.getWidth(), 1.0f));
    }

    g.setColour (style::palette().textMuted.withAlpha (0.72f));
    for (const auto& label : levelScaleLabels (layout, s))
        drawUnlessCovered (g, label, covered);
}

void THDChartComponent::paintHarmonics (juce::Graphics& g, const Layout& layout, const THDChartSnapshot& snapshot,
                                        juce::Colour accent, float s,
                                        const std::vector<juce::Rectangle<float>>& covered)
{
    constexpr int n = THDChartSnapshot::numLevels;
    const auto area = layout.area;
    const auto dim = style::palette().textMuted;
    const float bottom = layout.plotBottom, bw = layout.barWidth, dr = layout.dotRadius;

    const auto points = envelopePoints (layout, snapshot);

    juce::Path envelope;
    envelope.startNewSubPath (points[0]);
    for (int j = 1; j < n; ++j)
        envelope.lineTo (points[(size_t) j]);

    // The fill is the envelope closed down to plotBottom at the first and last columns, shaded
    // from 18% accent at the top to almost transparent at the bottom.
    auto closed = envelope;
    closed.lineTo (points[n - 1].x, bottom);
    closed.lineTo (points[0].x, bottom);
    closed.closeSubPath();
    g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.18f), area.getCentreX(), layout.plotTop,
                                             accent.withAlpha (0.015f), area.getCentreX(), bottom, false));
    g.fillPath (closed);

    g.setColour (accent.withAlpha (0.42f));
    g.strokePath (envelope,
                  juce::PathStrokeType (1.05f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (int j = 0; j < n; ++j)
    {
        const bool fundamental = j == 0;
        const auto c = fundamental ? dim : accent;
        const float x = points[(size_t) j].x, y = points[(size_t) j].y;
        const float barHeight = juce::jmax (bottom - y, 0.0f);

        // Each column has a wide faint glow bar, a narrow solid core bar and a dot, all reaching
        // from the level down to plotBottom. The fundamental uses the muted colour at lower
        // opacity.
        g.setColour (c.withAlpha (0.16f));
        g.fillRoundedRectangle (x - 1.65f * bw, y, 3.3f * bw, barHeight, 1.4f * bw);

        g.setColour (c.withAlpha (fundamental ? 0.42f : 0.86f));
        g.fillRoundedRectangle (x - 0.5f * bw, y, bw, barHeight, 0.5f * bw);

        g.setColour (c.withAlpha (fundamental ? 0.72f : 1.0f));
        g.fillEllipse (x - dr, y - dr, 2.0f * dr, 2.0f * dr);

        const auto value = harmonicValue (layout, snapshot, j, s);
        if (value.text.isNotEmpty())
        {
            g.setColour (dim.withAlpha (0.72f));
            drawUnlessCovered (g, value, covered);
        }

        g.setColour (fundamental ? dim.withAlpha (0.70f) : accent.withAlpha (0.88f));
        drawUnlessCovered (g, harmonicName (layout, j, s), covered);
    }
}

void THDChartComponent::paintChart (juce::Graphics& g, juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                                    style::AccentColorRole accentRole, float scale)
{
    // Draws with nothing covered, so every label is drawn.
    paintChart (g, area, snapshot, accentRole, scale, {});
}

void THDChartComponent::paintChart (juce::Graphics& g, juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                                    style::AccentColorRole accentRole, float scale,
                                    const std::vector<juce::Rectangle<float>>& covered)
{
    // The header is drawn first, then the grid, then the harmonics, so bars and the envelope fill
    // are painted over the grid lines.
    const auto accent = style::colourFor (accentRole);
    const auto layout = layoutFor (area, scale);

    paintHeader (g, layout, snapshot, accent, scale, covered);
    paintGrid (g, layout, scale, covered);
    paintHarmonics (g, layout, snapshot, accent, scale, covered);
}

//==============================================================================
void THDChartComponent::setSnapshot (const THDChartSnapshot& newSnapshot)
{
    snapshot = newSnapshot;
    repaint();
}

void THDChartComponent::setAccentRole (style::AccentColorRole role)
{
    accentRole = role;
    repaint();
}

void THDChartComponent::setScale (float newScale)
{
    // The scale is floored at 0.25 so the chart never shrinks to nothing and never gets a zero or
    // negative scale.
    scale = juce::jmax (newScale, 0.25f);
    repaint();
}

void THDChartComponent::paint (juce::Graphics& g)
{
    paintChart (g, getLocalBounds().toFloat(), snapshot, accentRole, scale);
}

} // namespace quarnwell::ui_pro::controls

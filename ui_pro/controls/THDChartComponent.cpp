#include "THDChartComponent.h"

#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
const juce::Colour white (0xFFFFFFFFu);

float limitedSize (float proportional, float minimum, float maximum)
{
    return proportional < minimum ? minimum : juce::jmin (maximum, proportional);
}
} // namespace

float THDChartComponent::Layout::columnCentreX (int column) const noexcept
{
    return area.getX() + ((float) column + 0.5f) * columnWidth;
}

float THDChartComponent::Layout::yForLevel (float db) const noexcept
{
    return plotTop + (-juce::jlimit (levelFloorDb, 0.0f, db) / 100.0f) * plotHeight;
}

THDChartComponent::THDChartComponent()
{
    setWantsKeyboardFocus (false);
}

THDChartComponent::~THDChartComponent() = default;

//==============================================================================
THDChartComponent::Layout THDChartComponent::layoutFor (juce::Rectangle<float> area, float s)
{
    Layout layout;
    layout.area = area;

    const float headerHeight = juce::jmin (area.getHeight(), 54.0f * s);
    layout.header = area.withHeight (headerHeight);
    layout.plotTop = area.getY() + headerHeight + 10.0f * s;
    layout.plotHeight = juce::jmax (juce::jmax (area.getBottom() - layout.plotTop, 0.0f) - 18.0f * s, 0.0f);
    layout.plotBottom = layout.plotTop + layout.plotHeight;

    layout.columnWidth = area.getWidth() / (float) THDChartSnapshot::numLevels;
    layout.barWidth = limitedSize (0.12f * layout.columnWidth, 2.0f * s, 4.0f * s);
    layout.dotRadius = limitedSize (0.16f * layout.columnWidth, 2.4f * s, 4.5f * s);
    return layout;
}

float THDChartComponent::displayedLevel (const THDChartSnapshot& snapshot, int j)
{
    if (j <= 0)
        return 0.0f;

    const float v = snapshot.harmonicDb[j];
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
    if (j < 1 || ! (displayedDb > valueLabelThresholdDb))
        return {};
    return juce::String (displayedDb, 0);
}

//==============================================================================
void THDChartComponent::paintHeader (juce::Graphics& g, juce::Rectangle<float> area, const Layout& layout,
                                     const THDChartSnapshot& snapshot, juce::Colour accent, float s)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), hh = layout.header.getHeight();
    const auto dim = style::palette().textMuted;

    g.setGradientFill (
        juce::ColourGradient (accent.withAlpha (0.14f), x, y, accent.withAlpha (0.0f), x + w, y + hh, false));
    g.fillRoundedRectangle (x + 4.0f * s, y + 2.0f * s, juce::jmax (w - 8.0f * s, 0.0f),
                            juce::jmax (hh - 4.0f * s, 0.0f), 5.0f * s);

    g.setFont (style::sansFont (28.0f * s, true));
    g.setColour (snapshot.hasData ? accent : dim);
    g.drawText (thdText (snapshot), juce::Rectangle<float> (x, y, juce::jmax (w - 0.46f * w, 0.0f), hh).toNearestInt(),
                juce::Justification::centred, true);

    g.setFont (style::sansFont (12.5f * s, true));
    g.setColour (white.withAlpha (0.88f));
    g.drawText ("THD-F", juce::Rectangle<float> (x, y, w, 20.0f * s).toNearestInt(), juce::Justification::centred,
                true);

    if (! snapshot.hasData)
        return;

    const juce::Rectangle<float> box (x + w - 0.44f * w + 8.0f * s, y + 5.0f * s,
                                      juce::jmax (0.44f * w - 16.0f * s, 0.0f), juce::jmax (hh - 10.0f * s, 0.0f));
    const float firstRow = juce::jmin (21.0f * s, box.getHeight());
    const float secondRow = juce::jmin (21.0f * s, box.getHeight() - firstRow);

    g.setColour (white.withAlpha (0.92f));
    g.drawText (fundamentalText (snapshot.fundamentalHz), box.withHeight (firstRow).toNearestInt(),
                juce::Justification::centredLeft, true);
    g.drawText (amplitudeText (snapshot.harmonicDb[0]),
                box.withTrimmedTop (firstRow).withHeight (secondRow).toNearestInt(), juce::Justification::centredLeft,
                true);
}

void THDChartComponent::paintGrid (juce::Graphics& g, juce::Rectangle<float> area, const Layout& layout, float s)
{
    const auto dim = style::palette().textMuted;
    g.setFont (style::sansFont (8.5f * s));

    for (int n = 0; n >= -100; n -= 10)
    {
        const float y = layout.yForLevel ((float) n);
        const bool major = n % 20 == 0;

        g.setColour (juce::Colour (major ? 0x18FFFFFFu : 0x0BFFFFFFu));
        g.fillRect (juce::Rectangle<float> (area.getX(), (float) juce::roundToInt (y), area.getWidth(), 1.0f));

        if (major)
        {
            g.setColour (dim.withAlpha (0.72f));
            g.drawText (
                juce::String (n),
                juce::Rectangle<float> (0.0f, y - 6.0f * s, juce::jmax (area.getX() - 4.0f * s, 0.0f), 12.0f * s)
                    .toNearestInt(),
                juce::Justification::centredRight, true);
        }
    }
}

void THDChartComponent::paintHarmonics (juce::Graphics& g, juce::Rectangle<float> area, const Layout& layout,
                                        const THDChartSnapshot& snapshot, juce::Colour accent, float s)
{
    constexpr int n = THDChartSnapshot::numLevels;
    const auto dim = style::palette().textMuted;
    const float bottom = layout.plotBottom, bw = layout.barWidth, dr = layout.dotRadius;

    juce::Point<float> points[n];
    for (int j = 0; j < n; ++j)
        points[j] = { layout.columnCentreX (j), layout.yForLevel (displayedLevel (snapshot, j)) };

    juce::Path envelope;
    envelope.startNewSubPath (points[0]);
    for (int j = 1; j < n; ++j)
        envelope.lineTo (points[j]);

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
        const float x = points[j].x, y = points[j].y;
        const float barHeight = juce::jmax (bottom - y, 0.0f);

        g.setColour (c.withAlpha (0.16f));
        g.fillRoundedRectangle (x - 1.65f * bw, y, 3.3f * bw, barHeight, 1.4f * bw);

        g.setColour (c.withAlpha (fundamental ? 0.42f : 0.86f));
        g.fillRoundedRectangle (x - 0.5f * bw, y, bw, barHeight, 0.5f * bw);

        g.setColour (c.withAlpha (fundamental ? 0.72f : 1.0f));
        g.fillEllipse (x - dr, y - dr, 2.0f * dr, 2.0f * dr);

        const auto value = valueLabel (j, displayedLevel (snapshot, j));
        if (value.isNotEmpty())
        {
            g.setFont (style::sansFont (8.0f * s));
            g.setColour (dim.withAlpha (0.72f));
            g.drawText (value,
                        juce::Rectangle<float> (x - 15.0f * s, y - 17.0f * s, 30.0f * s, 11.0f * s).toNearestInt(),
                        juce::Justification::centred, true);
        }

        g.setFont (style::sansFont (8.5f * s, true));
        g.setColour (fundamental ? dim.withAlpha (0.70f) : accent.withAlpha (0.88f));
        g.drawText ("H" + juce::String (j + 1),
                    juce::Rectangle<float> (x - 14.0f * s, bottom + 3.0f * s, 28.0f * s, 12.0f * s).toNearestInt(),
                    juce::Justification::centred, true);
    }
}

void THDChartComponent::paintChart (juce::Graphics& g, juce::Rectangle<float> area, const THDChartSnapshot& snapshot,
                                    style::AccentColorRole accentRole, float scale)
{
    const auto accent = style::colourFor (accentRole);
    const auto layout = layoutFor (area, scale);

    paintHeader (g, area, layout, snapshot, accent, scale);
    paintGrid (g, area, layout, scale);
    paintHarmonics (g, area, layout, snapshot, accent, scale);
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
    scale = juce::jmax (newScale, 0.25f);
    repaint();
}

void THDChartComponent::paint (juce::Graphics& g)
{
    paintChart (g, getLocalBounds().toFloat(), snapshot, accentRole, scale);
}

} // namespace quarnwell::ui_pro::controls

/*
 * A segmented level strip. setLevelsAt advances one clock for both bars, applies the shared rise
 * and fall rule, and repaints only the segments that turned on or off. layoutFor is the single
 * source of geometry, used both by that partial repaint and by paint, so the two always agree on
 * where segments lie. paint draws the track, captions, bars, optional gain-reduction column and
 * scale, skipping text outside the clip region.
 */
#include "ui_pro/controls/MeterStrip.h"

#include "ui_pro/controls/MeterScale.h"
#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
constexpr int innerPadding = 4;
constexpr int columnGap = 4;

struct SegmentMetrics
{
    float pitch, thickness;
};

// Segment pitch is height / 32. A one-pixel gap is left only when the pitch exceeds 4, e.g. a
// height of 160 gives pitch 5 and thickness 4, while 96 gives pitch 3 and thickness 3 with no gap.
SegmentMetrics segmentMetrics (int height)
{
    const float pitch = (float) height / (float) MeterStrip::numSegments;
    return { pitch, juce::jmax (1.0f, pitch - (pitch > 4.0f ? 1.0f : 0.0f)) };
}

void fillSegment (juce::Graphics& g, juce::Rectangle<float> segment, juce::Colour colour, bool lit)
{
    g.setColour (colour);
    g.fillRect (segment);
    if (lit)
    {
        g.setColour (meterScale::segmentHighlight);
        // A highlight across the top 30 % of a lit segment, at least one pixel high.
        g.fillRect (segment.withHeight (juce::jmax (1.0f, 0.3f * segment.getHeight())));
    }
}
} // namespace

MeterStrip::MeterStrip()
{
    setInterceptsMouseClicks (false, false);
}

MeterStrip::~MeterStrip() = default;

//==============================================================================
void MeterStrip::setLevels (float inLinear, float outLinear)
{
    setLevelsAt (inLinear, outLinear, juce::Time::getMillisecondCounterHiRes());
}

void MeterStrip::setLevelsAt (float inLinear, float outLinear, double nowMs)
{
    // One elapsed time is computed and shared, so both bars fall by the same amount.
    const double elapsed = meterScale::advanceClock (lastUpdateMs, nowMs);
    const float newInDb = meterScale::follow (inDb, meterScale::linearToMeterDb (inLinear), elapsed);
    const float newOutDb = meterScale::follow (outDb, meterScale::linearToMeterDb (outLinear), elapsed);

    // A bar shows only how many segments are lit: repaint just the segments
    // that came on or went off, in the bar they belong to.
    const auto layout = layoutFor (getLocalBounds(), showGainReduction);
    const auto repaintChange = [this, &layout] (int column, float fromDb, float toDb)
    {
        const int from = meterScale::litSegmentCount (fromDb, numSegments);
        const int to = meterScale::litSegmentCount (toDb, numSegments);
        if (from == to)
            return;
        // Lit segments fill the bar from the bottom: segment i (from the top)
        // is lit while fewer than numSegments - i segments are dark.
        const auto metrics = segmentMetrics (layout.barHeight);
        // For example, going from 10 to 14 lit segments gives firstRow 18 and lastRow 21, so four
        // segment rows are repainted. The integer container is grown by one pixel to cover
        // rounding.
        const int firstRow = numSegments - juce::jmax (from, to), lastRow = numSegments - juce::jmin (from, to) - 1;
        const juce::Rectangle<float> rows (
            (float) layout.columnX[column], (float) layout.barTop + (float) firstRow * metrics.pitch,
            (float) layout.columnWidth, (float) (lastRow - firstRow) * metrics.pitch + metrics.thickness);
        repaint (rows.getSmallestIntegerContainer().expanded (1));
    };
    repaintChange (0, inDb, newInDb);
    repaintChange (1, outDb, newOutDb);
    // The levels are stored after the repaint requests; painting happens later and reads these new
    // values.
    inDb = newInDb;
    outDb = newOutDb;
}

void MeterStrip::setGainReduction (float dB)
{
    // A non-finite value reads as 0, the sign is dropped, and the magnitude is capped at 36. This
    // setter only ever turns the column on.
    const float cleaned = std::isfinite (dB) ? juce::jmin (std::abs (dB), meterScale::maxGainReductionDb) : 0.0f;
    const bool wasShown = showGainReduction;
    showGainReduction = true;

    // Once the column is shown, changes under 0.01 dB are ignored. The first call always repaints
    // because the layout changes from two columns to three.
    if (wasShown && std::abs (cleaned - gainReductionDb) < 0.01f)
        return;

    gainReductionDb = cleaned;
    repaint();
}

void MeterStrip::setColours (juce::Colour in, juce::Colour out)
{
    // Like the other setters, this skips the repaint when nothing changed.
    if (in == inColour && out == outColour)
        return;

    inColour = in;
    outColour = out;
    repaint();
}

void MeterStrip::setGainReductionColour (juce::Colour colour)
{
    if (colour == gainReductionColour)
        return;

    gainReductionColour = colour;
    repaint();
}

void MeterStrip::setCaptions (juce::String in, juce::String out)
{
    if (in == inCaption && out == outCaption)
        return;

    inCaption = std::move (in);
    outCaption = std::move (out);
    repaint();
}

//==============================================================================
MeterStrip::Layout MeterStrip::layoutFor (juce::Rectangle<int> bounds, bool withGainReduction)
{
    Layout layout;
    const int ix = bounds.getX() + innerPadding;
    const int iy = bounds.getY() + innerPadding;
    const int iw = juce::jmax (0, bounds.getWidth() - 2 * innerPadding);
    const int ih = juce::jmax (0, bounds.getHeight() - 2 * innerPadding);

    layout.captionTop = iy;
    layout.captionHeight = juce::jmin (14, ih);
    int rest = ih - layout.captionHeight;

    layout.scaleWidth = juce::jmin (28, iw);
    const int barAreaWidth = iw - layout.scaleWidth;
    layout.scaleX = ix + barAreaWidth;

    const int gap = juce::jmin (2, rest);
    rest -= gap;
    layout.barTop = iy + layout.captionHeight + gap;
    layout.barHeight = rest - juce::jmin (18, rest);

    const int columns = withGainReduction ? 3 : 2;
    const int maximumWidth = withGainReduction ? 15 : 24;
    layout.columnWidth =
        juce::jmin (maximumWidth, juce::jmax (1, (barAreaWidth - columnGap * (columns - 1)) / columns));
    layout.totalWidth = columns * layout.columnWidth + columnGap * (columns - 1);
    layout.columnX[0] = ix + juce::jmax (0, (barAreaWidth - layout.totalWidth) / 2);
    layout.columnX[1] = layout.columnX[0] + layout.columnWidth + columnGap;
    layout.columnX[2] = layout.columnX[1] + layout.columnWidth + columnGap;
    return layout;
}

void MeterStrip::paintSegmentBar (juce::Graphics& g, juce::Rectangle<int> bar, float levelDb, juce::Colour colour)
{
    const auto metrics = segmentMetrics (bar.getHeight());
    const int count = meterScale::litSegmentCount (levelDb, numSegments);

    for (int i = 0; i < numSegments; ++i)
    {
        // Segment i counts from the top, while lighting fills from the bottom.
        const bool lit = numSegments - 1 - i < count;
        // edge is the level at the segment's upper boundary. Segments 0 to 3 have edges at or
        // above +6 (segment 3 is at +6.375) and are red; segments 4 to 6 are amber; the rest use
        // the bar colour.
        const float edge = (float) (numSegments - i) / (float) numSegments * meterScale::spanDb + meterScale::floorDb;
        const juce::Rectangle<float> segment ((float) bar.getX(), (float) bar.getY() + (float) i * metrics.pitch,
                                              (float) bar.getWidth(), metrics.thickness);
        fillSegment (g, segment, lit ? meterScale::litSegmentColour (edge, colour) : meterScale::unlitSegment, lit);
    }
}

void MeterStrip::paintGainReduction (juce::Graphics& g, juce::Rectangle<int> column) const
{
    const auto metrics = segmentMetrics (column.getHeight());
    const float t = juce::jlimit (0.0f, 1.0f, gainReductionDb / meterScale::maxGainReductionDb);
    const int count = (int) std::round (t * (float) numSegments);

    for (int i = 0; i < numSegments; ++i)
    {
        // Gain reduction lights downward from the top, e.g. 18 dB lights the top 16 segments.
        const bool lit = i < count;
        const juce::Rectangle<float> segment ((float) column.getX(), (float) column.getY() + (float) i * metrics.pitch,
                                              (float) column.getWidth(), metrics.thickness);
        fillSegment (g, segment, lit ? gainReductionColour : meterScale::unlitSegment, lit);
    }
}

void MeterStrip::paintScale (juce::Graphics& g, const Layout& layout)
{
    // The tested area runs from y 0 to 8 pixels under the bars, so the scale's text is skipped
    // when only the bars are being repainted.
    if (! g.clipRegionIntersects ({ layout.scaleX, 0, layout.scaleWidth, layout.barTop + layout.barHeight + 8 }))
        return;

    g.setColour (style::palette().textPrimary);
    g.setFont (style::sansFont (10.0f));

    const int barBottom = layout.barTop + layout.barHeight;
    for (int v = 12; v >= -48; v -= 12)
    {
        // Each 14-pixel label box is centred on its level, so the -48 label sits 7 pixels above
        // and below the bar bottom. The labels run from +12 down to -48 in 12 dB steps; only
        // positive values get a "+".
        const int labelY = juce::roundToInt ((float) barBottom
                                             - (float) (v + 48) / meterScale::spanDb * (float) layout.barHeight - 7.0f);
        const auto text = v > 0 ? "+" + juce::String (v) : juce::String (v);
        g.drawText (text, juce::Rectangle<int> (layout.scaleX, labelY, layout.scaleWidth - 2, 14),
                    juce::Justification::centredRight, true);
    }
}

void MeterStrip::paint (juce::Graphics& g)
{
    const auto layout = layoutFor (getLocalBounds(), showGainReduction);
    const int cw = layout.columnWidth, bt = layout.barTop, bh = layout.barHeight;

    // The track extends 2 pixels around all columns, including the gain-reduction column when it
    // is shown.
    primitives::paintMeterTrack (g,
                                 juce::Rectangle<float> ((float) layout.columnX[0] - 2.0f, (float) bt - 2.0f,
                                                         (float) layout.totalWidth + 4.0f, (float) bh + 4.0f),
                                 2.0f);

    const auto captionBox = [&layout, cw] (int column)
    { return juce::Rectangle<int> (layout.columnX[column], layout.captionTop, cw, layout.captionHeight); };
    // Text is laid out even where it is clipped away: skip it when a repaint of the bars leaves it out.
    if (g.clipRegionIntersects ({ 0, layout.captionTop, getWidth(), layout.captionHeight }))
    {
        g.setColour (style::palette().textPrimary);
        g.setFont (style::sansFont (10.5f, true));
        g.drawText (inCaption, captionBox (0), juce::Justification::centred, true);
        g.drawText (outCaption, captionBox (1), juce::Justification::centred, true);
        if (showGainReduction)
            g.drawText ("GR", captionBox (2), juce::Justification::centred, true);
    }

    // The bars use the same column positions that the partial repaint in setLevelsAt computed.
    paintSegmentBar (g, { layout.columnX[0], bt, cw, bh }, inDb, inColour);
    paintSegmentBar (g, { layout.columnX[1], bt, cw, bh }, outDb, outColour);
    if (showGainReduction)
        paintGainReduction (g, { layout.columnX[2], bt, cw, bh });

    paintScale (g, layout);
}

} // namespace quarnwell::ui_pro::controls

/*
 * Draws a spectrum chart with logarithmic frequency: input, output and difference traces from a
 * snapshot, plus caller-supplied extra traces, and a clickable row of legend chips at the top
 * right. The component keeps the snapshot, visibility, trace config, extra traces, accent role and
 * scale as members; each setter stores its value and repaints, and paint hands them to the static
 * paintChart. paintChart builds every trace path once through tracesFor, then has forEachClipRun
 * call paintTraceWithin for each run of repainted strips, so a run only fills and strokes points
 * near it. Painting, hit testing and chip bounds all rebuild the legend entries from the same
 * config, which keeps chip order and indices in step. mouseDown toggles the clicked entry and
 * reports the change through the callbacks.
 */
#include "ui_pro/controls/SpectrumChartComponent.h"

#include "ui_pro/primitives/ClipRuns.h"
#include "ui_pro/style/DesignTokens.h"
#include "ui_pro/style/FontFactory.h"

#include <algorithm>
#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
// Level traces use these alphas and widths, and difference traces use the others. tracesFor falls
// back to these widths when an extra trace gives no positive stroke width.
constexpr float levelFillAlpha = 0.62f;
constexpr float levelStroke = 1.15f;
constexpr float differenceAlpha = 0.88f;
constexpr float differenceStroke = 1.45f;
// A moving spectrum repaints in strips this wide; the traces are painted
// over the rectangles those strips make up, one at a time.
constexpr int paintColumnWidth = 16;

// Keeps only the vertices of move and line elements. buildTracePath emits nothing else, so the
// result lists the path's points in order.
std::vector<juce::Point<float>> pointsOf (const juce::Path& line)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator i (line); i.next();)
        if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (i.x1, i.y1);
    return points;
}

bool isDifferenceKind (int kind)
{
    // Kind 1 is a signed difference trace and kind 2 a positive-only one. Any other kind is drawn
    // as a level trace in buildTracePath.
    return kind == 1 || kind == 2;
}

juce::Colour orAccent (juce::Colour colour, juce::Colour accent)
{
    // A fully transparent colour counts as unset and takes the accent instead.
    return colour.isTransparent() ? accent : colour;
}

bool snapshotHasTraces (const SpectrumChartSnapshot& snapshot)
{
    // The output array may be null here; the output and difference traces check for it on their
    // own.
    return snapshot.hasData && snapshot.numBins >= 2 && snapshot.inputDb != nullptr;
}

bool extraTraceHasData (const SpectrumChartExtraTrace& trace)
{
    return trace.values != nullptr && trace.numValues >= 2;
}

/** Whether the chart draws traces; without them it says it waits for audio. */
bool hasSomethingToShow (const SpectrumChartSnapshot& snapshot, const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    return snapshotHasTraces (snapshot) || std::any_of (extraTraces.begin(), extraTraces.end(), extraTraceHasData);
}
} // namespace

SpectrumChartComponent::SpectrumChartComponent()
{
    setWantsKeyboardFocus (false);
}

SpectrumChartComponent::~SpectrumChartComponent() = default;

//==============================================================================
float SpectrumChartComponent::defaultBinFrequency (size_t i, size_t n)
{
    // With zero or one bins, every bin sits at minFrequency.
    if (n <= 1)
        return minFrequency;
    // Bins are spaced evenly in log frequency over three decades: bin i of n sits at
    // minFrequency·1000^(i/(n−1)). For n = 3, the middle bin lands at about 31.6 times
    // minFrequency.
    return minFrequency * std::pow (1000.0f, (float) i / (float) (n - 1));
}

float SpectrumChartComponent::frequencyToX (float frequency, juce::Rectangle<float> area)
{
    // Non-finite or non-positive frequencies, and an empty area, all map to the left edge.
    if (! std::isfinite (frequency) || frequency <= 0.0f || area.getWidth() <= 0.0f)
        return area.getX();

    // Gives the fraction of the three decades above minFrequency. Ten times minFrequency lands one
    // third of the way across, and frequencies outside the range clamp to the edges.
    const float proportion = std::log (frequency / minFrequency) / std::log (1000.0f);
    return area.getX() + area.getWidth() * juce::jlimit (0.0f, 1.0f, proportion);
}

float SpectrumChartComponent::levelToY (float value, juce::Rectangle<float> area, float lo, float hi)
{
    const float clamped = juce::jlimit (lo, hi, value);
    // lo maps to the bottom edge and hi to the top. The value is clamped first, so out-of-range
    // levels sit on an edge; a value midway between lo and hi lands at the vertical centre.
    return area.getY() + area.getHeight() - (clamped - lo) / (hi - lo) * area.getHeight();
}

float SpectrumChartComponent::highFrequencyFade (float frequency)
{
    // No fade at or below 18 kHz, then a linear fall to zero at 20 kHz; for example, 19 kHz gives
    // 0.5.
    if (! std::isfinite (frequency) || frequency <= 18000.0f)
        return 1.0f;
    return 1.0f - juce::jlimit (0.0f, 1.0f, (frequency - 18000.0f) / 2000.0f);
}

float SpectrumChartComponent::signedDifference (float difference, float frequency)
{
    const float d = std::isfinite (difference) ? difference : 0.0f;
    // Non-finite differences count as 0. The value is faded by frequency, then clamped to plus or
    // minus differenceRangeDb.
    return juce::jlimit (-differenceRangeDb, differenceRangeDb, d * highFrequencyFade (frequency));
}

float SpectrumChartComponent::positiveDifference (float difference, float frequency)
{
    const float d = std::isfinite (difference) ? difference : 0.0f;
    // Negative differences become 0 before the fade, so the result stays between 0 and
    // differenceRangeDb.
    return juce::jmin (differenceRangeDb, juce::jmax (d, 0.0f) * highFrequencyFade (frequency));
}

bool SpectrumChartComponent::isSilentTrace (const float* values, size_t n)
{
    // A null array counts as silent. Otherwise the trace is silent unless at least one finite
    // value is above silenceThresholdDb.
    if (values == nullptr)
        return true;

    for (size_t i = 0; i < n; ++i)
        if (std::isfinite (values[i]) && values[i] > silenceThresholdDb)
            return false;
    return true;
}

int SpectrumChartComponent::legendChipWidth (const juce::String& label)
{
    // A chip is 7 pixels per character plus 24, and at least 48: "IN" and "OUT" get 48, "DIFF"
    // gets 52.
    return juce::jmax (48, 7 * label.length() + 24);
}

//==============================================================================
juce::Path SpectrumChartComponent::buildTracePath (juce::Rectangle<float> area, const float* values, size_t count,
                                                   const std::function<float (size_t)>& binFrequency, int kind,
                                                   bool tilt)
{
    juce::Path path;
    // An empty path is dropped by the add lambda in tracesFor, so such a trace is never painted.
    if (values == nullptr || count < 2)
        return path;

    // Capping at maxBins bounds the work done and matches the fixed buffer in buildDifferencePath.
    const size_t n = juce::jmin (count, maxBins);
    // Tilt applies only to level traces that are not silent, so a silent trace stays flat on the
    // floor.
    const bool tiltActive = tilt && ! isDifferenceKind (kind) && ! isSilentTrace (values, n);

    // Each kind has its own vertical range: level traces span floor to ceiling, signed differences
    // span ±range with zero at mid-height, and positive differences span 0 to range.
    float lo = levelFloorDb, hi = levelCeilingDb;
    if (kind == 1)
        lo = -differenceRangeDb, hi = differenceRangeDb;
    else if (kind == 2)
        lo = 0.0f, hi = differenceRangeDb;

    bool started = false;
    for (size_t i = 0; i < n; ++i)
    {
        // Uses the caller's frequency mapping when one is given; otherwise bins are log-spaced
        // over n.
        const float f = binFrequency ? binFrequency (i) : defaultBinFrequency (i, n);
        // Invalid frequencies are skipped. The first bin above maxFrequency ends the trace, so
        // bins are expected in rising frequency order.
        if (! std::isfinite (f) || f <= 0.0f)
            continue;
        if (f > maxFrequency)
            break;

        float d;
        if (kind == 2)
            d = positiveDifference (values[i], f);
        else if (kind == 1)
            d = signedDifference (values[i], f);
        else
        {
            // Non-finite levels and levels below the floor are drawn at the floor.
            d = std::isfinite (values[i]) ? juce::jmax (values[i], levelFloorDb) : levelFloorDb;
            // The tilt pivots at 1 kHz, adding tiltDbPerOctave for each octave above it and
            // subtracting for each octave below; at 4 kHz it adds twice the slope. Values at or
            // below the silence threshold are left untilted.
            if (tiltActive && d > silenceThresholdDb)
                d += tiltDbPerOctave * std::log2 (f / 1000.0f);
        }

        const juce::Point<float> point (frequencyToX (f, area), levelToY (d, area, lo, hi));
        // The first valid point starts the path. Skipped bins leave no gap, because the next valid
        // point joins straight on.
        if (started)
            path.lineTo (point);
        else
            path.startNewSubPath (point);
        started = true;
    }
    return path;
}

void SpectrumChartComponent::paintTrace (juce::Graphics& g, juce::Rectangle<float> area, const PaintedTrace& trace)
{
    // With no run to limit it, the fill closes across the whole area.
    paintTrace (g, area, trace, area);
}

void SpectrumChartComponent::paintTrace (juce::Graphics& g, juce::Rectangle<float> closing, const PaintedTrace& trace,
                                         juce::Rectangle<float> area)
{
    // The fill is drawn before the stroke, so the line sits on top of its own shading.
    if (trace.filled)
        fillUnder (g, closing, trace, area);
    strokeLine (g, trace.line, trace);
}

void SpectrumChartComponent::fillUnder (juce::Graphics& g, juce::Rectangle<float> closing, const PaintedTrace& trace,
                                        juce::Rectangle<float> area)
{
    // Closes the shape down to fillBase at closing's right edge, back along the base to closing's
    // left edge, and up to the first point.
    auto filled = trace.line;
    filled.lineTo (closing.getRight(), trace.fillBase);
    filled.lineTo (closing.getX(), trace.fillBase);
    filled.closeSubPath();

    // The gradient spans the full chart area whatever closing's width is, so fills painted strip
    // by strip blend into one seamless shade.
    g.setGradientFill (juce::ColourGradient (trace.colour.withAlpha (0.22f), area.getCentreX(), area.getY(),
                                             trace.colour.withAlpha (0.02f), area.getCentreX(), area.getBottom(),
                                             false));
    g.fillPath (filled);
}

void SpectrumChartComponent::strokeLine (juce::Graphics& g, const juce::Path& line, const PaintedTrace& trace)
{
    // Empty paths are skipped before any colour is set.
    if (line.isEmpty())
        return;
    g.setColour (trace.colour.withAlpha (trace.alpha));
    g.strokePath (
        line, juce::PathStrokeType (trace.strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SpectrumChartComponent::paintTraceWithin (juce::Graphics& g, juce::Rectangle<float> area,
                                               const PaintedTrace& trace, juce::Rectangle<int> run)
{
    // Beyond this reach of the run, a point's line, its joints and its caps
    // leave the run's pixels alone.
    const float reach = trace.strokeWidth + 4.0f;
    const auto& points = trace.points;
    const size_t n = points.size();
    // With fewer than two cached points there is nothing to trim, so the whole trace is painted.
    if (n < 2)
    {
        paintTrace (g, area, trace);
        return;
    }
    // Narrows the points to first..last, keeping one point beyond reach on each side. Example: run
    // x 32 to 48, reach 5.15, points at x 10, 20, 30, 40: first stops at 1 (x = 20) because the
    // next point, 30, is not left of 26.85.
    size_t first = 0, last = n - 1;
    while (first + 1 < n && points[first + 1].x < (float) run.getX() - reach)
        ++first;
    while (last > first + 1 && points[last - 1].x > (float) run.getRight() + reach)
        --last;

    // An untrimmed trace can reuse the original path instead of rebuilding it.
    const bool whole = first == 0 && last == n - 1;
    if (trace.filled)
    {
        // The fill closes along the run's neighbours, or at the chart's edge
        // where the whole line closes.
        PaintedTrace part { {}, {}, trace.colour, trace.filled, trace.fillBase, trace.alpha, trace.strokeWidth };
        if (whole)
            part.line = trace.line;
        else
        {
            part.line.preallocateSpace ((int) (3 * (last - first + 4)));
            part.line.startNewSubPath (points[first]);
            for (size_t i = first + 1; i <= last; ++i)
                part.line.lineTo (points[i]);
        }
        // Interior ends close at the kept points' x, which lie beyond reach of the run. The
        // trace's real ends close at the chart edges, just as the whole fill does.
        const auto closing = area.withLeft (first == 0 ? area.getX() : points[first].x)
                                 .withRight (last == n - 1 ? area.getRight() : points[last].x);
        fillUnder (g, closing, part, area);
    }

    // The line: only its pieces that come within reach of the run's rows as
    // well as its columns, each with the pieces next to it, so that its caps
    // lie out of reach and its joints near the run are the whole line's.
    const auto nearRun = run.toFloat().expanded (reach);
    const auto isNear = [&points, nearRun] (size_t i)
    {
        const auto a = points[i], b = points[i + 1]; // a flat piece's bounds are empty
        return juce::jmin (a.x, b.x) <= nearRun.getRight() && juce::jmax (a.x, b.x) >= nearRun.getX()
               && juce::jmin (a.y, b.y) <= nearRun.getBottom() && juce::jmax (a.y, b.y) >= nearRun.getY();
    };
    juce::Path line;
    line.preallocateSpace ((int) (3 * (last - first + 4)));
    bool open = false, everySegment = whole;
    for (size_t i = first; i < last; ++i)
    {
        // A piece is drawn when it, or a neighbour within first..last, comes near the run. That
        // way the joints near the run and the caps beyond reach match those of the whole line.
        const bool drawn = isNear (i) || (i > first && isNear (i - 1)) || (i + 1 < last && isNear (i + 1));
        if (! drawn)
        {
            // A skipped piece breaks the subpath, so the next drawn piece starts a new one.
            open = false;
            everySegment = false;
            continue;
        }
        if (! open)
            line.startNewSubPath (points[i]);
        line.lineTo (points[i + 1]);
        open = true;
    }
    // If no piece was skipped on an untrimmed trace, the original path is stroked, so the result
    // is identical to a full paint.
    strokeLine (g, everySegment ? trace.line : line, trace);
}

juce::Path SpectrumChartComponent::buildDifferencePath (juce::Rectangle<float> area,
                                                        const SpectrumChartSnapshot& snapshot, size_t len)
{
    // A difference needs both the input and the output levels.
    if (snapshot.inputDb == nullptr || snapshot.outputDb == nullptr)
        return {};

    len = juce::jmin (len, maxBins);
    const auto& binFrequency = snapshot.binFrequency;

    // Fixed stack buffer; len was capped to maxBins just above, so the loop stays inside it.
    float difference[maxBins];
    for (size_t i = 0; i < len; ++i)
    {
        const float f = binFrequency ? binFrequency (i) : defaultBinFrequency (i, len);
        const float a = std::isfinite (snapshot.inputDb[i]) ? snapshot.inputDb[i] : levelFloorDb;
        const float b = std::isfinite (snapshot.outputDb[i]) ? snapshot.outputDb[i] : levelFloorDb;
        // When both levels are under differenceGateDb, the difference is forced to 0, so noise
        // near the floor draws flat. Otherwise it is output minus input, positive where the output
        // is louder.
        const float raw = juce::jmax (a, b) < differenceGateDb ? 0.0f : b - a;
        difference[i] = signedDifference (raw, f);
    }

    // The stored values pass the fade once more on their way into the path.
    return buildTracePath (area, difference, len, binFrequency, 1, false);
}

//==============================================================================
std::vector<SpectrumChartComponent::LegendEntry> SpectrumChartComponent::buildLegendEntries (
    SpectrumChartVisibility visibility, juce::Colour accent, const SpectrumChartTraceConfig& config,
    const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    std::vector<LegendEntry> entries;
    // Built-in entries come first in the order IN, OUT, DIFF, with fixed indices 0, 1 and 2
    // whether or not the others are enabled.
    if (config.inputEnabled)
        entries.push_back ({ "IN", config.inputColour, visibility.showInput, 0 });
    if (config.outputEnabled)
        entries.push_back ({ "OUT", config.outputColour, visibility.showOutput, 1 });
    if (config.diffEnabled)
        entries.push_back ({ "DIFF", orAccent (config.diffColour, accent), visibility.showDiff, 2 });

    // Extra traces take index 3 plus their position in extraTraces, counting hidden-from-legend
    // ones, so mouseDown can map an index straight back to the vector.
    for (size_t i = 0; i < extraTraces.size(); ++i)
    {
        const auto& trace = extraTraces[i];
        if (trace.showInLegend)
            entries.push_back ({ trace.name.isEmpty() ? juce::String ("TRACE") : trace.name,
                                 orAccent (trace.colour, accent), trace.visible, 3 + i });
    }
    return entries;
}

std::vector<juce::Rectangle<int>> SpectrumChartComponent::layoutLegend (juce::Rectangle<float> area,
                                                                        const std::vector<LegendEntry>& entries)
{
    std::vector<juce::Rectangle<int>> chips;
    if (entries.empty())
        return chips;

    // The chips are right-aligned: their total width plus the gaps is laid out leftward from the
    // area's right edge. IN plus OUT take 96 pixels plus one gap.
    int total = legendChipGap * ((int) entries.size() - 1);
    for (const auto& entry : entries)
        total += legendChipWidth (entry.label);

    int x = juce::roundToInt (area.getX() + area.getWidth() - (float) total);
    const int y = juce::roundToInt (area.getY() + (float) legendTopOffset);
    for (const auto& entry : entries)
    {
        const int w = legendChipWidth (entry.label);
        chips.emplace_back (x, y, w, legendChipHeight);
        x += w + legendChipGap;
    }
    return chips;
}

void SpectrumChartComponent::paintLegend (juce::Graphics& g, juce::Rectangle<float> area,
                                          const std::vector<LegendEntry>& entries, float scale)
{
    const auto& palette = style::palette();
    const auto chips = layoutLegend (area, entries);
    g.setFont (style::sansFont (10.0f * scale, true));

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        const auto r = chips[i].toFloat();
        const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

        // Visible entries get a faint tint of their colour; hidden ones get a dark, nearly opaque
        // chip.
        g.setColour (entry.visible ? entry.colour.withAlpha (0.13f) : juce::Colour (0xFF05080Au).withAlpha (0.78f));
        g.fillRoundedRectangle (r, 3.0f);

        g.setColour (entry.visible ? entry.colour.withAlpha (0.70f) : palette.border.withAlpha (0.48f));
        g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f,
                                0.8f);

        g.setColour (entry.visible ? entry.colour : entry.colour.withAlpha (0.24f));
        // A 7-pixel colour dot sits at the chip's left, dimmed when the entry is hidden.
        g.fillEllipse (x + 4.0f, y + 6.0f, 7.0f, 7.0f);

        // Hidden entries are also struck through with a diagonal line across the chip.
        if (! entry.visible)
        {
            g.setColour (palette.textMuted.withAlpha (0.58f));
            g.drawLine (x + 3.0f, y + 15.0f, x + w - 5.0f, y + 4.0f, 1.0f);
        }

        g.setColour (entry.visible ? palette.textPrimary.withAlpha (0.9f) : palette.textMuted.withAlpha (0.52f));
        // The label starts 14 pixels in, clear of the dot, and is ellipsised if it does not fit.
        g.drawText (entry.label, juce::Rectangle<float> (x + 14.0f, y, juce::jmax (w - 14.0f, 0.0f), h),
                    juce::Justification::centredLeft, true);
    }
}

//==============================================================================
std::vector<SpectrumChartComponent::PaintedTrace> SpectrumChartComponent::tracesFor (
    juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot, SpectrumChartVisibility visibility,
    style::AccentColorRole accentRole, const SpectrumChartTraceConfig& config,
    const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    std::vector<PaintedTrace> traces;
    // The add lambda drops empty paths. It sets the fill base at mid-height, the zero line, for
    // signed differences and at the bottom otherwise. It uses the kind's default stroke when none
    // is positive, and caches the points for paintTraceWithin.
    const auto add =
        [&traces, area] (juce::Path line, juce::Colour colour, bool fill, int kind, float alpha, float strokeWidth)
    {
        if (line.isEmpty())
            return;
        const float base = kind == 1 ? area.getY() + area.getHeight() - 0.5f * area.getHeight() : area.getBottom();
        const float width =
            strokeWidth > 0.0f ? strokeWidth : (isDifferenceKind (kind) ? differenceStroke : levelStroke);
        auto points = pointsOf (line);
        traces.push_back ({ std::move (line), std::move (points), colour, fill, base, alpha, width });
    };

    if (snapshotHasTraces (snapshot))
    {
        // Traces are added in the order input, output, difference, then extras; each run paints
        // them in this order, so later ones lie on top.
        const size_t len = juce::jmin (snapshot.numBins, maxBins);
        const auto& frequencyOf = snapshot.binFrequency;

        if (config.inputEnabled && visibility.showInput)
            add (buildTracePath (area, snapshot.inputDb, len, frequencyOf, 0, true), config.inputColour, true, 0,
                 levelFillAlpha, levelStroke);

        // The output and difference traces are skipped when the snapshot has no output array.
        if (config.outputEnabled && visibility.showOutput && snapshot.outputDb != nullptr)
            add (buildTracePath (area, snapshot.outputDb, len, frequencyOf, 0, true), config.outputColour, true, 0,
                 levelFillAlpha, levelStroke);

        if (config.diffEnabled && visibility.showDiff && snapshot.outputDb != nullptr)
            add (buildDifferencePath (area, snapshot, len), orAccent (config.diffColour, style::colourFor (accentRole)),
                 false, 1, differenceAlpha, differenceStroke);
    }

    // Extra traces draw whether or not the snapshot has data, as long as they are visible and have
    // at least two values.
    for (const auto& trace : extraTraces)
        if (trace.visible && extraTraceHasData (trace))
            add (buildTracePath (area, trace.values, trace.numValues, trace.binFrequency, trace.kind, trace.tilt),
                 orAccent (trace.colour, style::colourFor (accentRole)), trace.fill, trace.kind, trace.alpha,
                 trace.strokeWidth);
    return traces;
}

primitives::MarkFootprint SpectrumChartComponent::traceFootprint (
    juce::Rectangle<float> area, const SpectrumChartSnapshot& snapshot, SpectrumChartVisibility visibility,
    style::AccentColorRole accentRole, const SpectrumChartTraceConfig& config,
    const std::vector<SpectrumChartExtraTrace>& extraTraces, int stripWidth)
{
    // Beyond a line's half width, the edge's smoothing reaches at most a
    // pixel, and two at half scale.
    constexpr float smoothing = 2.5f;
    primitives::MarkFootprint footprint;
    // The bounds are the area grown by the widest default stroke plus smoothing. The last argument
    // is 1 when traces will be drawn and 0 when the waiting text will be.
    footprint.reset (area.expanded (differenceStroke + smoothing).getSmallestIntegerContainer(), stripWidth,
                     hasSomethingToShow (snapshot, extraTraces) ? 1 : 0);
    for (const auto& trace : tracesFor (area, snapshot, visibility, accentRole, config, extraTraces))
    {
        // Each trace's reach is half its stroke width plus the smoothing margin.
        const float reach = 0.5f * trace.strokeWidth + smoothing;
        // The trace's colour as painted, with its alpha folded in, serves as the mark kind.
        const auto kind = (int) trace.colour.withMultipliedAlpha (trace.alpha).getARGB();
        // Filled traces record the area under the line down to their base, across the chart's full
        // width.
        if (trace.filled)
            footprint.addFillUnder (trace.line, { area.getX(), trace.fillBase }, { area.getRight(), trace.fillBase },
                                    reach, kind);
        else
            footprint.addPath (trace.line, reach, kind);
    }
    return footprint;
}

//==============================================================================
void SpectrumChartComponent::paintChart (juce::Graphics& g, juce::Rectangle<float> area,
                                         const SpectrumChartSnapshot& snapshot, SpectrumChartVisibility visibility,
                                         style::AccentColorRole accentRole, float scale,
                                         SpectrumChartTraceConfig config,
                                         const std::vector<SpectrumChartExtraTrace>& extraTraces,
                                         const juce::RectangleList<int>* repaintedAreas)
{
    const auto accent = style::colourFor (accentRole);
    const auto legend = buildLegendEntries (visibility, accent, config, extraTraces);

    // With nothing to draw, only the waiting text and the legend are painted; the baseline is left
    // out.
    if (! hasSomethingToShow (snapshot, extraTraces))
    {
        g.setFont (style::sansFont (12.0f * scale, true));
        g.setColour (style::palette().textMuted.withAlpha (0.5f));
        g.drawText ("WAITING FOR AUDIO", area.toNearestInt(), juce::Justification::centred, true);
        paintLegend (g, area, legend, scale);
        return;
    }

    // A 1-pixel accent baseline along the chart's bottom edge.
    g.setColour (accent.withAlpha (0.24f));
    g.fillRect (juce::Rectangle<float> (area.getX(), area.getBottom() - 1.0f, area.getWidth(), 1.0f));

    // A moving spectrum repaints many strips of the chart: each run of them
    // fills and strokes only the points that reach it.
    const auto traces = tracesFor (area, snapshot, visibility, accentRole, config, extraTraces);
    // The runs cover the area grown by one column width on each side, so traces near the chart's
    // edges are included. For each run, every trace is painted clipped to that run.
    primitives::forEachClipRun (
        g, area.getSmallestIntegerContainer().expanded (paintColumnWidth), paintColumnWidth,
        [&] (juce::Rectangle<int> run)
        {
            for (const auto& trace : traces)
                paintTraceWithin (g, area, trace, run);
        },
        repaintedAreas);

    // The legend is painted last, so the chips sit above the traces.
    paintLegend (g, area, legend, scale);
}

//==============================================================================
int SpectrumChartComponent::hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area)
{
    // These overloads hit-test with the default config and no extra traces.
    return hitTestLegend (p, area, SpectrumChartTraceConfig {}, {});
}

int SpectrumChartComponent::hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area,
                                           SpectrumChartTraceConfig config)
{
    return hitTestLegend (p, area, config, {});
}

int SpectrumChartComponent::hitTestLegend (juce::Point<int> p, juce::Rectangle<float> area,
                                           SpectrumChartTraceConfig config,
                                           const std::vector<SpectrumChartExtraTrace>& extraTraces)
{
    // The chip layout depends only on the labels, so empty visibility and a fixed accent give the
    // same chips as painting does.
    const auto entries = buildLegendEntries ({}, style::colourFor (style::linkedLaneRole), config, extraTraces);
    const auto chips = layoutLegend (area, entries);

    for (size_t i = 0; i < chips.size(); ++i)
        if (chips[i].contains (p))
            return (int) entries[i].index;
    return -1;
}

std::array<juce::Rectangle<int>, 3> SpectrumChartComponent::getLegendItemBounds (juce::Rectangle<float> area,
                                                                                 SpectrumChartTraceConfig config)
{
    const auto entries = buildLegendEntries ({}, style::colourFor (style::linkedLaneRole), config, {});
    const auto chips = layoutLegend (area, entries);

    // Slots are filled by entry index; a disabled built-in keeps an empty rectangle. No extras are
    // passed, so the indices stay within 0–2.
    std::array<juce::Rectangle<int>, 3> result;
    for (size_t i = 0; i < chips.size(); ++i)
        result[entries[i].index] = chips[i];
    return result;
}

//==============================================================================
void SpectrumChartComponent::setSnapshot (SpectrumChartSnapshot&& newSnapshot)
{
    snapshot = std::move (newSnapshot);
    repaint();
}

void SpectrumChartComponent::setVisibility (SpectrumChartVisibility newVisibility)
{
    visibility = newVisibility;
    repaint();
}

void SpectrumChartComponent::setTraceConfig (SpectrumChartTraceConfig newConfig)
{
    traceConfig = newConfig;
    repaint();
}

void SpectrumChartComponent::setExtraTraces (std::vector<SpectrumChartExtraTrace>&& traces)
{
    extraTraces = std::move (traces);
    repaint();
}

void SpectrumChartComponent::clearExtraTraces()
{
    extraTraces.clear();
    repaint();
}

void SpectrumChartComponent::setExtraTraceVisible (size_t index, bool visible)
{
    // Indices beyond the list are ignored without a repaint.
    if (index >= extraTraces.size())
        return;

    extraTraces[index].visible = visible;
    repaint();
}

void SpectrumChartComponent::setInputEnabled (bool enabled)
{
    traceConfig.inputEnabled = enabled;
    repaint();
}

void SpectrumChartComponent::setOutputEnabled (bool enabled)
{
    traceConfig.outputEnabled = enabled;
    repaint();
}

void SpectrumChartComponent::setDiffEnabled (bool enabled)
{
    traceConfig.diffEnabled = enabled;
    repaint();
}

void SpectrumChartComponent::setInputColour (juce::Colour colour)
{
    traceConfig.inputColour = colour;
    repaint();
}

void SpectrumChartComponent::setOutputColour (juce::Colour colour)
{
    traceConfig.outputColour = colour;
    repaint();
}

void SpectrumChartComponent::setDiffColour (juce::Colour colour)
{
    traceConfig.diffColour = colour;
    repaint();
}

void SpectrumChartComponent::setAccentRole (style::AccentColorRole role)
{
    accentRole = role;
    repaint();
}

void SpectrumChartComponent::setScale (float newScale)
{
    // The scale is floored at 0.25 so the legend and waiting text never shrink below a quarter
    // size.
    scale = juce::jmax (newScale, 0.25f);
    repaint();
}

//==============================================================================
void SpectrumChartComponent::paint (juce::Graphics& g)
{
    // The chart fills the component's whole local bounds.
    paintChart (g, getLocalBounds().toFloat(), snapshot, visibility, accentRole, scale, traceConfig, extraTraces);
}

void SpectrumChartComponent::mouseDown (const juce::MouseEvent& e)
{
    const int index = hitTestLegend (e.getPosition(), getLocalBounds().toFloat(), traceConfig, extraTraces);
    if (index < 0)
        return;

    // Built-in entries flip their visibility flag, report the new visibility and repaint.
    if (index <= 2)
    {
        auto& flag = index == 0 ? visibility.showInput : (index == 1 ? visibility.showOutput : visibility.showDiff);
        flag = ! flag;
        if (onVisibilityChanged)
            onVisibilityChanged (visibility);
        repaint();
        return;
    }

    // Extra entries map back to extraTraces at index − 3; a stale index past the list's end is
    // ignored.
    const auto traceIndex = (size_t) index - 3;
    if (traceIndex >= extraTraces.size())
        return;

    auto& trace = extraTraces[traceIndex];
    trace.visible = ! trace.visible;
    if (onExtraTraceVisibilityChanged)
        onExtraTraceVisibilityChanged (traceIndex, trace.visible);
    repaint();
}

} // namespace quarnwell::ui_pro::controls

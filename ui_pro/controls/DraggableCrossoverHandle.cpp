/*
 * Draws one vertical crossover marker and converts between x positions and frequencies on a
 * logarithmic axis. A display range (min/max) and an allowed sub-range are stored. Every frequency
 * set through the setters, the drag or the gesture passes clampToAllowedRange, and storeFrequency
 * repaints and reports only real changes. A mouse drag runs mouseDown (hit test and onDragStart),
 * then mouseDrag (onFrequencyChanged per change), then mouseUp (onDragEnd), and
 * applyFrequencyGesture replays that same sequence for a given value.
 */
#include "ui_pro/controls/DraggableCrossoverHandle.h"

#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{
namespace
{
const juce::Colour idleLineColour (0xFF9BA1A8u);
// Pixel lengths alternating drawn, gap: 5 drawn, then 4 skipped.
const float dashPattern[] = { 5.0f, 4.0f };

/** The dashes of a line as one path, placed as Graphics::drawDashedLine()
    places them. Filled once, they are clipped once: dash by dash, a clip of
    many strips (a chart behind that moves) was cut out of each of them. */
juce::Path dashedLine (juce::Line<float> line, float thickness)
{
    juce::Path dashes;
    const juce::Point<double> delta ((line.getEnd() - line.getStart()).toDouble());
    const double length = delta.getDistanceFromOrigin();
    // Lines shorter than 0.1 px give an empty path; this also keeps 1 / length finite.
    if (length < 0.1)
        return dashes;

    const double step = 1.0 / length;
    int n = 0;
    for (double along = 0.0; along < 1.0;)
    {
        const double start = along;
        along += dashPattern[n] * step;
        n = (n + 1) % 2;
        // n has just flipped, so a segment is added only for the 5 px entries. For a 20 px line,
        // step is 0.05: dashes cover 0 to 0.25, 0.45 to 0.70 and 0.90 to 1.0, the last cut by
        // jmin.
        if ((n & 1) != 0)
            dashes.addLineSegment ({ line.getStart() + (delta * start).toFloat(),
                                     line.getStart() + (delta * juce::jmin (1.0, along)).toFloat() },
                                   thickness);
    }
    return dashes;
}
} // namespace

DraggableCrossoverHandle::DraggableCrossoverHandle()
{
    // The width equals 2 * halfStripWidth, the strip that mouseDown accepts.
    setSize (12, 200);
}

DraggableCrossoverHandle::~DraggableCrossoverHandle() = default;

//==============================================================================
void DraggableCrossoverHandle::setIndex (int newIndex)
{
    if (newIndex == index)
        return;

    index = newIndex;
    // The default still goes through the allowed range and fires no callback: with an allowed
    // range of 300 to 1000 Hz, index 0 lands on 300.
    frequency = clampToAllowedRange (index == 0 ? 250.0f : 2500.0f);
    repaint();
}

void DraggableCrossoverHandle::setFrequencyRange (FrequencyRange range)
{
    float minimum = range.minimum;
    float maximum = range.maximum;
    // A bad minimum becomes 20 Hz and a bad maximum becomes 1000 times the minimum, so {0, 0}
    // turns into 20 to 20000 Hz.
    if (! std::isfinite (minimum) || minimum <= 0.0f)
        minimum = 20.0f;
    if (! std::isfinite (maximum) || maximum <= minimum)
        maximum = minimum * 1000.0f;

    // A non-finite allowed bound falls back to the matching end of the full range, and bounds
    // given in the wrong order are swapped.
    auto intoRange = [minimum, maximum] (float v, float fallback)
    { return std::isfinite (v) ? juce::jlimit (minimum, maximum, v) : fallback; };

    float lo = intoRange (range.allowedLow, minimum);
    float hi = intoRange (range.allowedHigh, maximum);
    if (lo > hi)
        std::swap (lo, hi);

    minFrequency = minimum;
    maxFrequency = maximum;
    allowedLow = lo;
    allowedHigh = hi;
    // Written directly rather than through storeFrequency, so the range change repaints but never
    // calls onFrequencyChanged.
    frequency = clampToAllowedRange (frequency);
    repaint();
}

void DraggableCrossoverHandle::setAllowedRange (float lo, float hi)
{
    lo = std::isfinite (lo) ? juce::jlimit (minFrequency, maxFrequency, lo) : minFrequency;
    hi = std::isfinite (hi) ? juce::jlimit (minFrequency, maxFrequency, hi) : maxFrequency;
    if (lo > hi)
        std::swap (lo, hi);

    // An unchanged range returns without a repaint or a re-clamp.
    if (juce::exactlyEqual (lo, allowedLow) && juce::exactlyEqual (hi, allowedHigh))
        return;

    allowedLow = lo;
    allowedHigh = hi;
    storeFrequency (clampToAllowedRange (frequency));
}

void DraggableCrossoverHandle::setFrequency (float hz)
{
    storeFrequency (clampToAllowedRange (hz));
}

float DraggableCrossoverHandle::applyFrequencyGesture (float hz)
{
    const float clamped = clampToAllowedRange (hz);

    // Start and end always fire as a pair, but onFrequencyChanged fires only when the clamped
    // value differs from the stored one.
    if (onDragStart)
        onDragStart();

    if (storeFrequency (clamped) && onFrequencyChanged)
        onFrequencyChanged (clamped);

    if (onDragEnd)
        onDragEnd();

    return clamped;
}

bool DraggableCrossoverHandle::storeFrequency (float hz)
{
    if (juce::exactlyEqual (hz, frequency))
        return false;

    frequency = hz;
    repaint();
    return true;
}

//==============================================================================
int DraggableCrossoverHandle::getHandleX() const
{
    return xForFrequency (frequency);
}

int DraggableCrossoverHandle::xForFrequency (float hz) const
{
    float proportion = 0.0f;
    // A degenerate range puts the handle at the left edge. For 20 to 20000 Hz, 632.5 Hz gives a
    // proportion of 0.5, which is x 100 on a 201 px wide strip.
    if (minFrequency > 0.0f && minFrequency < maxFrequency)
    {
        const float clamped = std::isfinite (hz) ? juce::jlimit (minFrequency, maxFrequency, hz) : minFrequency;
        proportion = std::log (clamped / minFrequency) / std::log (maxFrequency / minFrequency);
    }
    return juce::roundToInt ((float) (getWidth() - 1) * proportion);
}

float DraggableCrossoverHandle::frequencyForX (int x) const
{
    if (minFrequency <= 0.0f || minFrequency >= maxFrequency)
        return minFrequency;

    // jmax keeps the divisor at least 1 for widths of 0 or 1; x outside the strip clamps to the
    // ends of the range.
    const float proportion = juce::jlimit (0.0f, 1.0f, (float) x / (float) juce::jmax (getWidth() - 1, 1));
    return minFrequency * std::exp (std::log (maxFrequency / minFrequency) * proportion);
}

juce::Rectangle<int> DraggableCrossoverHandle::getKnobBounds() const
{
    return { getHandleX() - halfStripWidth, 0, 2 * halfStripWidth, getHeight() };
}

juce::Rectangle<int> DraggableCrossoverHandle::getLineBounds() const
{
    return { getHandleX() - 1, 0, 2, getHeight() };
}

float DraggableCrossoverHandle::clampToAllowedRange (float hz) const
{
    // The effective range is the intersection of the allowed and display ranges. If they don't
    // overlap, every input returns lo.
    const float lo = juce::jmax (allowedLow, minFrequency);
    const float hi = juce::jmin (allowedHigh, maxFrequency);
    // A frequency that is not a number falls to the low end rather than through the comparisons.
    if (lo > hi || ! (hz >= lo))
        return lo;
    // At this point hz is at least lo, so only the upper bound remains.
    return juce::jmin (hi, hz);
}

//==============================================================================
void DraggableCrossoverHandle::paint (juce::Graphics& g)
{
    const auto accent = style::palette().accent;
    const float x = (float) getHandleX();
    const float h = (float) getHeight();

    // A solid 2 px accent line while dragging, the dashed grey line when idle.
    if (dragging)
    {
        g.setColour (accent);
        g.fillRect (juce::Rectangle<float> (x - 1.0f, 0.0f, 2.0f, h));
    }
    else
    {
        g.setColour (idleLineColour);
        g.fillPath (dashedLine (juce::Line<float> (x, 0.0f, x, h), 2.0f));
    }

    g.setColour (dragging ? accent : style::palette().borderStrong);
    // The knob is a knobSize square at the top, centred on the line, coloured with the accent only
    // while dragging.
    g.fillRoundedRectangle (x - (float) halfStripWidth, 0.0f, (float) knobSize, (float) knobSize, 2.0f);
}

void DraggableCrossoverHandle::mouseDown (const juce::MouseEvent& e)
{
    const int x = getHandleX();
    const auto p = e.getPosition();
    // The hit area is the full-height strip halfStripWidth either side of the line, half-open on
    // the right. A press elsewhere starts no drag.
    if (p.x < x - halfStripWidth || p.x >= x + halfStripWidth || p.y < 0 || p.y >= getHeight())
        return;

    dragging = true;
    if (onDragStart)
        onDragStart();
    repaint();
}

void DraggableCrossoverHandle::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // frequencyForX limits to the display range first, then the result is clamped to the allowed
    // range.
    const float f = clampToAllowedRange (frequencyForX (e.getPosition().x));
    if (storeFrequency (f) && onFrequencyChanged)
        onFrequencyChanged (f);
}

void DraggableCrossoverHandle::mouseUp (const juce::MouseEvent&)
{
    // This makes onDragEnd pair only with an onDragStart from mouseDown.
    if (! dragging)
        return;

    dragging = false;
    if (onDragEnd)
        onDragEnd();
    repaint();
}

} // namespace quarnwell::ui_pro::controls

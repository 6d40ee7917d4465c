/*
 * Drives one segmented horizontal level bar. Each update converts the linear gain to meter dB and
 * follows the old level towards it over the time elapsed since the previous update. It then
 * repaints only the strip of segments whose lit state changed. The level and the last clock
 * reading persist between calls in levelDb and lastUpdateMs. Paint draws an oversized track, then
 * every segment, with lit ones coloured by the dB at their right edge.
 */
#include "ui_pro/controls/SmallMeter.h"

#include "ui_pro/controls/MeterScale.h"
#include "ui_pro/primitives/PaintingPrimitives.h"

#include <cmath>

namespace quarnwell::ui_pro::controls
{

SmallMeter::SmallMeter()
{
    // The meter is display only, so clicks pass through to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

SmallMeter::~SmallMeter() = default;

void SmallMeter::setLevel (float linear)
{
    // Reads the high-resolution millisecond clock, so falls are timed in wall-clock time rather
    // than by how often updates arrive.
    setLevelAt (linear, juce::Time::getMillisecondCounterHiRes());
}

void SmallMeter::setLevelAt (float linear, double nowMs)
{
    const double elapsed = meterScale::advanceClock (lastUpdateMs, nowMs);
    const float newLevelDb = meterScale::follow (levelDb, meterScale::linearToMeterDb (linear), elapsed);
    // The lit counts are taken before and after the level changes so the changed range can be
    // located.
    const int from = meterScale::litSegmentCount (levelDb, numSegments);
    const int to = meterScale::litSegmentCount (newLevelDb, numSegments);
    levelDb = newLevelDb;

    // The bar shows only how many segments are lit: repaint just the
    // segments that came on or went off.
    if (from != to)
    {
        // Example: width 120 and 24 segments give a pitch of 5. Going from 5 to 8 lit segments
        // marks x 25 to 40, which is repainted as 24 to 41.
        const float pitch = (float) getWidth() / (float) numSegments;
        const juce::Rectangle<float> segments ((float) juce::jmin (from, to) * pitch, 0.0f,
                                               (float) std::abs (to - from) * pitch, (float) getHeight());
        repaint (segments.getSmallestIntegerContainer().expanded (1, 0));
    }
}

void SmallMeter::setColour (juce::Colour newColour)
{
    // Setting the same colour skips the repaint.
    if (newColour == colour)
        return;

    colour = newColour;
    repaint();
}

void SmallMeter::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The track reaches past every edge and is clipped by the component.
    primitives::paintMeterTrack (g, { -1.5f, -1.5f, juce::jmax (0.0f, w + 3.0f), juce::jmax (0.0f, h + 3.0f) }, 2.0f);

    const float pitch = w / (float) numSegments;
    // Segments leave a 1-pixel gap only when the pitch exceeds 3 and are never thinner than 1
    // pixel. At width 120, the pitch of 5 gives a thickness of 4; at width 48, the pitch of 2
    // gives a thickness of 2 with no gap.
    const float thickness = juce::jmax (1.0f, pitch - (pitch > 3.0f ? 1.0f : 0.0f));
    const int count = meterScale::litSegmentCount (levelDb, numSegments);

    for (int i = 0; i < numSegments; ++i)
    {
        const bool lit = i < count;
        // The dB value at this segment's right edge, which is (i+1)/numSegments of the span above
        // the floor, picks the lit colour.
        const float edge = (float) (i + 1) / (float) numSegments * meterScale::spanDb + meterScale::floorDb;
        const juce::Rectangle<float> segment ((float) i * pitch, 0.0f, thickness, h);

        g.setColour (lit ? meterScale::litSegmentColour (edge, colour) : meterScale::unlitSegment);
        g.fillRect (segment);
        if (lit)
        {
            g.setColour (meterScale::segmentHighlight);
            // The highlight is a strip on the segment's left side, 30% of its thickness and at
            // least 1 pixel wide.
            g.fillRect (segment.withWidth (juce::jmax (1.0f, 0.3f * thickness)));
        }
    }
}

} // namespace quarnwell::ui_pro::controls

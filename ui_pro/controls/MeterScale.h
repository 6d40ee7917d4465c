// Constants and pure functions of their arguments: any thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The level window, ballistics and segment colours shared by the meters. */
namespace quarnwell::ui_pro::controls::meterScale
{

constexpr float floorDb = -48.0f;
constexpr float ceilingDb = 12.0f;
constexpr float spanDb = ceilingDb - floorDb;
constexpr float silentGain = 1.0e-6f;
constexpr float fallDbPerSecond = 36.0f;
constexpr float redEdgeDb = 6.0f;
constexpr float amberEdgeDb = 0.0f;
constexpr float maxGainReductionDb = 36.0f;

const juce::Colour unlitSegment { 0xFF0C1014u };
const juce::Colour segmentHighlight { 0x1AFFFFFFu }; // white at alpha 0.1

/** A linear gain in the meter window: silence, negative and non-number gains read as
    the floor, gains above the window (infinity included) as the ceiling. */
float linearToMeterDb (float gain);

/** How many of n segments a level lights, rounded to nearest with halves away from zero. */
int litSegmentCount (float db, int segments);

/** Seconds since the previous update (0 for the first one) and remembers now. */
double advanceClock (double& lastUpdateMs, double nowMs);

/** Instant rise, limited fall of fallDbPerSecond over the elapsed time. */
float follow (float shownDb, float targetDb, double elapsedSeconds);

/** The colour of a lit segment whose level edge is at edgeDb. */
juce::Colour litSegmentColour (float edgeDb, juce::Colour barColour);

} // namespace quarnwell::ui_pro::controls::meterScale

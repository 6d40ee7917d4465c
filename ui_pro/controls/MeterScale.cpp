/*
 * The level maths shared by the meters. A meter calls advanceClock for the elapsed time, converts
 * the new gain with linearToMeterDb, and smooths it with follow. litSegmentCount and
 * litSegmentColour then decide how many segments to light and in what colour.
 */
#include "ui_pro/controls/MeterScale.h"

#include "ui_pro/style/DesignTokens.h"

#include <cmath>

namespace quarnwell::ui_pro::controls::meterScale
{

float linearToMeterDb (float gain)
{
    // Written as a negated comparison so that NaN fails it as well.
    if (! (gain > silentGain)) // also NaN
        return floorDb;

    const float db = 20.0f * std::log10 (gain);
    return juce::jlimit (floorDb, ceilingDb, db);
}

int litSegmentCount (float db, int segments)
{
    // For example, -18 dB is (−18 + 48) / 60 = 0.5 of the window, which lights 16 of 32 segments.
    const float t = juce::jlimit (0.0f, 1.0f, (db - floorDb) / spanDb);
    return (int) std::round (t * (float) segments);
}

double advanceClock (double& lastUpdateMs, double nowMs)
{
    // A stored 0 means no earlier update, and a clock going backwards also gives 0 elapsed time.
    const double elapsed = lastUpdateMs > 0.0 ? juce::jmax (0.0, (nowMs - lastUpdateMs) / 1000.0) : 0.0;
    lastUpdateMs = nowMs;
    return elapsed;
}

float follow (float shownDb, float targetDb, double elapsedSeconds)
{
    if (targetDb > shownDb)
        return targetDb;

    const float drop = (float) (fallDbPerSecond * elapsedSeconds);
    // For example, shown 0, target -48 and 0.5 s elapsed give a drop of 18, so -18 is shown.
    return juce::jmax (shownDb - drop, targetDb);
}

juce::Colour litSegmentColour (float edgeDb, juce::Colour barColour)
{
    const auto& palette = style::palette();
    // Edges at or above +6 dB take the danger colour, and edges from 0 dB up to +6 dB take the
    // warning colour.
    if (edgeDb >= redEdgeDb)
        return palette.danger;
    if (edgeDb >= amberEdgeDb)
        return palette.warning;
    return barColour;
}

} // namespace quarnwell::ui_pro::controls::meterScale

// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/ReadoutTile.h"

namespace quarnwell::ui_pro::controls
{

/** Footer tile that shows the processing latency in milliseconds: "LATENCY" over the value with one decimal. */
class LatencyControl : public ReadoutTile
{
public:
    LatencyControl();

    /** Cleans the value and repaints only when the shown value changes. */
    void setLatencyMs (float value) { storeValue (latencyMs, sanitise (value)); }
    float getLatencyMs() const noexcept { return latencyMs; }

    juce::String getCaptionText() const override { return "LATENCY"; }
    juce::String getValueText() const override { return formatValue (latencyMs); }

    /** The value text of a raw value, cleaning included. */
    static juce::String formatValue (float value) { return juce::String (sanitise (value), 1) + " ms"; }
    static float sanitise (float value) { return clampAmount (value); }

protected:
    Look getLook() const override;

private:
    float latencyMs = 0.0f;
};

} // namespace quarnwell::ui_pro::controls

// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/ReadoutTile.h"

namespace quarnwell::ui_pro::controls
{

/** Footer tile that shows the processing load in percent: "CPU:" over the value with one decimal. */
class CpuUsageControl : public ReadoutTile
{
public:
    CpuUsageControl();

    /** Cleans the value and repaints only when the shown value changes. */
    void setCpuPercent (float value) { storeValue (cpuPercent, sanitise (value)); }
    float getCpuPercent() const noexcept { return cpuPercent; }

    juce::String getCaptionText() const override { return "CPU:"; }
    juce::String getValueText() const override { return formatValue (cpuPercent); }

    /** The value text of a raw value, cleaning included. */
    static juce::String formatValue (float value) { return juce::String (sanitise (value), 1) + "%"; }
    static float sanitise (float value) { return clampAmount (value); }

protected:
    Look getLook() const override;

private:
    float cpuPercent = 0.0f;
};

} // namespace quarnwell::ui_pro::controls

// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/ReadoutTile.h"

namespace quarnwell::ui_pro::controls
{

/** Footer tile that shows the host's sample rate: "SR" over the rate in kHz with one decimal. */
class SampleRateControl : public ReadoutTile
{
public:
    SampleRateControl();

    /** Cleans the rate in hertz and repaints only when the shown value changes. */
    void setSampleRate (double hertz) { storeValue (sampleRateHz, sanitise (hertz)); }
    double getSampleRate() const noexcept { return sampleRateHz; }

    juce::String getCaptionText() const override { return "SR"; }
    juce::String getValueText() const override { return formatValue (sampleRateHz); }

    /** The value text of a raw rate in hertz, cleaning included. */
    static juce::String formatValue (double hertz) { return juce::String (sanitise (hertz) / 1000.0, 1) + " kHz"; }
    /** Not finite or not above 0 gives 48000; anything else is held inside 1000 ... 384000. */
    static double sanitise (double hertz);

protected:
    Look getLook() const override;

private:
    double sampleRateHz = 48000.0;
};

} // namespace quarnwell::ui_pro::controls

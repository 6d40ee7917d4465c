// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/KnobControl.h"
#include "ui_pro/controls/ReadoutTile.h"

namespace quarnwell::ui_pro::controls
{

/** Footer tile that shows the output channel mode: "OUT:" over "Mono",
    "Stereo" or "Multi" in a fixed text column, with a compact knob at its
    right (the owner may hide it). The tile itself takes no input. */
class OutputModeControl : public ReadoutTile
{
public:
    OutputModeControl();

    /** Stores the mode (0 mono, 1 stereo, 2 multi; anything else shows no
        text) and repaints only when it changes. */
    void setMode (int newMode) { storeValue (mode, newMode); }
    int getMode() const noexcept { return mode; }

    /** Shows or hides the embedded knob; repaints only on a change. */
    void setKnobVisible (bool visible);

    juce::String getCaptionText() const override { return "OUT:"; }
    juce::String getValueText() const override { return modeName (mode); }

    /** "Mono", "Stereo", "Multi" for 0, 1, 2; empty otherwise. */
    static juce::String modeName (int mode);

    void resized() override;

    KnobControl knob;

protected:
    Look getLook() const override;
    int getTextColumnWidth() const override;

private:
    int mode = 1;
};

} // namespace quarnwell::ui_pro::controls

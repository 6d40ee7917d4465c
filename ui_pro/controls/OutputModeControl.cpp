/*
 * A readout tile that shows "OUT:" over a mode name, with a knob that shows its value but not its
 * label. The knob's rectangle, the tile's look and the width of its text column all come from the
 * output-mode design tokens.
 */
#include "ui_pro/controls/OutputModeControl.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

OutputModeControl::OutputModeControl()
{
    applyPreferredSize();

    knob.setLabelVisible (false);
    knob.setValueVisible (true);
    knob.setLayoutStyle (0);
    addAndMakeVisible (knob);
    // The knob's place is fixed by tokens, not by the tile's size.
    knob.setBounds (style::outputModeTokens().knobBounds);
}

void OutputModeControl::setKnobVisible (bool visible)
{
    if (knob.isVisible() == visible)
        return;

    knob.setVisible (visible);
    repaint();
}

juce::String OutputModeControl::modeName (int mode)
{
    switch (mode)
    {
        case 0: return "Mono";
        case 1: return "Stereo";
        case 2: return "Multi";
        // Any other number shows no text.
        default: return {};
    }
}

void OutputModeControl::resized()
{
    // The knob keeps its place whatever the tile's size.
    knob.setBounds (style::outputModeTokens().knobBounds);
}

ReadoutTile::Look OutputModeControl::getLook() const
{
    // Colours and metrics come from the same tokens that place the knob.
    return Look::from (style::outputModeTokens());
}

int OutputModeControl::getTextColumnWidth() const
{
    // The texts never run under the knob.
    return style::outputModeTokens().textWidth;
}

} // namespace quarnwell::ui_pro::controls

#include "LaneOuterPanel.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/VisiblePartsImage.h"

TamberluneAudioProcessorEditor::LaneOuterPanel::LaneOuterPanel()
{
    setInterceptsMouseClicks (false, false);
    // Its raised panel changes only with its size: keep it as a picture, of
    // the parts that show.
    quarnwell::ui_pro::primitives::VisiblePartsImage::install (*this);
}

TamberluneAudioProcessorEditor::LaneOuterPanel::~LaneOuterPanel() = default;

void TamberluneAudioProcessorEditor::LaneOuterPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto strip = static_cast<float> (laneStripWidth);

    quarnwell::ui_pro::primitives::paintRaisedPanel (g, { strip, 0.0f, juce::jmax (w - strip, 0.0f), h },
                                                     juce::Colour (0xFF181C21u), 5.0f);
}

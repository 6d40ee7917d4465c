#include "editor/LaneOuterPanel.h"

#include "ui_pro/primitives/PaintingPrimitives.h"
#include "ui_pro/primitives/VisiblePartsImage.h"

#include <cmath>

TamberluneAudioProcessorEditor::LaneOuterPanel::LaneOuterPanel()
{
    setInterceptsMouseClicks (false, false);
    // Its raised panel changes only with its size: keep it as a picture, of
    // the parts that show.
    quarnwell::ui_pro::primitives::VisiblePartsImage::install (*this);
}

TamberluneAudioProcessorEditor::LaneOuterPanel::~LaneOuterPanel() = default;

namespace
{
constexpr float cornerRadius = 5.0f;
}

juce::RectangleList<int> TamberluneAudioProcessorEditor::LaneOuterPanel::getOpaqueArea() const
{
    // The rounded corners leave the pixels nearer than the radius (and one
    // of antialiased edge) to each corner partly uncovered.
    const auto panel = getLocalBounds().withTrimmedLeft (laneStripWidth);
    const int corner = static_cast<int> (std::ceil (cornerRadius)) + 1;
    juce::RectangleList<int> area;
    if (panel.getWidth() > 2 * corner && panel.getHeight() > 2 * corner)
    {
        area.add (panel.reduced (corner, 0));
        area.add (panel.reduced (0, corner));
    }
    return area;
}

void TamberluneAudioProcessorEditor::LaneOuterPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto strip = static_cast<float> (laneStripWidth);

    quarnwell::ui_pro::primitives::paintRaisedPanel (g, { strip, 0.0f, juce::jmax (w - strip, 0.0f), h },
                                                     juce::Colour (0xFF181C21u), cornerRadius);
}

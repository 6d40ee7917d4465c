// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/controls/MultibandChartOverlay.h"

#include <functional>

namespace tamberlune
{

/** The crossover overlay of a curve view, which lets clicks through to the
    view wherever the view claims them (the spectrum legend's chips), so that
    the legend stays clickable under the overlay. */
class ClickThroughBandOverlay : public quarnwell::ui_pro::controls::MultibandChartOverlay
{
public:
    ClickThroughBandOverlay();
    ~ClickThroughBandOverlay() override;

    /** Returns true for a point (in overlay coordinates) that the view below should get. */
    std::function<bool (juce::Point<int>)> isClaimedBelow;

    bool hitTest (int x, int y) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClickThroughBandOverlay)
};

} // namespace tamberlune

/*
 * Lets a press fall through the crossover overlay to the view below wherever isClaimedBelow claims
 * the point.
 */
#include "editor/ClickThroughBandOverlay.h"

namespace tamberlune
{

ClickThroughBandOverlay::ClickThroughBandOverlay() = default;
ClickThroughBandOverlay::~ClickThroughBandOverlay() = default;

bool ClickThroughBandOverlay::hitTest (int x, int y)
{
    if (isClaimedBelow && isClaimedBelow ({ x, y }))
        return false;
    return MultibandChartOverlay::hitTest (x, y);
}

} // namespace tamberlune

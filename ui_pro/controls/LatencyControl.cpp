/*
 * Gives the latency tile its preferred size on construction and its look from the latency design
 * tokens.
 */
#include "ui_pro/controls/LatencyControl.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

LatencyControl::LatencyControl()
{
    applyPreferredSize();
}

ReadoutTile::Look LatencyControl::getLook() const
{
    return Look::from (style::latencyTokens());
}

} // namespace quarnwell::ui_pro::controls

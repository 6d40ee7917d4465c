/*
 * Sizes the tile once on construction and takes its look from the CPU usage design tokens.
 */
#include "ui_pro/controls/CpuUsageControl.h"

#include "ui_pro/style/DesignTokens.h"

namespace quarnwell::ui_pro::controls
{

CpuUsageControl::CpuUsageControl()
{
    applyPreferredSize();
}

ReadoutTile::Look CpuUsageControl::getLook() const
{
    return Look::from (style::cpuUsageTokens());
}

} // namespace quarnwell::ui_pro::controls

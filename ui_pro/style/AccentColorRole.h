// Plain data: the named accent roles; any thread.
#pragma once

namespace quarnwell::ui_pro::style
{

/** Index of an accent colour in the design tokens. Any integer 0 to 30 is a
    valid role; role 0 and anything outside 1..30 give the default accent.
    The named roles are the ones the products use for their lanes. */
enum AccentColorRole : int
{
    defaultAccentRole = 0,
    cyanRole = 5,
    linkedLaneRole = 16,
    leftLaneRole = 19,
    rightLaneRole = 22,
    midLaneRole = 25,
    sideLaneRole = 28,
    greyRole = 30
};

} // namespace quarnwell::ui_pro::style

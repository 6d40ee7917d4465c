/*
 * Builds the standard licence-agreement Link row with a fixed id, label, description and group,
 * pointing at the given url.
 */
#include "ui_pro/controls/MenuItem.h"

namespace quarnwell::ui_pro::controls
{

MenuItem makeEulaMenuItem (const juce::String& url)
{
    MenuItem item;
    item.id = "eula";
    item.kind = MenuItem::Link;
    item.label = "EULA";
    item.description = "View the End User License Agreement";
    item.url = url;
    item.group = "Legal";
    return item;
}

} // namespace quarnwell::ui_pro::controls

// Threads: message thread (it builds rows for the editor's header menu).
#pragma once

#include "editor/ProductInfo.h"
#include "ui_pro/controls/MenuItem.h"

#include <vector>

namespace tamberlune
{

/** The address of the maker's licence agreement, offered in the header menu. */
inline constexpr const char* licenceAgreementUrl = "https://www.quarnwell.com/eula";

/** The header menu's rows: title, reset, links, support, web site (only with an
    address), licence agreement and about. */
std::vector<quarnwell::ui_pro::controls::MenuItem> makeHeaderMenuItems (const ProductInfo& product);

} // namespace tamberlune

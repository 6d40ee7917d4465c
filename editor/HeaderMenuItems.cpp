/*
 * Assembles the header menu's rows, in display order, from the product's addresses: a disabled
 * title, a reset action, a separator, two links, a support action, an optional web-site link, the
 * licence row and an about row. makeItem fills one row, and siteDomain shortens the web address
 * for that link's description.
 */
#include "editor/HeaderMenuItems.h"

namespace tamberlune
{
namespace
{
using quarnwell::ui_pro::controls::MenuItem;

// By default the description, address and group stay empty and the row is enabled; only the title
// row passes false.
MenuItem makeItem (const char* id, MenuItem::Kind kind, const juce::String& label, const juce::String& description = {},
                   const juce::String& url = {}, const juce::String& group = {}, bool enabled = true)
{
    MenuItem item;
    item.id = id;
    item.kind = kind;
    item.label = label;
    item.description = description;
    item.url = url;
    item.group = group;
    item.enabled = enabled;
    return item;
}

/** "quarnwell.com" for "https://www.quarnwell.com/...". */
juce::String siteDomain (const juce::String& url)
{
    auto domain = juce::URL (url).getDomain();
    if (domain.startsWithIgnoreCase ("www."))
        domain = domain.substring (4);
    return domain;
}
} // namespace

std::vector<MenuItem> makeHeaderMenuItems (const ProductInfo& product)
{
    std::vector<MenuItem> items;
    items.push_back (makeItem ("tl", MenuItem::Header, "TAMBERLUNE", {}, {}, {}, false));
    items.push_back (makeItem ("reset", MenuItem::Action, "Reset to Init", "Restore all parameters to defaults."));
    items.push_back (makeItem ("sep", MenuItem::Separator, {}));
    items.push_back (makeItem ("manual", MenuItem::Link, "User Manual", "Open manual.", product.userManualUrl));
    items.push_back (
        makeItem ("quickstart", MenuItem::Link, "Quick Start", "Open quick start.", product.quickStartUrl));
    items.push_back (makeItem ("support", MenuItem::Action, "Support...", "Open support and diagnostics."));

    // An empty website address drops the row entirely, so the menu then has one row fewer.
    if (product.websiteUrl.isNotEmpty())
        items.push_back (makeItem ("website", MenuItem::Link, "Quarnwell Website",
                                   "Open " + siteDomain (product.websiteUrl), product.websiteUrl, "Help"));

    items.push_back (quarnwell::ui_pro::controls::makeEulaMenuItem (licenceAgreementUrl));
    items.push_back (makeItem ("about", MenuItem::Plain, "About Tamberlune"));
    return items;
}

} // namespace tamberlune

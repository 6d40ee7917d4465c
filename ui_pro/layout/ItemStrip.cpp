/*
 * Holds child rectangles for a host: add records or updates an entry, adopts the component and
 * places everything, and apply pushes each stored rectangle.
 */
#include "ui_pro/layout/ItemStrip.h"

#include <algorithm>

namespace quarnwell::ui_pro::layout
{

void ItemStrip::add (juce::Component& host, juce::Component* component, juce::Rectangle<int> bounds)
{
    // Matching by pointer keeps one entry per component, so adding one again moves it; a null
    // entry is stored but never placed.
    auto existing = std::find_if (items.begin(), items.end(),
                                  [component] (const Item& item) { return item.component == component; });

    if (existing != items.end())
        existing->bounds = bounds;
    else
        items.push_back ({ component, bounds });

    if (component != nullptr && component->getParentComponent() != &host)
        host.addAndMakeVisible (component);

    apply();
}

void ItemStrip::apply() const
{
    for (const auto& item : items)
        if (item.component != nullptr)
            item.component->setBounds (item.bounds);
}

} // namespace quarnwell::ui_pro::layout

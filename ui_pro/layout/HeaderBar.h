// Threads: message thread only, like every component.
#pragma once

#include "ui_pro/layout/ItemStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quarnwell::ui_pro::layout
{

/** The strip across the top of an editor: the maker's logo and brand word,
    the centred product title and subtitle, and child controls placed at
    fixed rectangles in the bar's own coordinates. */
class HeaderBar : public juce::Component
{
public:
    HeaderBar();
    ~HeaderBar() override;

    void setBrandText (const juce::String& text);
    void setTitleText (const juce::String& text);
    void setSubtitleText (const juce::String& text);

    /** Kept for the owner (the current program's name); not drawn. */
    void setStatusText (const juce::String& text);

    /** Places a component (not owned) at bounds inside the bar. */
    void addItem (juce::Component* component, juce::Rectangle<int> bounds);

    void paint (juce::Graphics& g) override;
    void resized() override;

    const juce::String& getBrandText() const noexcept { return brandText; }
    const juce::String& getTitleText() const noexcept { return titleText; }
    const juce::String& getSubtitleText() const noexcept { return subtitleText; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    const ItemStrip& getItems() const noexcept { return items; }
    bool hasLogo() const noexcept { return logo != nullptr; }

    /** Where the logo, title and subtitle go in a bar of the given size. */
    static juce::Rectangle<int> logoArea (juce::Rectangle<int> bounds);
    static juce::Rectangle<int> brandArea (juce::Rectangle<int> bounds);
    static juce::Rectangle<int> titleArea (juce::Rectangle<int> bounds);
    static juce::Rectangle<int> subtitleArea (juce::Rectangle<int> bounds);

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::String brandText { "QUARNWELL" };
    juce::String titleText { "Quarnwell" };
    juce::String subtitleText;
    juce::String statusText { "Default" };
    ItemStrip items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};

} // namespace quarnwell::ui_pro::layout

// Threads: message thread only, like every component.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** A raised side panel with a soft central sheen and an optional vertical divider. */
class SidePanel : public juce::Component
{
public:
    SidePanel();
    ~SidePanel() override;

    /** Places the divider at x from top to bottom; x below 0 removes it. */
    void setDivider (int x, int top, int bottom);

    void paint (juce::Graphics& g) override;

private:
    int dividerX = -1;
    int dividerTop = 0;
    int dividerBottom = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidePanel)
};

} // namespace quarnwell::ui_pro::primitives

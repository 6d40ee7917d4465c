#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarnwell::ui_pro::primitives
{

/** The editor's full-window background: a dark vertical gradient with a soft
    glow, grain, corner vignette and a lit rim. Opaque. */
class RootBackground : public juce::Component
{
public:
    RootBackground();
    ~RootBackground() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RootBackground)
};

} // namespace quarnwell::ui_pro::primitives

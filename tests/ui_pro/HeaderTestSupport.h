#pragma once

#include "tests/support/MouseEvents.h"
#include "ui_pro/controls/PresetSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarnwell::ui_pro::testing
{
using namespace ::test_support;

/** A preset selector where the editor's header puts it, in a window-sized top-level component. */
struct SelectorInWindow
{
    std::vector<juce::String> events; // outlives the selector, whose destruction reports a close
    juce::Component window;
    controls::PresetSelector selector;

    SelectorInWindow()
    {
        window.setSize (1672, 868);
        window.addAndMakeVisible (selector);
        selector.setBounds (1108, 18, 286, 32);
        selector.onPresetChosen = [this] (int key) { events.push_back ("chosen " + juce::String (key)); };
        selector.onBrowserClosed = logger ("closed");
    }

    /** A callback that records its name in events. */
    std::function<void()> logger (const char* name)
    {
        return [this, name] { events.push_back (name); };
    }
};

} // namespace quarnwell::ui_pro::testing

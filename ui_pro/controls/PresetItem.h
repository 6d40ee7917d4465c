// Plain data: one browser entry, a value copied freely on any thread.
#pragma once

#include <juce_core/juce_core.h>

namespace quarnwell::ui_pro::controls
{

/** One entry of the preset selector's list. */
struct PresetItem
{
    /** Identity reported when the entry is chosen; negative keys are never shown. */
    int key = -1;
    juce::String name;
    /** 1 = factory preset, 2 = user preset. */
    int source = 2;
    /** Marks the loaded preset. */
    bool isCurrent = false;
    bool favourite = false;
    bool recent = false;
    juce::String category;
    juce::String author;
    juce::String mode;
    juce::String description;
    juce::StringArray tags;
    /** Display texts, not parsed. */
    juce::String created;
    juce::String modified;
};

} // namespace quarnwell::ui_pro::controls

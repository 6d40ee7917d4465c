// Plain data: one menu row, a value copied freely on any thread.
#pragma once

#include <juce_core/juce_core.h>

namespace quarnwell::ui_pro::controls
{

/** One row of the header menu's drop-down list. */
struct MenuItem
{
    enum Kind : int
    {
        Action = 0,
        Link = 1,
        Toggle = 2,
        Separator = 3,
        Header = 4,
        Plain = 5
    };

    /** Key the owner recognises; a row with a blank id cannot be chosen. */
    juce::String id;
    /** A kind outside Action ... Plain is drawn grey and can never be chosen. */
    Kind kind = Action;
    juce::String label;
    /** Optional second line under the label. */
    juce::String description;
    /** Address of a Link row; a Link without one cannot be chosen. */
    juce::String url;
    /** Grouping name for the owner; the menu does not use it. */
    juce::String group;
    bool enabled = true;
    /** Tick shown on a Toggle row. */
    bool checked = false;
    /** Label drawn in the destructive colour. */
    bool destructive = false;
};

/** The standard link row to the end-user licence agreement at url. */
MenuItem makeEulaMenuItem (const juce::String& url);

} // namespace quarnwell::ui_pro::controls
